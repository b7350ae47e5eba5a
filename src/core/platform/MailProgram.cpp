#include "platform/MailProgram.h"

#include "platform/ToolProcess.h"

#include <stdexcept>

namespace {
std::optional<bool>& overridden() {
    static std::optional<bool> v;
    return v;
}
} // namespace

namespace MailProgram {

QCoro::Task<bool> isAvailable() {
    if (overridden())
        co_return *overridden();
#ifdef Q_OS_MACOS
    co_return true;
#else
    // xdg-open hands a mailto: address to whatever the desktop names here; with nothing named
    // it would open nothing and still report success.
    try {
        const tools::ToolResult query =
            co_await tools::runTool(QStringLiteral("xdg-mime"), QStringLiteral("query"),
                                    QStringLiteral("default"), QStringLiteral("x-scheme-handler/mailto"));
        co_return query.exitCode == 0 && !query.out.trimmed().isEmpty();
    } catch (const std::exception&) {
        co_return false; // no xdg-mime: no desktop to hand the address to
    }
#endif
}

void setAvailableForTests(std::optional<bool> available) {
    overridden() = available;
}

} // namespace MailProgram
