#pragma once

#include <QHashFunctions>
#include <QString>

// One of the two regions whose configuration the backend serves.
struct RegionModel {
    QString code;
    QString name;

    static const RegionModel& china();
    static const RegionModel& other();

    bool operator==(const RegionModel& other) const { return code == other.code; }
};

inline size_t qHash(const RegionModel& region, size_t seed = 0) {
    return qHash(region.code, seed);
}
