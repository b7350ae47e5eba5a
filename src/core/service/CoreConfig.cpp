#include "service/CoreConfig.h"

#include "utils/Log.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QVarLengthArray>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <sys/stat.h>
#include <utility>

// ---- configuration text ------------------------------------------------------------------

namespace configtext {

namespace {

bool isSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}
bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

int hexValue(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// The four hex digits of a \u escape at p; -1 when they are not there.
int unicodeEscape(const char16_t* p, const char16_t* end) {
    if (end - p < 4)
        return -1;
    int value = 0;
    for (int i = 0; i < 4; ++i) {
        const int h = hexValue(p[i]);
        if (h < 0)
            return -1;
        value = value * 16 + h;
    }
    return value;
}

// A string starting at its opening quote; returns the position after the closing quote, or
// nullptr when it is not a valid JSON string (control characters, bad escapes, lone surrogates).
const char16_t* scanString(const char16_t* p, const char16_t* end) {
    for (++p; p < end; ++p) {
        const char16_t c = *p;
        if (c == u'"')
            return p + 1;
        if (c < 0x20)
            return nullptr;
        if (c != u'\\')
            continue;
        if (++p == end)
            return nullptr;
        switch (*p) {
        case u'"':
        case u'\\':
        case u'/':
        case u'b':
        case u'f':
        case u'n':
        case u'r':
        case u't':
            break;
        case u'u': {
            const int code = unicodeEscape(p + 1, end);
            if (code < 0 || (code >= 0xDC00 && code <= 0xDFFF))
                return nullptr;
            p += 4;
            if (code >= 0xD800 && code <= 0xDBFF) { // a high surrogate needs its low half
                if (end - p < 3 || p[1] != u'\\' || p[2] != u'u')
                    return nullptr;
                const int low = unicodeEscape(p + 3, end);
                if (low < 0xDC00 || low > 0xDFFF)
                    return nullptr;
                p += 6;
            }
            break;
        }
        default:
            return nullptr;
        }
    }
    return nullptr;
}

// -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
const char16_t* scanNumber(const char16_t* p, const char16_t* end) {
    if (p < end && *p == u'-')
        ++p;
    if (p == end || !isDigit(*p))
        return nullptr;
    if (*p++ != u'0')
        while (p < end && isDigit(*p))
            ++p;
    if (p < end && *p == u'.') {
        if (++p == end || !isDigit(*p))
            return nullptr;
        while (p < end && isDigit(*p))
            ++p;
    }
    if (p < end && (*p == u'e' || *p == u'E')) {
        if (++p < end && (*p == u'+' || *p == u'-'))
            ++p;
        if (p == end || !isDigit(*p))
            return nullptr;
        while (p < end && isDigit(*p))
            ++p;
    }
    return p;
}

const char16_t* scanLiteral(const char16_t* p, const char16_t* end) {
    for (const char16_t* word : {u"true", u"false", u"null"}) {
        const qsizetype n = std::char_traits<char16_t>::length(word);
        if (end - p >= n && std::equal(word, word + n, p))
            return p + n;
    }
    return nullptr;
}

// Validates `text`; with `out` it also writes the tokens without the white space between them.
bool scan(QStringView text, char16_t* out, qsizetype* written) {
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    char16_t* o = out;
    if (p < end && *p == 0xFEFF) // a byte order mark, as the document parser allows
        ++p;

    enum class Want { Value, ValueOrClose, Key, KeyOrClose, Colon, CommaOrClose, Nothing };
    Want want = Want::Value;
    QVarLengthArray<char16_t, 64> open; // '{' or '[' of every open container
    auto put = [&](const char16_t* from, const char16_t* to) {
        if (out)
            o = std::copy(from, to, o);
    };
    auto afterValue = [&] { want = open.isEmpty() ? Want::Nothing : Want::CommaOrClose; };

    while (true) {
        while (p < end && isSpace(*p))
            ++p;
        if (p == end)
            break;
        const char16_t c = *p;
        switch (want) {
        case Want::Nothing:
            return false;
        case Want::Colon:
            if (c != u':')
                return false;
            put(p, p + 1);
            ++p;
            want = Want::Value;
            continue;
        case Want::CommaOrClose:
            if (c == u',') {
                put(p, p + 1);
                ++p;
                want = open.last() == u'{' ? Want::Key : Want::Value;
                continue;
            }
            if (c != (open.last() == u'{' ? u'}' : u']'))
                return false;
            put(p, p + 1);
            ++p;
            open.removeLast();
            afterValue();
            continue;
        case Want::KeyOrClose:
        case Want::ValueOrClose:
            if (c == (want == Want::KeyOrClose ? u'}' : u']')) {
                put(p, p + 1);
                ++p;
                open.removeLast();
                afterValue();
                continue;
            }
            want = want == Want::KeyOrClose ? Want::Key : Want::Value;
            break;
        default:
            break;
        }
        if (want == Want::Key) {
            const char16_t* next = c == u'"' ? scanString(p, end) : nullptr;
            if (!next)
                return false;
            put(p, next);
            p = next;
            want = Want::Colon;
            continue;
        }
        // a value
        if (c == u'{' || c == u'[') {
            put(p, p + 1);
            ++p;
            open.append(c);
            want = c == u'{' ? Want::KeyOrClose : Want::ValueOrClose;
            continue;
        }
        const char16_t* next = c == u'"'                 ? scanString(p, end)
                               : c == u'-' || isDigit(c) ? scanNumber(p, end)
                                                         : scanLiteral(p, end);
        if (!next)
            return false;
        put(p, next);
        p = next;
        afterValue();
    }
    if (written)
        *written = o - out;
    return want == Want::Nothing;
}

// The end of the (valid) value starting at i.
qsizetype skipValue(QStringView t, qsizetype i) {
    const qsizetype n = t.size();
    auto skipString = [&](qsizetype j) {
        for (++j; j < n; ++j) {
            if (t[j] == u'\\')
                ++j;
            else if (t[j] == u'"')
                return j + 1;
        }
        return n;
    };
    const QChar c = t[i];
    if (c == u'"')
        return skipString(i);
    if (c == u'{' || c == u'[') {
        int depth = 0;
        for (qsizetype j = i; j < n;) {
            const QChar d = t[j];
            if (d == u'"') {
                j = skipString(j);
                continue;
            }
            if (d == u'{' || d == u'[')
                ++depth;
            else if ((d == u'}' || d == u']') && --depth == 0)
                return j + 1;
            ++j;
        }
        return n;
    }
    qsizetype j = i;
    while (j < n && t[j] != u',' && t[j] != u'}' && t[j] != u']' && !isSpace(t[j].unicode()))
        ++j;
    return j;
}

qsizetype skipSpace(QStringView t, qsizetype i) {
    while (i < t.size() && isSpace(t[i].unicode()))
        ++i;
    return i;
}

} // namespace

std::optional<QString> compact(QStringView text) {
    QString out(text.size(), Qt::Uninitialized);
    qsizetype written = 0;
    if (!scan(text, reinterpret_cast<char16_t*>(out.data()), &written))
        return std::nullopt;
    out.truncate(written);
    return out;
}

bool isJson(QStringView text) {
    return scan(text, nullptr, nullptr);
}

QList<Member> members(QStringView object) {
    QList<Member> result;
    qsizetype i = skipSpace(object, 0);
    if (i >= object.size() || object[i] != u'{')
        return result;
    i = skipSpace(object, i + 1);
    while (i < object.size() && object[i] == u'"') {
        const qsizetype keyEnd = skipValue(object, i);
        Member member;
        member.key = asText(object.mid(i, keyEnd - i));
        const qsizetype valueStart = skipSpace(object, skipSpace(object, keyEnd) + 1); // past ':'
        const qsizetype valueEnd = skipValue(object, valueStart);
        member.value = object.mid(valueStart, valueEnd - valueStart);
        member.whole = object.mid(i, valueEnd - i);
        result.append(member);
        i = skipSpace(object, valueEnd);
        if (i < object.size() && object[i] == u',')
            i = skipSpace(object, i + 1);
    }
    return result;
}

QList<QStringView> elements(QStringView array) {
    QList<QStringView> result;
    qsizetype i = skipSpace(array, 0);
    if (i >= array.size() || array[i] != u'[')
        return result;
    i = skipSpace(array, i + 1);
    while (i < array.size() && array[i] != u']') {
        const qsizetype valueEnd = skipValue(array, i);
        result.append(array.mid(i, valueEnd - i));
        i = skipSpace(array, valueEnd);
        if (i < array.size() && array[i] == u',')
            i = skipSpace(array, i + 1);
    }
    return result;
}

QString asText(QStringView value) {
    if (value.size() < 2 || value.front() != u'"')
        return value.toString();
    const QStringView inner = value.mid(1, value.size() - 2);
    if (!inner.contains(u'\\'))
        return inner.toString();
    return toQ(Json::parse(value.toUtf8().toStdString()).get<std::string>());
}

} // namespace configtext

