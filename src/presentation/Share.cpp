/*
 * Bridges sharing to the platform: a callback-style share sheet becomes an awaitable task on
 * macOS, and plain text goes to the clipboard through Qt.
 */
#include "presentation/Share.h"

#include <QClipboard>
#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QGuiApplication>
#include <QPromise>
#include <memory>
#include <stdexcept>

#ifdef Q_OS_MACOS
#include "presentation/ShareSheetMac.h"
#endif

namespace Share {

bool hasShareSheet() {
#ifdef Q_OS_MACOS
    return true;
#else
    return false;
#endif
}

QCoro::Task<> openShareSheet(QStringList files, QString text) {
#ifdef Q_OS_MACOS
    // QPromise is move-only while std::function needs a copyable callable, so the callback holds
    // it through a shared_ptr, which also keeps it alive until the sheet reports.
    auto promise = std::make_shared<QPromise<QString>>();
    QFuture<QString> finished = promise->future();
    promise->start();
    presentShareSheet(files, text, [promise](const QString& error) {
        promise->addResult(error);
        promise->finish();
    });
    const QString error = co_await finished;
    if (!error.isEmpty())
        throw std::runtime_error(error.toStdString());
#else
    Q_UNUSED(files);
    Q_UNUSED(text);
    throw std::runtime_error("this platform has no share sheet");
    co_return;
#endif
}

void copyText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

} // namespace Share
