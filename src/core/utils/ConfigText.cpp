/*
 * Checks, compacts and takes apart JSON held as UTF-16, without building a document. scan() is the
 * one validator: a loop over a small state machine, with explicit stacks for the open containers,
 * behind compact(), isJson(), fault(), check() and parse(). members() and elements() do no
 * checking of their own; they step from value to value with skipValue() and rely on the text
 * having passed a check before. The views they return point into the caller's text, which must
 * outlive them.
 */
#include "utils/ConfigText.h"

#include "utils/Json.h"

#include <QVarLengthArray>
#include <algorithm>
#include <stdexcept>
#include <string>

namespace configtext {

namespace {

// Only the four characters JSON allows between tokens; other Unicode spaces make the text invalid.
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
        // For "00e9" the value runs 0, 0, 14, 14 * 16 + 9 = 233.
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
            // p stands on the 'u', so the digits begin one further on. A low surrogate may not
            // come first.
            const int code = unicodeEscape(p + 1, end);
            if (code < 0 || (code >= 0xDC00 && code <= 0xDFFF))
                return nullptr;
            // Leaves p on the last hex digit, as the loop's own ++p steps past it.
            p += 4;
            if (code >= 0xD800 && code <= 0xDBFF) { // a high surrogate needs its low half
                if (end - p < 3 || p[1] != u'\\' || p[2] != u'u')
                    return nullptr;
                const int low = unicodeEscape(p + 3, end);
                // Missing digits give -1, which this range test refuses too.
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
    // After a leading zero no more digits are taken: "01" ends after the 0, and scan() then fails
    // on the 1 because it expects a comma or a closing bracket, or the end.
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
    // What follows the number is not judged here; for "12abc" the scan stops at the 'a' and the
    // caller refuses it.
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
// On failure `failedAt` (if given) is the offset where the text stops being what we take, and
// `fault` (if given) says why.
bool scan(QStringView text, char16_t* out, qsizetype* written, const Bounds& bounds = {},
          qsizetype* failedAt = nullptr, Fault* fault = nullptr) {
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    char16_t* o = out;
    if (p < end && *p == 0xFEFF) // a byte order mark, as the document parser allows
        ++p;

    // What the next token may be. The OrClose forms of Key and Value hold only right after an
    // opening bracket, which is how {} and [] are accepted but a trailing comma is not.
    enum class Want { Value, ValueOrClose, Key, KeyOrClose, Colon, CommaOrClose, Nothing };
    Want want = Want::Value;
    // The two stacks are pushed and popped together, so last() of either describes the innermost
    // container. CommaOrClose is only set while one is open.
    QVarLengthArray<char16_t, 64> open;     // '{' or '[' of every open container
    QVarLengthArray<qsizetype, 64> members; // of every open container, counted for objects
    // A caller can tighten the depth but not go past kMaxDepth; 0 admits plain values only.
    const int maxDepth = std::clamp(bounds.depth, 0, kMaxDepth);
    auto put = [&](const char16_t* from, const char16_t* to) {
        if (out)
            o = std::copy(from, to, o);
    };
    auto afterValue = [&] { want = open.isEmpty() ? Want::Nothing : Want::CommaOrClose; };
    // Touches the caller's variables only on failure, so a Fault preset to None still says None
    // after success.
    auto fail = [&](Fault why = Fault::NotJson) {
        if (failedAt)
            *failedAt = p - text.utf16();
        if (fault)
            *fault = why;
        return false;
    };

    while (true) {
        while (p < end && isSpace(*p))
            ++p;
        if (p == end)
            break;
        const char16_t c = *p;
        switch (want) {
        case Want::Nothing:
            return fail();
        case Want::Colon:
            if (c != u':')
                return fail();
            put(p, p + 1);
            ++p;
            want = Want::Value;
            continue;
        case Want::CommaOrClose:
            if (c == u',') {
                put(p, p + 1);
                ++p;
                // A comma demands another member or element: in {"a":1,} the brace arrives where a
                // key is wanted and fails.
                want = open.last() == u'{' ? Want::Key : Want::Value;
                continue;
            }
            if (c != (open.last() == u'{' ? u'}' : u']'))
                return fail();
            put(p, p + 1);
            ++p;
            open.removeLast();
            members.removeLast();
            afterValue();
            continue;
        case Want::KeyOrClose:
        case Want::ValueOrClose:
            if (c == (want == Want::KeyOrClose ? u'}' : u']')) {
                put(p, p + 1);
                ++p;
                open.removeLast();
                members.removeLast();
                afterValue();
                continue;
            }
            // Not closed at once, so this is the first key or value, handled below like any later
            // one.
            want = want == Want::KeyOrClose ? Want::Key : Want::Value;
            break;
        default:
            break;
        }
        if (want == Want::Key) {
            const char16_t* next = c == u'"' ? scanString(p, end) : nullptr;
            if (!next)
                return fail();
            // Keys are counted as they appear, repeated ones included. With a limit of 4096 the
            // 4097th key fails, and the offset reported is that of its opening quote.
            if (bounds.members >= 0 && ++members.last() > bounds.members)
                return fail(Fault::TooWide);
            put(p, next);
            p = next;
            want = Want::Colon;
            continue;
        }
        // a value
        if (c == u'{' || c == u'[') {
            put(p, p + 1);
            ++p;
            // With 64 containers open, the 65th bracket fails here. p has already moved on, so the
            // offset is just past that bracket.
            if (open.size() == maxDepth)
                return fail(Fault::TooDeep);
            open.append(c);
            members.append(0);
            want = c == u'{' ? Want::KeyOrClose : Want::ValueOrClose;
            continue;
        }
        const char16_t* next = c == u'"'                 ? scanString(p, end)
                               : c == u'-' || isDigit(c) ? scanNumber(p, end)
                                                         : scanLiteral(p, end);
        if (!next)
            return fail();
        put(p, next);
        p = next;
        afterValue();
    }
    if (written)
        *written = o - out;
    // The text may end only after one complete value. Empty text still wants a value and "[1" a
    // comma or bracket, so both fail with the offset at the end.
    return want == Want::Nothing || fail();
}

// The end of the (valid) value starting at i.
qsizetype skipValue(QStringView t, qsizetype i) {
    const qsizetype n = t.size();
    auto skipString = [&](qsizetype j) {
        for (++j; j < n; ++j) {
            // Skips the escaped character as well, so the quote in \" does not end the string.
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
            // Strings are jumped over whole, so a bracket inside one does not count towards the
            // depth.
            if (d == u'"') {
                j = skipString(j);
                continue;
            }
            // Both kinds of bracket share one counter, which is enough for valid text: in
            // [1,{"a":2}] it runs 1, 2, 1, 0 and the value ends there.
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
    // Tokens are copied unchanged and white space dropped, so the result never outgrows the input
    // and scan() needs no bounds check when writing.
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

QString fault(QStringView text) {
    qsizetype at = 0;
    Fault why = Fault::None;
    if (scan(text, nullptr, nullptr, {}, &at, &why))
        return QString();
    switch (why) {
    case Fault::TooDeep:
        return QStringLiteral("nested deeper than %1 levels at offset %2").arg(kMaxDepth).arg(at);
    case Fault::TooWide:
        return QStringLiteral("an object with more than %1 members at offset %2").arg(kMaxMembers).arg(at);
    case Fault::None:
    case Fault::NotJson:
        break;
    }
    // Offsets and sizes count UTF-16 units, so for text that came as UTF-8 they can be smaller
    // than the byte position.
    return QStringLiteral("not JSON at offset %1 of %2").arg(at).arg(text.size());
}

Json parse(QByteArrayView utf8) {
    const QString text = QString::fromUtf8(utf8);
    // The limits are checked before the document is built, since building it is the costly,
    // recursive part. The document then comes from the original bytes, not from the converted
    // text.
    if (const QString why = fault(text); !why.isEmpty())
        throw std::invalid_argument(why.toStdString());
    return Json::parse(utf8.begin(), utf8.end());
}

Fault check(QStringView text, const Bounds& bounds) {
    Fault why = Fault::None;
    scan(text, nullptr, nullptr, bounds, nullptr, &why);
    return why;
}

QList<Member> members(QStringView object) {
    QList<Member> result;
    qsizetype i = skipSpace(object, 0);
    if (i >= object.size() || object[i] != u'{')
        return result;
    i = skipSpace(object, i + 1);
    // In {"a": 1, "b":2} the first round has i = 1, keyEnd = 4, valueStart = 6 and valueEnd = 7,
    // so whole is "a": 1 with its space. A repeated key gives a Member each time.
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
    // Nested containers are one element each, since skipValue() goes to their matching bracket.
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
    // Without a backslash the characters between the quotes are already the text; only escapes
    // need the parser.
    if (!inner.contains(u'\\'))
        return inner.toString();
    return toQ(Json::parse(value.toUtf8().toStdString()).get<std::string>());
}

} // namespace configtext
