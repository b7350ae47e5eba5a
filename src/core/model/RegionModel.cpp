#include "model/RegionModel.h"

#include "model/Regions.h"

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
    const regions::Region* region = regions::findExact(code);
    if (!region || region->settingName.isNull())
        return displayName;
    // A language is known by its first two letters here ("zh_CN" reads Chinese).
    return region->settingName.in(language.left(2));
}

QString RegionModel::toString() const {
    return QStringLiteral("RegionModel(code: %1, name: %2, displayName: %3)").arg(code, name, displayName);
}
