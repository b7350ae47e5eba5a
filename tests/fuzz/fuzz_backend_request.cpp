// libFuzzer target: any bytes a client could send the backend as one request. Handling them
// never crashes, hangs or fails inside, and every answer under /api is an envelope.
#include "BackendRequestHarness.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

namespace {

backendfuzz::Harness* harness = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The handlers wait on worker threads through the event loop, as in the server.
    static QCoreApplication app(*argc, *argv);
    static backendfuzz::Harness instance;
    harness = &instance;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString broken = harness->run(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!broken.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(broken));
        std::abort();
    }
    return 0;
}
