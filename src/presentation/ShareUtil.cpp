#include "presentation/ShareUtil.h"

#include "presentation/LoadingOverlay.h"
#include "presentation/Share.h"
#include "utils/Log.h"
#include "utils/Settings.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <stdexcept>

namespace ShareUtil {

namespace {
constexpr const char* kLogo = ":/assets/images/icon.png";
constexpr const char* kLogoFile = "share_logo.png";
} // namespace

QString shareText(const QString& link) {
    return kShareText + u'\n' + link;
}

void shareApp() {
    shareLinkWithLogo(Settings::shareUrl()); // not awaited
}

QCoro::Task<> shareLinkWithLogo(QString link) {
    const QString text = shareText(link);
    if (!Share::hasShareSheet()) {
        // No sheet to hand the logo to: the words and the link are what a user can paste.
        Share::copyText(text);
        qCInfo(lcUi).noquote() << "share text copied:\n" + text;
        //% "Share link copied to clipboard"
        LoadingOverlay::instance().toast(LoadingOverlay::Kind::Success, qtTrId("share_link_copied"));
        co_return;
    }
    try {
        // The sheet takes files: the logo goes as a file of its own, replaced on every share.
        QFile logo{QString::fromLatin1(kLogo)};
        if (!logo.open(QIODevice::ReadOnly))
            throw std::runtime_error("the logo could not be read");
        const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                                 .filePath(QString::fromLatin1(kLogoFile));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(logo.readAll()) < 0)
            throw std::runtime_error("the logo could not be written to " + path.toStdString());
        file.close();
        const QStringList files{path};
        co_await Share::openShareSheet(files, text);
        QFile::remove(path);
    } catch (const std::exception& e) {
        // A failed sheet may leave the file behind; the next share overwrites it.
        qCWarning(lcUi).noquote() << "Share failed: " + QString::fromUtf8(e.what());
    }
}

} // namespace ShareUtil
