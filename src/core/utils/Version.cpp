/*
 * Parses, compares and prints three-part version numbers.
 */
#include "utils/Version.h"

#include <QStringList>

// Never fails: missing or non-numeric parts count as 0, so "2.5+37" gives 2.5.0 and "1.x.4" gives
// 1.0.4.
Version Version::parse(const QString& text) {
    const QString core = text.section(u'+', 0, 0);
    const QStringList parts = core.split(u'.');
    int numbers[3] = {0, 0, 0};
    for (int i = 0; i < 3 && i < parts.size(); ++i) {
        bool ok = false;
        const int n = parts[i].toInt(&ok);
        numbers[i] = ok ? n : 0;
    }
    return Version{numbers[0], numbers[1], numbers[2]};
}

// The first differing part decides, numerically: 1.10.0 is above 1.9.0.
int Version::compareTo(const Version& other) const {
    if (major != other.major)
        return major < other.major ? -1 : 1;
    if (minor != other.minor)
        return minor < other.minor ? -1 : 1;
    if (patch != other.patch)
        return patch < other.patch ? -1 : 1;
    return 0;
}

QString Version::toString() const {
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(patch);
}
