#include "platform/MailProgram.h"

#include <QProcess>
#include <QStringList>

namespace {
std::optional<bool>& overridden() {
    static std::optional<bool> v;
    return v;
}
} // namespace

namespace MailProgram {

bool isAvailable() {
    if (overridden())
        return *overridden();
#ifdef Q_OS_MACOS
    return true;
#else
    // xdg-open hands a mailto: address to whatever the desktop names here; with nothing named
    // it would open nothing and still report success.
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("x-scheme-handler/mailto")});
    if (!query.waitForFinished(3000)) {
        query.kill();
        query.waitForFinished(1000);
        return false;
    }
    return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 &&
           !query.readAllStandardOutput().trimmed().isEmpty();
#endif
}

void setAvailableForTests(std::optional<bool> available) {
    overridden() = available;
}

} // namespace MailProgram
