#pragma once

#include "utils/Json.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

// Walks over configuration text as the program holds it (UTF-16) without building a document:
// configurations run to megabytes and pass here on every connect. Nothing here recurses, so
// hostile nesting costs no stack. Text nested deeper than kMaxDepth, or with an object of more
// than kMaxMembers members, is not taken as JSON at all: whatever handles it later (a document,
// a copy, a dump, each of which recurses, and a document's members, which are found one by one)
// then stays within a known cost.
namespace configtext {

inline constexpr int kMaxDepth = 64;
// Real configurations and answers have objects of a few dozen members.
inline constexpr int kMaxMembers = 4096;

// How far text may go before it is refused. A document parser files each member of an object
// by comparing it with the members before it, so text from strangers is also held to a number
// of members per object.
struct Bounds {
    int depth = kMaxDepth;           // containers inside one another; at most kMaxDepth
    qsizetype members = kMaxMembers; // of any one object; negative: any number
};
enum class Fault { None, NotJson, TooDeep, TooWide };
// Whether `text` is JSON within `bounds`, and if not, why.
Fault check(QStringView text, const Bounds& bounds);

// The text without insignificant white space, every token as written; none when it is not JSON
// or goes past the limits above.
std::optional<QString> compact(QStringView text);
bool isJson(QStringView text);
// Why compact() refuses the text ("" when it does not): where the JSON breaks, or which limit
// it goes past.
QString fault(QStringView text);
// A document of outside JSON, once the text is known to keep to the limits above; throws
// std::invalid_argument saying why not, or the document parser's error.
Json parse(QByteArrayView utf8);

// For valid JSON only: an object's members and an array's elements, in their order; the
// values point into the given text.
struct Member {
    QString key;
    QStringView value;
    QStringView whole; // "key":value as written
};
QList<Member> members(QStringView object);
QList<QStringView> elements(QStringView array);
// A string value's text, anything else as written.
QString asText(QStringView value);

} // namespace configtext
