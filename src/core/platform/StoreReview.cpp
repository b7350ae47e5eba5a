#include "platform/StoreReview.h"

#include "utils/Settings.h"

#include <QProcess>
#include <stdexcept>

namespace StoreReview {

bool isAvailable() {
#ifdef Q_OS_MACOS
    return !Settings::reviewUrl().isEmpty();
#else
    return false;
#endif
}

void request() {
    // `open` hands the store address to the App Store; no shell, the address is one argument.
    if (!QProcess::startDetached(QStringLiteral("/usr/bin/open"), {Settings::reviewUrl()}))
        throw std::runtime_error("the store could not be opened");
}

} // namespace StoreReview
