#pragma once

#include <QList>
#include <QString>

// Region code → display name in English or Chinese. The Chinese names are the node titles.
// The answers come from the region table (model/Regions.h); they are defined beside it, in
// model/CountryHelper.cpp, since nothing in utils may reach into model.
class CountryHelper {
public:
    struct Country {
        QString code;
        QString english;
        QString chinese;
    };

    // The Chinese name when `languageTag` starts with "zh", the English one otherwise. The code
    // is looked up as given (no case change, no aliases); a code without a row comes back unchanged.
    static QString getCountryName(const QString& code, const QString& languageTag);

    // Every region with a node title, in display order.
    static const QList<Country>& countries();
};
