// libFuzzer target: any network service name (and networksetup path and host) in the command
// macOS runs with an administrator's approval. AppleScript and sh read back exactly the calls we
// mean: the same tool, options, name, host and port, every word literal.
#include "MacAdminInvariants.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const QString why = macadmin::invariants::violationOf(input); !why.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        std::abort();
    }
    return 0;
}
