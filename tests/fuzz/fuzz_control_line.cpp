// libFuzzer target: any bytes a peer sends over the terminal control socket. Reading them never
// takes more than the line limit, whatever their pieces; splitting gives exactly the words of
// text and refuses anything else.
#include "ControlLineInvariants.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const QString why = controlline::invariants::violation(input); !why.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        std::abort();
    }
    return 0;
}
