#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

// Every region the client names or ranks, in one table: its codes, the Chinese title the node
// list gives it, the names the screens show, and the two orders regions are listed in.
namespace regions {

// The core's selectors are named by tags: automatic selection over every region, and one
// selector per region, named by its code and this suffix ("HK" → "HK-auto").
inline const QString kAutomaticTag = QStringLiteral("ALL-auto");
inline const QString kRegionTagSuffix = QStringLiteral("-auto");
QString tagOf(const QString& code);

// One catalogue entry's text in each interface language. The core keeps the words itself: a
// name is asked for in a given language, not only in the one whose catalogue is loaded, and
// the catalogue test holds these words equal to the entry's.
struct Names {
    const char* catalogueId = nullptr; // null: no name of this kind
    QString english;
    QString chinese;
    QString vietnamese;
    QString russian;

    bool isNull() const { return catalogueId == nullptr; }
    // "zh", "vi" and "ru" read their own column; any other language reads English.
    QString in(const QString& language) const;
};

// The name beside the node list's title: CountryHelper answers with these two.
struct NodeTitle {
    QString chinese; // the node's title, as the backend's node list spells it; empty: no title
    QString english;

    bool isNull() const { return chinese.isEmpty(); }
};

struct Region {
    QString code;        // upper case, as the core's outbound tags spell it
    QStringList aliases; // other spellings the node sheet accepts ("UK" for GB)
    NodeTitle title;
    Names sheetName;   // the node sheet's name, a country_* entry
    Names settingName; // the region setting's name for the two regions the backend serves configurations for

    // Most regions have no setting name, and some no sheet name either.
    Region(QString code, QStringList aliases, NodeTitle title, Names sheetName = {}, Names settingName = {})
        : code(std::move(code)), aliases(std::move(aliases)), title(std::move(title)),
          sheetName(std::move(sheetName)), settingName(std::move(settingName)) {}
};

// The whole table: first the regions that have a node title, in CountryHelper's order, then
// the ones only the node sheet names, then the region setting's "OTHER".
const QList<Region>& all();

// By code or alias, in any case; null when unknown.
const Region* find(const QString& code);
// By the code exactly as the table spells it (no aliases, no change of case); null when unknown.
const Region* findExact(const QString& code);

// The two orders regions are listed in. Each puts a few regions first, in a fixed order, and
// the others after them by code (code-unit order). Codes are compared exactly as given.
enum class Order {
    NodeList,  // the node catalogue's list of outbound tags
    NodeSheet, // the groups of the node sheet
};
// The regions an order puts first, in that order.
const QStringList& leadingCodes(Order order);
bool comesBefore(Order order, const QString& a, const QString& b);

} // namespace regions
