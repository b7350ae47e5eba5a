#pragma once

#include <QString>

// A three-part version number; a build suffix ("+37") and parts past the third are ignored.
struct Version {
    int major = 0;
    int minor = 0;
    int patch = 0;

    static Version parse(const QString& text);
    int compareTo(const Version& other) const;
    QString toString() const;
};
