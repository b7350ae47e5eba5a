#include "utils/ServiceRegistry.h"

#include "utils/Log.h"

#include <cstdlib>
#include <unordered_map>
#include <vector>

namespace {

struct Entry {
    std::shared_ptr<void> instance;
    std::function<std::shared_ptr<void>()> builder;
    std::function<void(void*)> hook;
    bool handedOut = false;
};

struct Table {
    std::unordered_map<std::type_index, Entry> entries;
    std::vector<std::type_index> order; // creation order, so that clear() can undo it

    // Newest first, one at a time, each taken out of the table before it goes: a destructor may
    // still look up an older service, or build a shared one again (which then goes next).
    void clear() {
        while (!order.empty()) {
            const std::type_index type = order.back();
            order.pop_back();
            auto node = entries.extract(type);
            if (node)
                node.mapped().instance.reset();
        }
        entries.clear();
    }

    // A process that never cleared (a test's child process) still ends in that order.
    ~Table() { clear(); }
};

Table& table() {
    static Table t;
    return t;
}

} // namespace

void Services::add(std::type_index type, Holder instance, std::function<Holder()> builder,
                   std::function<void(void*)> hook, const QString& name) {
    Table& t = table();
    if (t.entries.contains(type)) {
        // Services live until exit; a second registration would silently orphan the first.
        qCWarning(lcApp) << "service registered twice, keeping the first:" << name;
        return;
    }
    const bool built = bool(instance);
    t.entries.emplace(type, Entry{std::move(instance), std::move(builder), std::move(hook), false});
    if (built)
        t.order.push_back(type);
}

void* Services::lookup(std::type_index type, const QString& name) {
    Table& t = table();
    auto it = t.entries.find(type);
    if (it == t.entries.end()) {
        qCCritical(lcApp) << "service not registered, looked up by type:" << name;
        Q_ASSERT_X(false, "Services::find", "service not registered");
        std::abort();
    }
    Entry& e = it->second;
    if (!e.instance) {
        e.instance = e.builder();
        t.order.push_back(type);
    }
    if (!e.handedOut) {
        e.handedOut = true;
        if (e.hook)
            e.hook(e.instance.get());
    }
    return e.instance.get();
}

bool Services::registered(std::type_index type) {
    return table().entries.contains(type);
}

void Services::clear() {
    table().clear();
}