// ---- the configuration the core gets -----------------------------------------------------

namespace coreconfig {

namespace {

// Adapting stops here; adapt() turns it into its answer.
class Refused : public std::runtime_error {
public:
    explicit Refused(const QString& why) : std::runtime_error(why.toStdString()) {}
};

// The core reads its options the way Go's encoding/json does: a key spelt exactly like an
// option is that option, and so is one that equals it ignoring case, by Unicode simple case
// folding ("Inbounds", "LOG", and "ſervices" with a long s, U+017F). Qt's case-insensitive
// comparison folds the same way.
bool sameIgnoringCase(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool readAsAnyOf(QStringView key, std::initializer_list<QStringView> names) {
    return std::any_of(names.begin(), names.end(),
                       [&](QStringView name) { return sameIgnoringCase(key, name); });
}

// Takes out of `object` every member the core would read as one of `dropped`, and every member
// it would read as one of `ours` without its being spelt so. Their paths go to `leftOut`.
void leaveOut(Json& object, const QString& path, std::initializer_list<QStringView> ours,
              std::initializer_list<QStringView> dropped, QStringList& leftOut) {
    for (auto it = object.begin(); it != object.end();) {
        const QString key = toQ(it.key());
        const bool misspeltOurs = std::any_of(ours.begin(), ours.end(), [&](QStringView name) {
            return key != name && sameIgnoringCase(key, name);
        });
        if (misspeltOurs || readAsAnyOf(key, dropped)) {
            leftOut << path + u'.' + key;
            it = object.erase(it);
        } else {
            ++it;
        }
    }
}

// A member's value as a document: an object, or null (none at all) as an empty one.
Json objectIn(QStringView value, const QString& path) {
    Json object = value.isNull() ? Json::object() : Json::parse(value.toUtf8().toStdString());
    if (object.is_null())
        object = Json::object();
    if (!object.is_object())
        throw Refused(QStringLiteral("\"%1\" is not a JSON object").arg(path));
    return object;
}

QString member(QStringView key, const Json& value) {
    return u'"' + key.toString() + QStringLiteral("\":") + toQ(value.dump());
}

// Loopback only, and only for us: a backend asking for 0.0.0.0 would open the core's control to
// the network, and without a secret any local web page could drive it. A web UI would be
// downloaded from wherever the backend says and served to anyone on this machine, unasked.
QString experimentalMember(QStringView value, const QString& secret, QStringList& leftOut) {
    Json experimental = objectIn(value, QStringLiteral("experimental"));
    leaveOut(experimental, QStringLiteral("experimental"), {u"clash_api"}, {}, leftOut);
    Json& clash = experimental["clash_api"];
    if (clash.is_null())
        clash = Json::object();
    if (!clash.is_object())
        throw Refused(QStringLiteral("\"experimental.clash_api\" is not a JSON object"));
    leaveOut(clash, QStringLiteral("experimental.clash_api"), {u"external_controller", u"secret"},
             {u"external_ui", u"external_ui_download_url", u"external_ui_download_detour"}, leftOut);
    clash["external_controller"] = toStd(kControlAddress);
    clash["secret"] = toStd(secret);
    return member(u"experimental", experimental);
}

// The core writes its log to stderr, which the runner reads, unless told to write a file
// somewhere of the backend's choosing.
QString logMember(const configtext::Member& log, QStringList& leftOut) {
    Json options = objectIn(log.value, QStringLiteral("log"));
    const qsizetype before = leftOut.size();
    leaveOut(options, QStringLiteral("log"), {}, {u"output"}, leftOut);
    return leftOut.size() == before ? log.whole.toString() : member(u"log", options);
}

QString adapted(const QString& config, const QString& secret) {
    std::optional<QString> text = configtext::compact(config);
    if (!text) // the document parser says what is wrong (or takes over, should it disagree)
        text = toQ(Json::parse(config.toStdString()).dump());
    if (!text->startsWith(u'{'))
        throw Refused(QStringLiteral("the configuration is not a JSON object"));

    // Only a few members change; the rest (megabytes, at times) is copied as it stands.
    const QString inbounds = member(u"inbounds", Json::array({replacementInbound()}));
    QString out;
    out.reserve(text->size() + inbounds.size() + 200);
    out += u'{';
    auto add = [&out](QStringView member) {
        if (out.size() > 1)
            out += u',';
        out += member;
    };
    QStringList leftOut;
    bool inboundsDone = false, experimentalDone = false, logDone = false;
    // Each of ours is taken once, spelt exactly; any other member the core would read as one
    // of them goes, or it would override or add to ours.
    auto firstOf = [&](const QString& key, QStringView name, bool& done) {
        if (key == name && !done)
            return done = true;
        leftOut << key;
        return false;
    };
    for (const configtext::Member& member : configtext::members(*text)) {
        const QString& key = member.key;
        if (readAsAnyOf(key, {u"services", u"endpoints"})) {
            leftOut << key; // listeners and tunnels of their own
        } else if (sameIgnoringCase(key, u"inbounds")) {
            // Every inbound the backend listed goes; ours keeps the member's place.
            if (firstOf(key, u"inbounds", inboundsDone))
                add(inbounds);
        } else if (sameIgnoringCase(key, u"experimental")) {
            if (firstOf(key, u"experimental", experimentalDone))
                add(experimentalMember(member.value, secret, leftOut));
        } else if (sameIgnoringCase(key, u"log")) {
            if (firstOf(key, u"log", logDone))
                add(logMember(member, leftOut));
        } else {
            add(member.whole);
        }
    }
    if (!inboundsDone)
        add(inbounds);
    if (!experimentalDone)
        add(experimentalMember(QStringView(), secret, leftOut));
    out += u'}';

    if (!leftOut.isEmpty())
        qCInfo(lcCore).noquote() << "core configuration: left out " + leftOut.join(QStringLiteral(", "));
    return out;
}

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

std::optional<QString> adapt(const QString& config, const QString& secret, QString* error) {
    QString why;
    try {
        return adapted(config, secret);
    } catch (const std::exception& e) { // Refused, or the document parser on broken text
        why = QString::fromUtf8(e.what());
    }
    if (error)
        *error = why;
    return std::nullopt;
}

// ---- private files -----------------------------------------------------------------------

namespace {

QString lastSystemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool failed(QString* error, const QString& why) {
    if (error)
        *error = why;
    return false;
}

} // namespace

bool writePrivateFile(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failed(error, QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    // Narrowed before the first byte is written: the configuration holds server passwords.
    if (::fchmod(file.handle(), S_IRUSR | S_IWUSR) != 0) {
        const QString why = lastSystemError();
        file.cancelWriting();
        return failed(error, QStringLiteral("cannot restrict %1 to its owner: %2").arg(path, why));
    }
    if (file.write(bytes) != bytes.size() || !file.commit())
        return failed(error, QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    return true;
}

bool makePrivateDir(const QString& path, QString* error) {
    const QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QStringList missing; // outermost first
    for (QString dir = target; !QFileInfo::exists(dir) && dir != QFileInfo(dir).path();
         dir = QFileInfo(dir).path())
        missing.prepend(dir);

    for (const QString& dir : missing) {
        const QByteArray name = QFile::encodeName(dir);
        if (::mkdir(name.constData(), S_IRWXU) == 0) {
            // the umask may have taken more than group and other
            if (::chmod(name.constData(), S_IRWXU) != 0)
                return failed(
                    error, QStringLiteral("cannot restrict %1 to its owner: %2").arg(dir, lastSystemError()));
        } else if (errno != EEXIST) { // someone else may just have made it
            return failed(error, QStringLiteral("cannot create %1: %2").arg(dir, lastSystemError()));
        }
    }

    const QByteArray name = QFile::encodeName(target);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return failed(error, QStringLiteral("cannot create %1: %2").arg(target, lastSystemError()));
    if (!S_ISDIR(info.st_mode))
        return failed(error,
                      QStringLiteral("cannot create %1: a file of that name is in the way").arg(target));
    if ((info.st_mode & 07777) != S_IRWXU && ::chmod(name.constData(), S_IRWXU) != 0)
        return failed(error,
                      QStringLiteral("cannot restrict %1 to its owner: %2").arg(target, lastSystemError()));
    return true;
}

} // namespace coreconfig
