#pragma once

// What must hold of every configuration the core is given, checked on the parsed result
// independently of how CoreConfig.cpp gets there. Shared by the fuzz target and the unit test
// that replays its corpus and the inputs it once failed on.
#include "engine/CoreConfig.h"
#include "utils/Json.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace coreconfig::invariants {

inline bool sameName(const std::string& key, const char* name) {
    return QString::fromStdString(key).compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// The one member of `object` the core reads as `name`, or nullptr when there is none or more
// than one spelling of it.
inline const Json* onlyMember(const Json& object, const char* name, QString* why) {
    const Json* found = nullptr;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!sameName(it.key(), name))
            continue;
        if (found) {
            *why = QStringLiteral("\"%1\" is there twice under the core's case folding")
                       .arg(QLatin1String(name));
            return nullptr;
        }
        found = &it.value();
    }
    if (!found)
        *why = QStringLiteral("no \"%1\"").arg(QLatin1String(name));
    return found;
}

// "" when `adapted` is what the core may run, else what is wrong with it.
inline QString violation(const QString& adapted, const QString& secret, const QString& cacheFile) {
    const Json config = Json::parse(adapted.toStdString(), nullptr, false);
    if (config.is_discarded() || !config.is_object())
        return QStringLiteral("not a JSON object");
    QString why;

    // our listener alone, our controller with our secret
    const Json* inbounds = onlyMember(config, "inbounds", &why);
    if (!inbounds)
        return why;
    if (*inbounds != Json::array({replacementInbound()}))
        return QStringLiteral("inbounds other than ours");
    const Json* experimental = onlyMember(config, "experimental", &why);
    if (!experimental)
        return why;
    const Json* clash = experimental->is_object() ? onlyMember(*experimental, "clash_api", &why) : nullptr;
    if (!clash || !clash->is_object())
        return QStringLiteral("no control section of ours: ") + why;
    const Json* controller = onlyMember(*clash, "external_controller", &why);
    const Json* key = onlyMember(*clash, "secret", &why);
    if (!controller || !key || *controller != Json(toStd(kControlAddress)) || *key != Json(toStd(secret)))
        return QStringLiteral("the controller is not ours alone: ") + why;

    // nothing that reaches the machine, at any depth
    struct Pending {
        const Json* value;
        std::string key;           // the member it is the value of ("" in an array)
        bool experimental = false; // the top-level "experimental"
        bool cacheFile = false;    // its "cache_file"
    };
    std::vector<Pending> pending;
    for (auto it = config.begin(); it != config.end(); ++it)
        if (!sameName(it.key(), "inbounds"))
            pending.push_back({&it.value(), it.key(), sameName(it.key(), "experimental")});
    const QStringList refusedNames = {"executable_path", "extra_args", "torrc",        "data_directory",
                                      "listen",          "netns",      "protect_path", "write_to_system"};
    while (!pending.empty()) {
        const Pending next = pending.back();
        pending.pop_back();
        if (next.value->is_array()) {
            for (const Json& element : *next.value)
                pending.push_back({&element, std::string()});
            continue;
        }
        // header names and host names are data, not options
        if (!next.value->is_object() || sameName(next.key, "headers") || sameName(next.key, "predefined"))
            continue;
        for (auto it = next.value->begin(); it != next.value->end(); ++it) {
            const QString name = QString::fromStdString(it.key()).toCaseFolded();
            if (name == u"path" && next.cacheFile) {
                if (it.value() != Json(toStd(cacheFile)))
                    return QStringLiteral("the cache file is not ours");
            } else if (refusedNames.contains(name) || (name.endsWith(u"_path") && name != u"process_path") ||
                       name.endsWith(u"_directory") ||
                       (name == u"path" && !sameName(next.key, "transport"))) {
                return QStringLiteral("a member that reaches the machine: ") + name;
            }
            if (name == u"type" && next.key.empty() &&
                (it.value() == Json("tor") || it.value() == Json("ssh")))
                return QStringLiteral("an outbound of type ") + QString::fromStdString(it.value().dump());
            pending.push_back({&it.value(), it.key(), false, next.experimental && name == u"cache_file"});
        }
    }
    return QString();
}

} // namespace coreconfig::invariants
