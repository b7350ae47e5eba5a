#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <typeindex>

// The process-wide table of long-lived services: one instance per type, registered eagerly
// or built at the first lookup, found by type, kept until the process ends.
//
// The small process-wide facilities (the API client, the host choice, the overlay, the control
// client's settings) are `shared`: built with their defaults at the first use, so that no caller
// has to register them first, and still dropped by `clear()` with everything else.
//
// A service may have an initialisation hook, `void onInit()`, which runs once when the
// instance is first handed out (for an eager registration, that is at registration).
class Services {
public:
    template <class T> static T& put(std::unique_ptr<T> instance) {
        add(typeid(T), holder(std::move(instance)), {}, hookOf<T>(), name<T>());
        return find<T>();
    }

    // Waits for the builder, then registers what it built.
    template <class T>
    static QCoro::Task<T*> putAsync(std::function<QCoro::Task<std::unique_ptr<T>>()> builder) {
        std::unique_ptr<T> instance = co_await builder();
        co_return &put<T>(std::move(instance));
    }

    template <class T> static void lazyPut(std::function<std::unique_ptr<T>()> builder) {
        add(
            typeid(T), {}, [builder = std::move(builder)] { return holder(builder()); }, hookOf<T>(),
            name<T>());
    }

    // Looking up a type that was never registered is a programming error.
    template <class T> static T& find() { return *static_cast<T*>(lookup(typeid(T), name<T>())); }

    // The registered instance, or a default-built one registered now.
    template <class T> static T& shared() {
        if (!registered(typeid(T)))
            put(std::make_unique<T>());
        return find<T>();
    }

    template <class T> static bool isRegistered() { return registered(typeid(T)); }

    // Destroys every service, newest first. The program calls it once on its way out while the
    // application object still exists; tests call it between cases.
    static void clear();

private:
    using Holder = std::shared_ptr<void>;

    template <class T> static Holder holder(std::unique_ptr<T> instance) {
        return Holder(std::move(instance));
    }

    template <class T> static std::function<void(void*)> hookOf() {
        if constexpr (requires(T & t) { t.onInit(); })
            return [](void* p) { static_cast<T*>(p)->onInit(); };
        else
            return {};
    }

    template <class T> static QString name() { return QString::fromLatin1(typeid(T).name()); }

    static void add(std::type_index type, Holder instance, std::function<Holder()> builder,
                    std::function<void(void*)> hook, const QString& name);
    static void* lookup(std::type_index type, const QString& name);
    static bool registered(std::type_index type);
};
