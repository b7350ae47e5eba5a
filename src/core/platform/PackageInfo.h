#pragma once

#include <QString>

// The running application's package information.
namespace PackageInfo {

QString version();
// Tests pretend to be another release.
void setVersionForTests(const QString& version);

} // namespace PackageInfo
