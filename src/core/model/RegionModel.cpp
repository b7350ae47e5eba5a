/*
 * Supplies the two fixed regions as shared constants, each built on first use.
 */
#include "model/RegionModel.h"

const RegionModel& RegionModel::china() {
    static const RegionModel r{QStringLiteral("CN"), QStringLiteral("china")};
    return r;
}

const RegionModel& RegionModel::other() {
    static const RegionModel r{QStringLiteral("OTHER"), QStringLiteral("other")};
    return r;
}
