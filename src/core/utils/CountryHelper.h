#pragma once

#include <QList>
#include <QString>

// Region code → display name in English or Chinese. The Chinese names are the node titles.
class CountryHelper {
public:
    struct Country {
        QString code;
        QString english;
        QString chinese;
    };

    // The Chinese name when `languageTag` starts with "zh", the English one otherwise. The code
    // is looked up as given (no case change); a code without a row comes back unchanged.
    static QString getCountryName(const QString& code, const QString& languageTag);

    // Every known region, in display order.
    static const QList<Country>& countries();
};
