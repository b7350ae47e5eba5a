#pragma once

#include <QHashFunctions>
#include <QString>

// One of the two regions whose configuration the backend serves.
struct RegionModel {
    QString code;
    QString name;
    QString displayName;

    static const RegionModel& china();
    static const RegionModel& other();

    // The name in the given interface language ("en", "zh", "ru", "vi"); `displayName` when
    // no catalogue is loaded (empty language) or the code is unknown.
    QString localizedName(const QString& language) const;
    QString toString() const;

    bool operator==(const RegionModel& other) const { return code == other.code; }
};

inline size_t qHash(const RegionModel& region, size_t seed = 0) {
    return qHash(region.code, seed);
}
