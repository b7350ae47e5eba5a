#pragma once

#include <QString>

// A three-part version number; a build suffix ("+37") and parts past the third are ignored.
struct VersionCom {
    int major = 0;
    int minor = 0;
    int patch = 0;

    static VersionCom parse(const QString& text);
    int compareTo(const VersionCom& other) const;
    QString toString() const;
};
