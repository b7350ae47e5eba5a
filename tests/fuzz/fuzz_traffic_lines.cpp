// libFuzzer target: the core's traffic stream, cut into reads anywhere (a 0xFF byte ends a read).
// Lines come out whole, in order, never longer than the limit, and a line that is not a pair of
// counts yields none.
#include "api/HttpLimits.h"
#include "engine/TrafficLines.h"

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* why) {
    std::fprintf(stderr, "%s\n", why);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<QByteArray> reads = input.split('\xff');
    const QByteArray stream = reads.join();

    TrafficLines splitter;
    QList<QByteArray> lines;
    for (const QByteArray& read : reads)
        lines += splitter.feed(read);

    // what a splitter without a limit gives: every finished line, minus the over-long ones
    QList<QByteArray> expected = stream.split('\n');
    expected.removeLast(); // unfinished, or empty after a final line feed
    expected.removeIf([](const QByteArray& line) { return line.size() > http::limits::kMaxTrafficLine; });
    if (lines != expected)
        fail("the lines differ from the stream's lines");

    for (const QByteArray& line : lines) {
        const auto rates = parseTrafficLine(line);
        if (rates && (rates->first < 0 || rates->second < 0))
            fail("a negative count was taken");
    }
    return 0;
}
