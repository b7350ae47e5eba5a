// CountryHelper keeps its place in utils for its callers; its answers are read from the region
// table, which only model and the layers above may include.
#include "model/CountryHelper.h"

#include "model/Regions.h"

const QList<CountryHelper::Country>& CountryHelper::countries() {
    static const QList<Country> titled = [] {
        QList<Country> list;
        for (const regions::Region& region : regions::all())
            if (!region.title.isNull())
                list.append({region.code, region.title.english, region.title.chinese});
        return list;
    }();
    return titled;
}

QString CountryHelper::getCountryName(const QString& code, const QString& languageTag) {
    const regions::Region* region = regions::findExact(code);
    if (!region || region->title.isNull())
        return code;
    return languageTag.startsWith(u"zh") ? region->title.chinese : region->title.english;
}
