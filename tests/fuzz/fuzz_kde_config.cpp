// libFuzzer target: any KDE configuration file, and any group, key and value written into it.
// The entry reads back as written, nothing else in the file changes, and a file we leave to
// KDE's tools is not touched.
#include "KdeConfigInvariants.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One folder for the whole run, emptied after every case; in memory where there is such a
    // place, since every write waits for the disk.
    static QTemporaryDir dir(
        (QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath()) +
        QStringLiteral("/fuzz_kde_config-XXXXXX"));
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const QString why =
            kdeconfig::invariants::violation(kdeconfig::invariants::decode(input), dir.path());
        !why.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        std::abort();
    }
    return 0;
}
