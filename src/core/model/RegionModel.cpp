#include "model/RegionModel.h"

const RegionModel& RegionModel::china() {
    static const RegionModel r{QStringLiteral("CN"), QStringLiteral("china"), QStringLiteral("中国大陆")};
    return r;
}

const RegionModel& RegionModel::other() {
    static const RegionModel r{QStringLiteral("OTHER"), QStringLiteral("other"), QStringLiteral("其他地区")};
    return r;
}

QString RegionModel::localizedName(const QString& language) const {
    if (language.isEmpty())
        return displayName;
    const bool cn = code == u"CN";
    if (!cn && code != u"OTHER")
        return displayName;
    if (language.startsWith(u"zh"))
        return cn ? QStringLiteral("中国大陆") : QStringLiteral("其他地区");
    if (language.startsWith(u"ru"))
        return cn ? QStringLiteral("Китай") : QStringLiteral("Другие");
    if (language.startsWith(u"vi"))
        return cn ? QStringLiteral("Trung Quốc") : QStringLiteral("Khu vực khác");
    return cn ? QStringLiteral("Mainland China") : QStringLiteral("Other Regions");
}

QString RegionModel::toString() const {
    return QStringLiteral("RegionModel(code: %1, name: %2, displayName: %3)").arg(code, name, displayName);
}
