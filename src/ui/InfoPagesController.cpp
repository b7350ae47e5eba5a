/*
 * Supplies the information pages with version texts, contact details and links, and carries out
 * their mail, website and download actions. The package version and the download check arrive
 * later, each announced by its own signal. When the desktop cannot open a mail or a link, the
 * clipboard takes over, and a toast tells the user which of the two happened.
 */
#include "InfoPagesController.h"

#include "Shell.h"
#include "catalog/ServerConfig.h"
#include "platform/MailProgram.h"
#include "platform/PackageInfo.h"
#include "presentation/LoadingOverlay.h"
#include "utils/Log.h"
#include "utils/Settings.h"
#include "utils/UrlUtils.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <exception>

namespace {

void toast(LoadingOverlay::Kind kind, const QString& text) {
    LoadingOverlay::instance().toast(kind, text);
}

// A version text split at "+" or after its third part.
QStringList versionPieces(const QString& packageVersion) {
    // The plus sign is looked for first, so "1.2.3+45" gives "1.2.3" and "45" whatever the number
    // of dots.
    const qsizetype plus = packageVersion.indexOf(u'+');
    if (plus >= 0)
        return {packageVersion.left(plus), packageVersion.mid(plus + 1)};
    const QStringList parts = packageVersion.split(u'.');
    // Without a plus sign, "1.2.3.4.5" gives "1.2.3" and "4.5"; three parts or fewer stay whole,
    // with an empty build.
    if (parts.size() > 3)
        return {parts.mid(0, 3).join(u'.'), parts.mid(3).join(u'.')};
    return {packageVersion, QString()};
}

} // namespace

InfoPagesController::InfoPagesController(QObject* parent) : QObject(parent) {}

QString InfoPagesController::versionPart(const QString& packageVersion) {
    return versionPieces(packageVersion).value(0);
}

QString InfoPagesController::buildPart(const QString& packageVersion) {
    return versionPieces(packageVersion).value(1);
}

QString InfoPagesController::versionBadge() const {
    return QStringLiteral("v") + m_version + (m_build.isEmpty() ? QString() : QStringLiteral(".") + m_build);
}

QString InfoPagesController::versionLine() const {
    // Stays empty until readPackage() has delivered, so that no "v" shows without its number.
    if (!m_packageRead)
        return {};
    return QStringLiteral("v") + m_version +
           (m_build.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(m_build));
}

QString InfoPagesController::appName() const {
    // The fixed name stands in while there is no shell.
    return Shell::instance() ? Shell::instance()->appName() : QStringLiteral("Orvane");
}

QString InfoPagesController::supportEmail() const {
    return Settings::supportEmail();
}

QString InfoPagesController::websiteUrl() {
    return Settings::webUrl() + QStringLiteral("/index.html");
}

void InfoPagesController::readPackage() {
    // The package information arrives after the first frame, as the platform hands it over.
    QTimer::singleShot(0, this, [this] {
        const QString version = PackageInfo::version();
        // Both parts and the flag are set before the signal, since the texts read on it combine
        // them.
        m_version = versionPart(version);
        m_build = buildPart(version);
        m_packageRead = true;
        emit packageChanged();
    });
}

void InfoPagesController::checkDownloads() {
    // The page is passed as a parameter, not captured: the lambda object is gone once this
    // statement ends, while parameters live on in the coroutine's frame across the wait.
    [](QPointer<InfoPagesController> page) -> QCoro::Task<> {
        bool current = true;
        try {
            current = co_await ServerConfig::isVersionCurrent();
        } catch (const std::exception& e) {
            // a failed check keeps the downloads hidden
            qCWarning(lcUi).noquote() << "version check failed: " + QString::fromUtf8(e.what());
        }
        if (!page)
            co_return;
        page->m_showDownloads = !current;
        // Also set after a failed check: it says that the check has ended, not that it succeeded.
        page->m_downloadsChecked = true;
        emit page->showDownloadsChanged();
    }(this);
}

