/*
 * Keeps the tray icon and its menu, and carries out what the menu offers. Set-up builds the menu
 * first, then follows language changes, and creates the icon only where the desktop has a tray.
 * Each menu entry carries a key, and a click travels by that key to the action, so labels can
 * change freely. Leaving through the menu waits for the connection to be stopped before the window
 * closes and the program quits.
 */
#include "Tray.h"

#include "Startup.h"
#include "presentation/LanguageChoice.h"
#include "presentation/LoadingOverlay.h"
#include "utils/AppLocalizations.h"
#include "utils/Log.h"
#include "utils/ServiceRegistry.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWindow>

AppTray::AppTray(QWindow* window) : m_window(window) {}
AppTray::~AppTray() = default;

// The keys must match those in onTrayMenuItemClick, where an unknown key does nothing. The Chinese
// texts given to the lookup are its fallbacks, and the copy entry has one fixed label in every
// language.
QList<AppTray::Item> AppTray::menuItems(const QTranslator* catalogue) {
    return {
        {QStringLiteral("show_app"), AppLocalizations::text(catalogue, "tray_show", QStringLiteral("显示"))},
        {QStringLiteral("hide_app"), AppLocalizations::text(catalogue, "tray_hide", QStringLiteral("隐藏"))},
        {QStringLiteral("copy_terminal_proxy"), QStringLiteral("复制终端代理设置")},
        {QStringLiteral("exit_app"), AppLocalizations::text(catalogue, "tray_exit", QStringLiteral("退出"))},
    };
}

QString AppTray::terminalProxySettings() {
    // Both spellings are set because command-line tools differ in whether they read the lower-case
    // or the upper-case names.
    return QStringList{
        QStringLiteral("export http_proxy=http://127.0.0.1:17890"),
        QStringLiteral("export https_proxy=http://127.0.0.1:17890"),
        QStringLiteral("export all_proxy=socks5://127.0.0.1:17890"),
        QStringLiteral("export HTTP_PROXY=http://127.0.0.1:17890"),
        QStringLiteral("export HTTPS_PROXY=http://127.0.0.1:17890"),
        QStringLiteral("export ALL_PROXY=socks5://127.0.0.1:17890"),
    }
        .join(u'\n');
}

QCoro::Task<> AppTray::initSystemTray(std::shared_ptr<QTranslator> catalogue) {
    // Kept as a member because the copy toast looks up its text long after set-up has ended.
    m_catalogue = std::move(catalogue);
    try {
        m_menu = std::make_unique<QMenu>();
        co_await updateTrayMenu(m_catalogue.get());
        // A language chosen on the language page (or the terminal) relabels the menu; the copy
        // toast keeps the start-up catalogue.
        connect(&Services::shared<LanguageChoice>(), &LanguageChoice::chosen, this,
                [this](const QString& code) {
                    // A catalogue that fails to load is caught here, inside the slot, and the menu
                    // keeps its earlier labels.
                    try {
                        const std::unique_ptr<QTranslator> chosen =
                            AppLocalizations::lookupAppLocalizations(code);
                        updateTrayMenu(chosen.get()); // done before it returns: it never waits
                    } catch (const std::exception& e) {
                        qCWarning(lcUi) << "tray not relabelled:" << e.what();
                    }
                });
        if (!QSystemTrayIcon::isSystemTrayAvailable()) {
            // Headless sessions and some desktops have no tray host; the window still works.
            qCInfo(lcUi) << "no system tray on this desktop; running without a tray icon";
            co_return;
        }
        m_icon = std::make_unique<QSystemTrayIcon>(QIcon(QStringLiteral(":/assets/images/log.png")));
        m_icon->setToolTip(QStringLiteral("Orvane"));
        // The icon only refers to the menu, which m_menu goes on owning. Later relabelling refills
        // this same QMenu, so the icon need not be told.
        m_icon->setContextMenu(m_menu.get());
        // Either button opens the menu without raising the window.
        connect(m_icon.get(), &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    onActivated(reason, m_icon->geometry(), QCursor::pos());
                });
        m_icon->show();
        qCInfo(lcUi) << "system tray ready";
    } catch (const std::exception& e) {
        qCWarning(lcUi).noquote() << "the tray could not be set up: " << e.what();
    }
}

QCoro::Task<> AppTray::updateTrayMenu(const QTranslator* catalogue) {
    // The item list is renewed even when there is no menu to fill.
    m_items = menuItems(catalogue);
    if (!m_menu)
        co_return;
    // Clearing also deletes the old actions and their connections, so a relabelled entry still
    // acts once per click.
    m_menu->clear();
    for (const Item& item : std::as_const(m_items)) {
        QAction* action = m_menu->addAction(item.label);
        // The key is copied into the lambda, since the next relabelling replaces the items that
        // the loop refers to.
        connect(action, &QAction::triggered, this, [this, key = item.key] { onTrayMenuItemClick(key); });
    }
}

void AppTray::onTrayMenuItemClick(const QString& key) {
    if (key == u"show_app")
        showApp();
    else if (key == u"hide_app")
        hideApp();
    else if (key == u"copy_terminal_proxy")
        copyTerminalProxySettings();
    else if (key == u"exit_app")
        exitApp();
}

// True when the platform shows the context menu by itself: for every kind of click on macOS,
// elsewhere only for the context click. Opening it here as well would show it twice.
bool AppTray::platformOpensMenu(QSystemTrayIcon::ActivationReason reason, bool macOS) {
    return macOS || reason == QSystemTrayIcon::Context;
}

// Off macOS, a plain click goes on to open the menu, a context click stops at platformOpensMenu,
// and a double or middle click stops at the first check.
void AppTray::onActivated(QSystemTrayIcon::ActivationReason reason, QRect iconGeometry, QPoint cursor) {
    if (reason != QSystemTrayIcon::Trigger && reason != QSystemTrayIcon::Context)
        return;
    if (platformOpensMenu(reason, m_macOS))
        return;
    // Some desktops report no icon geometry, and the pointer's position stands in. An icon at
    // (100, 0) of 24 × 24 opens the menu at (100, 23), QRect's last row being inside it.
    const QPoint at = iconGeometry.isEmpty() ? cursor : iconGeometry.bottomLeft();
    // A set m_popup takes the place of the real menu.
    if (m_popup)
        m_popup(at);
    else if (m_menu)
        m_menu->popup(at);
}

void AppTray::showApp() {
    if (!m_window)
        return;
    m_window->show();
    // Showing a minimised window can leave it minimised, so it is restored explicitly.
    if (m_window->visibility() == QWindow::Minimized)
        m_window->showNormal();
    // Raised and made the active window, so that the first click goes to the content.
    m_window->raise();
    m_window->requestActivate();
}

void AppTray::hideApp() {
    if (m_window)
        m_window->hide();
}

void AppTray::copyTerminalProxySettings() {
    const QString text = terminalProxySettings();
    QGuiApplication::clipboard()->setText(text);
    qCInfo(lcUi).noquote() << "terminal proxy settings copied:\n" + text;
    LoadingOverlay::instance().toast(
        LoadingOverlay::Kind::Success,
        AppLocalizations::text(m_catalogue.get(), "header_copied", QStringLiteral("复制成功")));
}

QCoro::Task<> AppTray::exitApp() {
    // Must come first: once m_quit has run, nothing here would be left to end the core and clear
    // the system proxy. The wait has a time limit, so a connection that hangs delays the exit but
    // does not prevent it.
    co_await stopConnectionBeforeQuit();
    if (m_window)
        m_window->close();
    emit exited();
    m_quit();
}
