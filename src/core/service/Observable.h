#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

// A value that tells its listeners when it changes. `set` notifies only for a different
// value; `trigger` notifies even when the value is unchanged (a forced notification).
template <class T> class Observable {
public:
    using Listener = std::function<void(const T&)>;

    explicit Observable(T initial = T{}) : m_value(std::move(initial)) {}
    Observable(const Observable&) = delete;
    Observable& operator=(const Observable&) = delete;

    const T& value() const { return m_value; }
    const T& operator()() const { return m_value; }

    void set(T value) {
        if (value == m_value)
            return;
        m_value = std::move(value);
        notify();
    }

    void trigger(T value) {
        m_value = std::move(value);
        notify();
    }

    void refresh() { notify(); }

    // With a context object the listener goes quiet once the context is destroyed.
    int listen(Listener listener, QObject* context = nullptr) {
        const int id = ++m_nextId;
        m_listeners.push_back({id, bool(context), QPointer<QObject>(context), std::move(listener)});
        return id;
    }

    void unlisten(int id) {
        std::erase_if(m_listeners, [id](const Slot& s) { return s.id == id; });
    }

private:
    struct Slot {
        int id;
        bool hasContext;
        QPointer<QObject> context;
        Listener listener;
    };

    void notify() {
        std::erase_if(m_listeners, [](const Slot& s) { return s.hasContext && !s.context; });
        // A listener may add or remove listeners; walk a copy.
        const auto snapshot = m_listeners;
        const T value = m_value;
        for (const Slot& s : snapshot)
            s.listener(value);
    }

    T m_value;
    std::vector<Slot> m_listeners;
    int m_nextId = 0;
};
