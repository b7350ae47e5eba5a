// libFuzzer target: any text the backend could send as a configuration. Adapting it never
// crashes or hangs, and whatever it lets through is what the core may run.
#include "CoreConfigInvariants.h"
#include "engine/CoreConfig.h"

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const QString& why, const QString& text) {
    std::fprintf(stderr, "%s\n--- adapted:\n%s\n", qPrintable(why), qPrintable(text.left(4000)));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString secret = QStringLiteral("fuzz-secret");
    const QString working = QStringLiteral("/nonexistent/Working");
    const QString config = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QString> adapted = coreconfig::adapt(config, secret, working);
    if (!adapted)
        return 0;
    const QString why =
        coreconfig::invariants::violation(*adapted, secret, working + QStringLiteral("/cache.db"));
    if (!why.isEmpty())
        fail(why, *adapted);
    // what we let through passes again unchanged
    if (coreconfig::adapt(*adapted, secret, working) != adapted)
        fail(QStringLiteral("adapting the result again changes it"), *adapted);
    return 0;
}
