#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <any>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

// A broadcast channel with asynchronous delivery: `fire` hands the event to everyone
// subscribed to its type at that moment, on a later turn of the event loop. Events fired
// while nobody listens are lost.
class EventBus {
public:
    class Subscription {
    public:
        Subscription() = default;
        void cancel() {
            if (auto alive = m_alive.lock())
                *alive = false;
        }

    private:
        friend class EventBus;
        explicit Subscription(std::weak_ptr<bool> alive) : m_alive(std::move(alive)) {}
        std::weak_ptr<bool> m_alive;
    };

    // With a context object the subscription ends when the context is destroyed.
    template <class E> Subscription on(std::function<void(const E&)> handler, QObject* context = nullptr) {
        auto alive = std::make_shared<bool>(true);
        auto& list = m_handlers[typeid(E)];
        std::erase_if(list, [](const Handler& h) { return !h.live(); });
        list.push_back(Handler{alive, bool(context), QPointer<QObject>(context),
                               [handler = std::move(handler)](const std::any& e) {
                                   handler(std::any_cast<const E&>(e));
                               }});
        return Subscription(alive);
    }

    template <class E> void fire(E event) {
        auto it = m_handlers.find(typeid(E));
        if (it == m_handlers.end())
            return;
        std::vector<Handler> receivers;
        for (const Handler& h : it->second)
            if (h.live())
                receivers.push_back(h);
        if (receivers.empty())
            return;
        QTimer::singleShot(0, [receivers = std::move(receivers), e = std::any(std::move(event))] {
            for (const Handler& h : receivers)
                if (h.live())
                    h.deliver(e);
        });
    }

private:
    struct Handler {
        std::shared_ptr<bool> alive;
        bool hasContext;
        QPointer<QObject> context;
        std::function<void(const std::any&)> deliver;

        bool live() const { return *alive && (!hasContext || context); }
    };

    std::unordered_map<std::type_index, std::vector<Handler>> m_handlers;
};
