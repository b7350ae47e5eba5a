#include "engine/CoreConfig.h"

#include "utils/Log.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <initializer_list>
#include <utility>

namespace coreconfig {

// ---- the configuration the core gets -----------------------------------------------------
//
// What the backend's configuration may keep. The core runs it on the user's machine with the
// user's rights, so a member we do not know is dropped, and a member that would reach the
// machine itself (a program, a file, a socket, a listener, the clock) stops the start.
//
// Kept (names ignoring case, written as the core documents them):
//   log          level, timestamp, disabled
//   dns          servers of the types in kDnsServerTypes (and the older untyped form), rules
//                (see below), final, strategy, disable_cache, disable_expire, independent_cache,
//                cache_capacity, reverse_mapping, client_subnet, fakeip
//   outbounds    those of the types in kOutboundTypes, as written
//   route        rules, rule_set (inline, or remote over https downloaded through a proxy
//                outbound), final, auto_detect_interface, default_domain_resolver,
//                default_network_strategy, default_network_type,
//                default_fallback_network_type, default_fallback_delay
//   experimental clash_api: default_mode, and ours (controller address, secret);
//                cache_file: enabled, cache_id, store_fakeip, store_rdrc, rdrc_timeout, and
//                its path, forced into our Working directory
// Replaced: inbounds (ours alone).
// Dropped, with a debug line: everything else; among it, what is harmless to lose: log.output,
//   ntp, certificate, endpoints, services, experimental.debug, experimental.v2ray_api,
//   route.find_process, other route defaults, outbounds of types the core we ship lacks (and
//   their tags in the groups), DNS servers of other types, and every DNS or route rule (or
//   inline rule-set rule) that matches on process names or paths.
// Refused, anywhere but in the inbounds we replace: a member that names a program to run, a file
//   or directory of this machine, a listener or socket, or the clock (refusalOf()); an outbound
//   of a type in kRefusedOutboundTypes; a rule-set read from a file or fetched without https.

namespace {

// Adapting stops here; adapt() turns it into its answer.
class Refused : public std::runtime_error {
public:
    Refused(const QString& pointer, const QString& why)
        : std::runtime_error(QStringLiteral("refused %1: %2")
                                 .arg(pointer.isEmpty() ? QStringLiteral("/") : pointer, why)
                                 .toStdString()) {}
};

using Names = std::initializer_list<QStringView>;

// The outbound types this client runs: the groups it drives, the plain ones, and the proxy
// protocols the core we ship is built with (scripts/install-core).
constexpr Names kGroupOutboundTypes = {u"selector", u"urltest"};
constexpr Names kPlainOutboundTypes = {u"direct", u"block", u"dns"};
constexpr Names kProxyOutboundTypes = {u"socks",  u"http",  u"shadowsocks", u"vmess",
                                       u"trojan", u"vless", u"shadowtls",   u"anytls"};
// Outbounds that reach this machine rather than the network: tor runs a program with the
// backend's arguments and files, ssh reads a key file.
constexpr Names kRefusedOutboundTypes = {u"tor", u"ssh"};
// DNS servers that ask over the network (or the system's resolver, or our own fake range); a
// "hosts" server only with the system's own file (one with "path" is refused).
constexpr Names kDnsServerTypes = {u"tcp", u"udp", u"tls", u"https", u"local", u"fakeip", u"hosts"};
// Rule conditions that have the core find the program behind every connection.
constexpr Names kProcessConditions = {u"process_name", u"process_path", u"process_path_regex"};
// Objects whose member names are data (HTTP header names, host names), not options.
constexpr Names kNamedByData = {u"headers", u"predefined"};

// The core reads its options the way Go's encoding/json does: a key spelt exactly like an
// option is that option, and so is one that equals it ignoring case, by Unicode simple case
// folding ("Inbounds", "LOG", and "ſervices" with a long s, U+017F). Qt's case-insensitive
// comparison folds the same way.
bool is(QStringView key, QStringView name) {
    return key.compare(name, Qt::CaseInsensitive) == 0;
}

bool isAnyOf(QStringView key, Names names) {
    return std::any_of(names.begin(), names.end(), [&](QStringView name) { return is(key, name); });
}

// A type among `types`: the core takes type names as written ("Tor" is no type it knows).
bool oneOf(QStringView type, Names types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

// A name as the core matches it, for grouping: every character simply case-folded.
QString folded(QStringView key) {
    QString out(key.size(), Qt::Uninitialized);
    std::transform(key.begin(), key.end(), out.begin(), [](QChar c) { return c.toCaseFolded(); });
    return out;
}

QString pointerTo(const QString& parent, QStringView key) {
    QString step = key.toString();
    step.replace(u'~', QStringLiteral("~0")).replace(u'/', QStringLiteral("~1"));
    return parent + u'/' + step;
}

QString pointerTo(const QString& parent, qsizetype index) {
    return parent + u'/' + QString::number(index);
}

// Where a member stands, for what its "path" means.
enum class PathMeans {
    File,     // a file of this machine: refused
    HttpPath, // in a V2Ray transport: the HTTP path on the server
    OurFile,  // experimental.cache_file's: replaced by ours
};

// Why a member stops the start, "" when it does not.
QString refusalOf(QStringView key, PathMeans path) {
    if (isAnyOf(key, {u"executable_path", u"extra_args", u"torrc"}))
        return QStringLiteral("the core would run a program");
    if (isAnyOf(key, {u"listen", u"netns", u"protect_path"}))
        return QStringLiteral("the core would open a listener or a socket of this machine");
    if (is(key, u"write_to_system"))
        return QStringLiteral("the core would set the system clock");
    const bool namesAFile = (key.endsWith(u"_path", Qt::CaseInsensitive) && !is(key, u"process_path")) ||
                            key.endsWith(u"_directory", Qt::CaseInsensitive) ||
                            (is(key, u"path") && path == PathMeans::File);
    if (namesAFile)
        return QStringLiteral("the core would read or write a file of this machine");
    return QString();
}

QString quoted(QStringView name) {
    return u'"' + name.toString() + u'"';
}

// Any text as a JSON string, escaped as needed.
QString jsonString(const QString& text) {
    return toQ(Json(toStd(text)).dump());
}

// An object written member by member.
class ObjectText {
public:
    void add(QStringView name, QStringView value) {
        separate();
        m_text += quoted(name);
        m_text += u':';
        m_text += value;
    }
    void addAsWritten(const configtext::Member& member) {
        separate();
        m_text += member.whole;
    }
    bool isEmpty() const { return m_text.isEmpty(); }
    QString text() const { return u'{' + m_text + u'}'; }

private:
    void separate() {
        if (!m_text.isEmpty())
            m_text += u',';
    }
    QString m_text;
};

// An array written element by element.
class ArrayText {
public:
    void add(QStringView value) {
        if (!m_text.isEmpty())
            m_text += u',';
        m_text += value;
    }
    QString text() const { return u'[' + m_text + u']'; }

private:
    QString m_text;
};

class Adapter {
public:
    Adapter(QString secret, QString cacheFile)
        : m_secret(std::move(secret)), m_cacheFile(std::move(cacheFile)) {}

    QString adapt(QStringView text) {
        if (!text.startsWith(u'{'))
            throw Refused(QString(), QStringLiteral("the configuration is not a JSON object"));
        const QList<configtext::Member> top = lastOfEachName(text, QString());
        for (const configtext::Member& member : top)
            if (!is(member.key, u"inbounds")) // replaced unread
                refuseWhatReachesTheMachine(member.value, pointerTo(QString(), member.key),
                                            is(member.key, u"experimental"));

        // The outbounds first: the route's rule-sets download through one of them.
        QString outbounds;
        for (const configtext::Member& member : top)
            if (is(member.key, u"outbounds"))
                outbounds = outboundsSection(member.value, pointerTo(QString(), member.key));

        ObjectText out;
        bool inboundsDone = false, experimentalDone = false;
        for (const configtext::Member& member : top) {
            const QString at = pointerTo(QString(), member.key);
            if (is(member.key, u"inbounds")) {
                out.add(u"inbounds", ourInbounds());
                inboundsDone = true;
            } else if (is(member.key, u"experimental")) {
                out.add(u"experimental", experimentalSection(member.value, at));
                experimentalDone = true;
            } else if (is(member.key, u"outbounds")) {
                out.add(u"outbounds", outbounds);
            } else if (is(member.key, u"log")) {
                addSection(out, u"log", member.value, at, &Adapter::logSection);
            } else if (is(member.key, u"dns")) {
                addSection(out, u"dns", member.value, at, &Adapter::dnsSection);
            } else if (is(member.key, u"route")) {
                addSection(out, u"route", member.value, at, &Adapter::routeSection);
            } else {
                drop(at);
            }
        }
        if (!inboundsDone)
            out.add(u"inbounds", ourInbounds());
        if (!experimentalDone)
            out.add(u"experimental", experimentalSection(u"null", QStringLiteral("/experimental")));

        if (!m_dropped.isEmpty())
            qCDebug(lcCore).noquote() << "core configuration: dropped " + droppedList();
        return out.text();
    }

private:
    // ---- walking

    // The members of an object as the core takes them: for each name, ignoring case, the last
    // one; the earlier ones are dropped. In the order of the members kept.
    QList<configtext::Member> lastOfEachName(QStringView object, const QString& at) {
        QList<configtext::Member> members = configtext::members(object);
        QHash<QString, qsizetype> last;
        last.reserve(members.size());
        for (qsizetype i = 0; i < members.size(); ++i)
            last.insert(folded(members[i].key), i);
        if (last.size() == members.size())
            return members;
        QList<configtext::Member> kept;
        kept.reserve(last.size());
        for (qsizetype i = 0; i < members.size(); ++i) {
            if (last.value(folded(members[i].key)) == i)
                kept.append(members[i]);
            else
                drop(pointerTo(at, members[i].key));
        }
        return kept;
    }

    // The value of the last member named `name` (ignoring case) of an object, null when none.
    static QStringView valueOf(QStringView object, QStringView name) {
        QStringView value;
        for (const configtext::Member& member : configtext::members(object))
            if (is(member.key, name))
                value = member.value;
        return value;
    }

    static QString textOf(QStringView object, QStringView name) {
        return configtext::asText(valueOf(object, name));
    }

    static QString kindOf(QStringView value) {
        if (value.startsWith(u'{'))
            return QStringLiteral("an object");
        if (value.startsWith(u'['))
            return QStringLiteral("an array");
        return QStringLiteral("neither an object nor an array");
    }

    static void expect(QStringView value, char16_t opening, const QString& at) {
        if (!value.startsWith(opening))
            throw Refused(at, QStringLiteral("%1 where %2 belongs")
                                  .arg(kindOf(value), opening == u'{' ? u"an object" : u"an array"));
    }

    // Every member name in `value`, at any depth, checked against refusalOf(), and every object
    // in a list checked for a refused outbound type: a member the core does not know makes it
    // refuse the whole configuration, but what it would do with one is not ours to guess. An
    // explicit stack rather than recursion, though the text's depth is bounded anyway.
    static void refuseWhatReachesTheMachine(QStringView value, const QString& at, bool experimental) {
        struct Pending {
            QStringView value;
            QString at;
            PathMeans path;
            bool experimental; // the top-level "experimental" section itself
        };
        QList<Pending> pending{{value, at, PathMeans::File, experimental}};
        while (!pending.isEmpty()) {
            const Pending next = pending.takeLast();
            if (next.value.startsWith(u'[')) {
                const QList<QStringView> elements = configtext::elements(next.value);
                for (qsizetype i = 0; i < elements.size(); ++i) {
                    if (const QString type = textOf(elements[i], u"type"); oneOf(type, kRefusedOutboundTypes))
                        throw Refused(
                            pointerTo(next.at, i),
                            QStringLiteral("an outbound of type \"%1\" reaches this machine").arg(type));
                    pending.append({elements[i], pointerTo(next.at, i), PathMeans::File, false});
                }
                continue;
            }
            if (!next.value.startsWith(u'{'))
                continue;
            for (const configtext::Member& member : configtext::members(next.value)) {
                const QString memberAt = pointerTo(next.at, member.key);
                if (const QString why = refusalOf(member.key, next.path); !why.isEmpty())
                    throw Refused(memberAt, why);
                if (isAnyOf(member.key, kNamedByData))
                    continue;
                const PathMeans path = is(member.key, u"transport") ? PathMeans::HttpPath
                                       : next.experimental && is(member.key, u"cache_file")
                                           ? PathMeans::OurFile
                                           : PathMeans::File;
                pending.append({member.value, memberAt, path, false});
            }
        }
    }

    // Whether a rule (or any rule nested in it) matches on the program behind a connection.
    static bool matchesProcesses(QStringView rule) {
        QList<QStringView> pending{rule};
        while (!pending.isEmpty()) {
            const QStringView next = pending.takeLast();
            if (next.startsWith(u'['))
                pending.append(configtext::elements(next));
            else if (next.startsWith(u'{'))
                for (const configtext::Member& member : configtext::members(next)) {
                    if (isAnyOf(member.key, kProcessConditions))
                        return true;
                    pending.append(member.value);
                }
        }
        return false;
    }

    void drop(const QString& at) { m_dropped.append(at); }

    QString droppedList() const {
        constexpr qsizetype shown = 40; // a hostile list must not flood the log
        QString list = m_dropped.mid(0, shown).join(QStringLiteral(", "));
        if (m_dropped.size() > shown)
            list += QStringLiteral(" and %1 more").arg(m_dropped.size() - shown);
        return list;
    }

    using Section = QString (Adapter::*)(QStringView, const QString&);
    // A section that is an object; null (or one that keeps nothing) is left out.
    void addSection(ObjectText& out, QStringView name, QStringView value, const QString& at,
                    Section section) {
        if (value == u"null")
            return;
        expect(value, u'{', at);
        const QString kept = (this->*section)(value, at);
        if (kept != u"{}")
            out.add(name, kept);
    }

    // Copies the members named in `kept` (ignoring case, written as named there) and drops the
    // rest; `special` may take a member first (true: handled).
    template <class Special>
    ObjectText filterObject(QStringView object, const QString& at, Names kept, Special special) {
        ObjectText out;
        for (const configtext::Member& member : lastOfEachName(object, at)) {
            const QString memberAt = pointerTo(at, member.key);
            if (special(out, member, memberAt))
                continue;
            const auto name =
                std::find_if(kept.begin(), kept.end(), [&](QStringView n) { return is(member.key, n); });
            if (name != kept.end())
                out.add(*name, member.value);
            else
                drop(memberAt);
        }
        return out;
    }

    ObjectText filterObject(QStringView object, const QString& at, Names kept) {
        return filterObject(object, at, kept,
                            [](ObjectText&, const configtext::Member&, const QString&) { return false; });
    }

    // The rules of a list that do not match on processes, as written.
    QString rulesWithoutProcesses(QStringView rules, const QString& at) {
        expect(rules, u'[', at);
        ArrayText out;
        const QList<QStringView> elements = configtext::elements(rules);
        for (qsizetype i = 0; i < elements.size(); ++i) {
            if (matchesProcesses(elements[i]))
                drop(pointerTo(at, i));
            else
                out.add(elements[i]);
        }
        return out.text();
    }

    // ---- the sections

    static QString ourInbounds() { return u'[' + toQ(replacementInbound().dump()) + u']'; }

    QString logSection(QStringView log, const QString& at) {
        return filterObject(log, at, {u"level", u"timestamp", u"disabled"}).text();
    }

    QString dnsSection(QStringView dns, const QString& at) {
        return filterObject(
                   dns, at,
                   {u"final", u"strategy", u"disable_cache", u"disable_expire", u"independent_cache",
                    u"cache_capacity", u"reverse_mapping", u"client_subnet", u"fakeip"},
                   [this](ObjectText& out, const configtext::Member& member, const QString& memberAt) {
                       if (is(member.key, u"servers"))
                           out.add(u"servers", dnsServers(member.value, memberAt));
                       else if (is(member.key, u"rules"))
                           out.add(u"rules", rulesWithoutProcesses(member.value, memberAt));
                       else
                           return false;
                       return true;
                   })
            .text();
    }

    QString dnsServers(QStringView servers, const QString& at) {
        expect(servers, u'[', at);
        ArrayText out;
        const QList<QStringView> elements = configtext::elements(servers);
        for (qsizetype i = 0; i < elements.size(); ++i) {
            expect(elements[i], u'{', pointerTo(at, i));
            const QStringView type = valueOf(elements[i], u"type");
            // untyped: the older form, an address on the network (or the system's resolver)
            if (type.isNull() || oneOf(configtext::asText(type), kDnsServerTypes))
                out.add(elements[i]);
            else
                drop(pointerTo(at, i));
        }
        return out.text();
    }

    QString outboundsSection(QStringView outbounds, const QString& at) {
        expect(outbounds, u'[', at);
        const QList<QStringView> elements = configtext::elements(outbounds);
        // the type of each that stays ("" for one that goes), and the tags of those that go
        QStringList keptTypes;
        QSet<QString> goneTags;
        for (qsizetype i = 0; i < elements.size(); ++i) {
            const QString elementAt = pointerTo(at, i);
            expect(elements[i], u'{', elementAt);
            const QString type = textOf(elements[i], u"type");
            const QString tag = textOf(elements[i], u"tag");
            if (oneOf(type, kRefusedOutboundTypes))
                throw Refused(elementAt,
                              QStringLiteral("an outbound of type \"%1\" reaches this machine").arg(type));
            const bool known = oneOf(type, kGroupOutboundTypes) || oneOf(type, kPlainOutboundTypes) ||
                               oneOf(type, kProxyOutboundTypes);
            keptTypes.append(known ? type : QString());
            if (known) {
                m_outboundTypes.insert(tag, type);
                m_outboundOrder.append(tag);
            } else {
                drop(elementAt);
                goneTags.insert(tag);
            }
        }
        ArrayText out;
        for (qsizetype i = 0; i < elements.size(); ++i) {
            if (keptTypes[i].isEmpty())
                continue;
            const bool group = oneOf(keptTypes[i], kGroupOutboundTypes);
            out.add(group && !goneTags.isEmpty() ? withoutMembers(elements[i], pointerTo(at, i), goneTags)
                                                 : elements[i].toString());
        }
        return out.text();
    }

    // A group without the outbounds that were dropped: they are no longer there to choose.
    QString withoutMembers(QStringView group, const QString& at, const QSet<QString>& gone) {
        ObjectText out;
        for (const configtext::Member& member : lastOfEachName(group, at)) {
            if (is(member.key, u"outbounds") && member.value.startsWith(u'[')) {
                ArrayText members;
                for (QStringView tag : configtext::elements(member.value))
                    if (!gone.contains(configtext::asText(tag)))
                        members.add(tag);
                out.add(u"outbounds", members.text());
            } else if (is(member.key, u"default") && gone.contains(configtext::asText(member.value))) {
                drop(pointerTo(at, member.key));
            } else {
                out.addAsWritten(member);
            }
        }
        return out.text();
    }

    QString routeSection(QStringView route, const QString& at) {
        return filterObject(
                   route, at,
                   {u"final", u"auto_detect_interface", u"default_domain_resolver",
                    u"default_network_strategy", u"default_network_type", u"default_fallback_network_type",
                    u"default_fallback_delay"},
                   [this](ObjectText& out, const configtext::Member& member, const QString& memberAt) {
                       if (is(member.key, u"rules"))
                           out.add(u"rules", rulesWithoutProcesses(member.value, memberAt));
                       else if (is(member.key, u"rule_set"))
                           out.add(u"rule_set", ruleSets(member.value, memberAt));
                       else
                           return false;
                       return true;
                   })
            .text();
    }

    QString ruleSets(QStringView sets, const QString& at) {
        expect(sets, u'[', at);
        ArrayText out;
        const QList<QStringView> elements = configtext::elements(sets);
        for (qsizetype i = 0; i < elements.size(); ++i) {
            const QString setAt = pointerTo(at, i);
            expect(elements[i], u'{', setAt);
            const QString type = textOf(elements[i], u"type");
            if (type.isEmpty() || type == u"inline") {
                out.add(filterObject(elements[i], setAt, {},
                                     [this](ObjectText& set, const configtext::Member& member,
                                            const QString& memberAt) {
                                         if (is(member.key, u"rules"))
                                             set.add(u"rules", rulesWithoutProcesses(member.value, memberAt));
                                         else
                                             set.addAsWritten(member);
                                         return true;
                                     })
                            .text());
            } else if (type == u"remote") {
                out.add(remoteRuleSet(elements[i], setAt));
            } else if (type == u"local") {
                throw Refused(setAt, QStringLiteral("a rule-set read from a file of this machine"));
            } else {
                drop(setAt);
            }
        }
        return out.text();
    }

    // Fetched over https only, and through a proxy: neither the network on the way nor the
    // user's own network learns or changes what the rules say.
    QString remoteRuleSet(QStringView set, const QString& at) {
        const QString url = textOf(set, u"url");
        if (!url.startsWith(u"https://", Qt::CaseInsensitive))
            throw Refused(pointerTo(at, u"url"), QStringLiteral("a rule-set fetched without https"));
        const QString detour = textOf(set, u"download_detour");
        const QString through = carriesTraffic(detour) ? detour : proxyOutbound();
        if (through.isEmpty())
            throw Refused(at, QStringLiteral("a rule-set with no proxy outbound to fetch it through"));
        ObjectText out = filterObject(
            set, at, {}, [&](ObjectText& kept, const configtext::Member& member, const QString&) {
                if (!is(member.key, u"download_detour"))
                    kept.addAsWritten(member);
                return true;
            });
        out.add(u"download_detour", jsonString(through));
        return out.text();
    }

    // Whether an outbound we keep takes traffic to a proxy (itself, or as a group).
    bool carriesTraffic(const QString& tag) const {
        const QString type = m_outboundTypes.value(tag);
        return oneOf(type, kProxyOutboundTypes) || oneOf(type, kGroupOutboundTypes);
    }

    // The outbound traffic of our own choosing goes through: the selector the user drives, or
    // else the first proxy or group.
    QString proxyOutbound() const {
        if (m_outboundTypes.value(QStringLiteral("select")) == u"selector")
            return QStringLiteral("select");
        const auto first = std::find_if(m_outboundOrder.begin(), m_outboundOrder.end(),
                                        [this](const QString& tag) { return carriesTraffic(tag); });
        return first == m_outboundOrder.end() ? QString() : *first;
    }

    QString experimentalSection(QStringView experimental, const QString& at) {
        if (experimental == u"null")
            experimental = u"{}";
        expect(experimental, u'{', at);
        bool clashDone = false;
        ObjectText out =
            filterObject(experimental, at, {},
                         [&](ObjectText& section, const configtext::Member& member, const QString& memberAt) {
                             if (is(member.key, u"clash_api")) {
                                 section.add(u"clash_api", controlSection(member.value, memberAt));
                                 clashDone = true;
                             } else if (is(member.key, u"cache_file") && member.value != u"null") {
                                 section.add(u"cache_file", cacheFileSection(member.value, memberAt));
                             } else {
                                 drop(memberAt);
                             }
                             return true;
                         });
        if (!clashDone)
            out.add(u"clash_api", controlSection(u"null", at + QStringLiteral("/clash_api")));
        return out.text();
    }

    // Loopback only, and only for us: a backend asking for 0.0.0.0 would open the core's control
    // to the network, and without a secret any local web page could drive it. A web UI would be
    // downloaded from wherever the backend says and served to anyone on this machine, unasked.
    QString controlSection(QStringView clash, const QString& at) {
        if (clash == u"null")
            clash = u"{}";
        expect(clash, u'{', at);
        ObjectText out = filterObject(clash, at, {u"default_mode"},
                                      [](ObjectText&, const configtext::Member& member, const QString&) {
                                          // ours, below
                                          return isAnyOf(member.key, {u"external_controller", u"secret"});
                                      });
        out.add(u"external_controller", jsonString(kControlAddress));
        out.add(u"secret", jsonString(m_secret));
        return out.text();
    }

    // The core's bookkeeping, in our own Working directory whatever the backend named.
    QString cacheFileSection(QStringView cache, const QString& at) {
        expect(cache, u'{', at);
        ObjectText out = filterObject(
            cache, at, {u"enabled", u"cache_id", u"store_fakeip", u"store_rdrc", u"rdrc_timeout"},
            [](ObjectText&, const configtext::Member& member, const QString&) {
                return is(member.key, u"path"); // ours, below
            });
        out.add(u"path", jsonString(m_cacheFile));
        return out.text();
    }

    QString m_secret;
    QString m_cacheFile;
    QHash<QString, QString> m_outboundTypes; // tag → type, of the outbounds kept
    QStringList m_outboundOrder;
    QStringList m_dropped;
};

} // namespace

Json replacementInbound() {
    Json inbound = Json::object();
    inbound["listen"] = toStd(kProxyHost);
    inbound["listen_port"] = kProxyPort;
    inbound["tag"] = "mixed-in";
    inbound["type"] = "mixed";
    inbound["sniff"] = true;
    inbound["sniff_override_destination"] = true;
    inbound["set_system_proxy"] = false;
    return inbound;
}

std::optional<QString> adapt(const QString& config, const QString& secret, const QString& workingDir,
                             QString* error) {
    QString why;
    try {
        const std::optional<QString> text = configtext::compact(config);
        if (!text)
            throw Refused(QString(), configtext::fault(config));
        return Adapter(secret, QDir(workingDir).absoluteFilePath(kCacheFileName)).adapt(*text);
    } catch (const std::exception& e) {
        why = QString::fromUtf8(e.what());
    }
    if (error)
        *error = why;
    return std::nullopt;
}

} // namespace coreconfig