QString InfoPagesController::supportMailAddress(const QString& version) {
    const QString subject = QStringLiteral("问题反馈 - ") + version;
    const QString body = QStringLiteral("请详细描述您遇到的问题：\n\n设备信息：\n- 应用版本：") + version +
                         QStringLiteral("\n- 操作系统：") + QStringLiteral("macos") +
                         QStringLiteral("\n\n问题描述：\n");
    // Subject and body are encoded separately, so that line breaks, Chinese text or an "&" within
    // them cannot break up the address. The encoded form is plain ASCII, which makes the Latin-1
    // conversion lossless.
    return QStringLiteral("mailto:") + Settings::supportEmail() + QStringLiteral("?subject=") +
           QString::fromLatin1(QUrl::toPercentEncoding(subject)) + QStringLiteral("&body=") +
           QString::fromLatin1(QUrl::toPercentEncoding(body));
}

void InfoPagesController::sendEmail() {
    // Asking the desktop for its mail program runs a tool: the window goes on meanwhile.
    [](QPointer<InfoPagesController> page) -> QCoro::Task<> {
        // Only the version part goes into the mail: "1.2.3+45" is reported as "1.2.3".
        const QString address = supportMailAddress(versionPart(PackageInfo::version()));
        const bool mailProgram = co_await MailProgram::isAvailable();
        if (!page)
            co_return;
        // Strict parsing takes the address as already encoded. A refused launch ends in the same
        // fallback as a missing mail program.
        if (mailProgram && QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode))) {
            //% "Email client launched"
            toast(LoadingOverlay::Kind::Success, qtTrId("help_email_launched"));
            co_return;
        }
        qCInfo(lcUi) << "无法启动邮件客户端";
        // Copies the bare mail address, without the prepared subject and body.
        QGuiApplication::clipboard()->setText(Settings::supportEmail());
        //% "Email address copied to clipboard"
        toast(LoadingOverlay::Kind::Info, qtTrId("help_email_copied"));
    }(this);
}

InfoPagesController::Opened InfoPagesController::openOrCopy(const QString& address) {
    // An address that fails this test is not copied either, so the clipboard keeps what it held.
    if (!UrlUtils::isOpenable(address))
        return Opened::Failed;
    // Without a shell the address goes to the clipboard, as it does when opening fails.
    if (Shell::instance() && Shell::instance()->openUrl(address))
        return Opened::Opened;
    QGuiApplication::clipboard()->setText(address);
    return Opened::Copied;
}

void InfoPagesController::openWebsite() {
    switch (openOrCopy(websiteUrl())) {
    case Opened::Opened:
        //% "Redirecting to official website"
        toast(LoadingOverlay::Kind::Success, qtTrId("help_redirect_website"));
        break;
    case Opened::Copied:
        //% "Official website link copied to clipboard"
        toast(LoadingOverlay::Kind::Info, qtTrId("help_website_link_copied"));
        break;
    case Opened::Failed:
        //% "Cannot open official website"
        toast(LoadingOverlay::Kind::Error, qtTrId("help_cannot_open_website"));
        break;
    }
}

// The address comes from the settings on each press and takes the same path as the website's, with
// texts of its own for the three outcomes.
void InfoPagesController::openDownloadPage() {
    switch (openOrCopy(Settings::downloadUrl())) {
    case Opened::Opened:
        //% "Redirecting to download page"
        toast(LoadingOverlay::Kind::Success, qtTrId("help_redirect_download"));
        break;
    case Opened::Copied:
        //% "Download link copied to clipboard"
        toast(LoadingOverlay::Kind::Info, qtTrId("help_download_link_copied"));
        break;
    case Opened::Failed:
        //% "Cannot open download page"
        toast(LoadingOverlay::Kind::Error, qtTrId("help_cannot_open_download"));
        break;
    }
}
