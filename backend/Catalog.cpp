/*
 * Builds the shop's catalogue, either from built-in values or from a JSON file laid over them. A
 * load starts from the defaults and swaps out a whole list only when the file has that list's key.
 * The field readers don't stop at a bad value: they write to one shared problem string, which the
 * load examines after each product or method, and the first bad item ends it with nothing
 * returned.
 */
#include "Catalog.h"

#include <QFile>
#include <QSet>
#include <nlohmann/json.hpp>

using Json = nlohmann::json;

namespace {

// The store identifiers derive from the first word of the name: "Month Card" gives
// "orvane.vip.month" and, from that, "net.orvane.vip.month". Renaming a product therefore changes
// both, and two names with the same first word would share them.
Product product(const char* id, const char* name, int price, int days, int bonusDays, const char* show,
                const char* description) {
    Product p;
    p.id = QString::fromUtf8(id);
    p.name = QString::fromUtf8(name);
    p.price = price;
    p.originalPrice = price;
    p.daysCount = days;
    p.bonusDays = bonusDays;
    p.androidShow = QString::fromUtf8(show);
    p.description = QString::fromUtf8(description);
    p.skuId = QStringLiteral("orvane.vip.") + p.name.section(u' ', 0, 0).toLower();
    p.ios = QStringLiteral("net.") + p.skuId;
    return p;
}

// Absent and null are treated alike: empty text, and a problem only if the field is required. A
// required field that holds "" passes here, so a caller that needs content must test for it. A
// success leaves `problem` as it was, while a later failure overwrites an earlier one.
QString text(const Json& item, const char* key, bool required, QString* problem) {
    const auto it = item.find(key);
    if (it == item.end() || it->is_null()) {
        if (required)
            *problem = QStringLiteral("\"%1\" is missing").arg(QLatin1String(key));
        return {};
    }
    if (!it->is_string()) {
        *problem = QStringLiteral("\"%1\" must be text").arg(QLatin1String(key));
        return {};
    }
    return QString::fromStdString(it->get<std::string>());
}

// Follows the same missing-or-null rule as text(), with 0 as the empty value.
int number(const Json& item, const char* key, bool required, QString* problem) {
    const auto it = item.find(key);
    if (it == item.end() || it->is_null()) {
        if (required)
            *problem = QStringLiteral("\"%1\" is missing").arg(QLatin1String(key));
        return 0;
    }
    // The type is tested first because get() throws on text. A value such as 30.0 is refused too,
    // since JSON numbers with a fraction part are not integers here. The upper bound keeps the
    // cast to int below from overflowing.
    if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 100000000) {
        *problem = QStringLiteral("\"%1\" must be a whole number from 0").arg(QLatin1String(key));
        return 0;
    }
    return int(it->get<long long>());
}

} // namespace

namespace catalog {

Catalog defaults() {
    Catalog c;
    c.products = {
        product("1", "Month Card", 2990, 30, 0, "2", "30 days of membership on every device"),
        product("2", "Quarter Card", 7990, 90, 0, "2", "90 days of membership on every device"),
        product("3", "Year Card", 25990, 365, 30, "2",
                "365 days of membership on every device, plus 30 bonus days"),
        product("4", "Week Card", 990, 7, 0, "1", "7 days of membership on every device"),
    };
    // Ids count up from "1" in list order, and the code serves as both name and pmid, so the first
    // entry is {"1", "OWECHATPAY", "OWECHATPAY"}.
    int id = 0;
    for (const char* code : {"OWECHATPAY", "OALIPAY", "alipay_cn"}) {
        const QString name = QString::fromUtf8(code);
        c.methods.push_back({QString::number(++id), name, name});
    }
    return c;
}

std::optional<Catalog> load(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    const QByteArray raw = file.readAll();
    // The last argument turns exceptions off, so malformed JSON comes back as a discarded value
    // and is reported like any other bad file.
    const Json root = Json::parse(raw.constBegin(), raw.constEnd(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        *error = QStringLiteral("%1 is not a JSON object").arg(path);
        return std::nullopt;
    }
    Catalog c = defaults();
    QString problem;
    if (const auto it = root.find("products"); it != root.end()) {
        if (!it->is_array() || it->empty()) {
            *error = QStringLiteral("\"products\" must be a non-empty list");
            return std::nullopt;
        }
        // Products from the file replace the default ones entirely; nothing is merged by id.
        c.products.clear();
        QSet<QString> ids;
        for (std::size_t i = 0; i < it->size(); ++i) {
            const Json& item = (*it)[i];
            if (!item.is_object()) {
                *error = QStringLiteral("product %1 is not an object").arg(i + 1);
                return std::nullopt;
            }
            Product p;
            p.id = text(item, "id", true, &problem);
            p.name = text(item, "name", true, &problem);
            p.price = number(item, "price", true, &problem);
            p.daysCount = number(item, "days_count", true, &problem);
            p.bonusDays = number(item, "bonus_days", false, &problem);
            // Needs the price read above: a product at 990 without this key gets an original price
            // of 990.
            p.originalPrice =
                item.contains("original_price") ? number(item, "original_price", false, &problem) : p.price;
            p.androidShow = text(item, "android_show", true, &problem);
            p.description = text(item, "description", false, &problem);
            p.skuId = text(item, "sku_id", false, &problem);
            p.ios = text(item, "ios", false, &problem);
            p.activityDesc = text(item, "activity_desc", false, &problem);
            // Checked only when the fields were read without trouble, so that a missing id is
            // reported as missing and not as a duplicate. Ids are compared as exact text, which
            // makes "1" and "01" different products.
            if (problem.isEmpty() && (p.id.isEmpty() || ids.contains(p.id)))
                problem = QStringLiteral("\"id\" must be non-empty and unique");
            if (!problem.isEmpty()) {
                *error = QStringLiteral("product %1: %2").arg(i + 1).arg(problem);
                return std::nullopt;
            }
            ids.insert(p.id);
            c.products.push_back(p);
        }
    }
    if (const auto it = root.find("methods"); it != root.end()) {
        if (!it->is_array()) {
            *error = QStringLiteral("\"methods\" must be a list");
            return std::nullopt;
        }
        // Unlike products, an empty list is accepted and leaves the shop with no payment methods.
        c.methods.clear();
        for (std::size_t i = 0; i < it->size(); ++i) {
            const Json& item = (*it)[i];
            if (!item.is_object()) {
                *error = QStringLiteral("method %1 is not an object").arg(i + 1);
                return std::nullopt;
            }
            // Braced initialisers run from left to right, so if several fields are bad, the
            // message names the last of them.
            PayMethod m{text(item, "id", true, &problem), text(item, "name", true, &problem),
                        text(item, "pmid", true, &problem)};
            if (!problem.isEmpty()) {
                *error = QStringLiteral("method %1: %2").arg(i + 1).arg(problem);
                return std::nullopt;
            }
            c.methods.push_back(m);
        }
    }
    return c;
}

} // namespace catalog
