#pragma once

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>

class QMenu;
class QTranslator;
class QWindow;

// The menu-bar icon and its four actions. It works while the window is hidden.
class AppTray : public QObject {
    Q_OBJECT
public:
    struct Item {
        QString key;
        QString label;
    };

    explicit AppTray(QWindow* window);
    ~AppTray() override;

    // Remembers the start-up catalogue (for the copy toast), sets icon and tool tip and
    // builds the menu. Never fails outwards.
    QCoro::Task<> initSystemTray(std::shared_ptr<QTranslator> catalogue);
    // Rebuilds the four items in the given catalogue's language (Chinese without one).
    QCoro::Task<> updateTrayMenu(const QTranslator* catalogue);

    static QList<Item> menuItems(const QTranslator* catalogue);
    static QString terminalProxySettings();
    QList<Item> currentItems() const { return m_items; }

    // AppTrayListener: a menu item by key; unknown keys do nothing.
    void onTrayMenuItemClick(const QString& key);

    void showApp();
    void hideApp();
    void copyTerminalProxySettings();
    // Stops the core (and so clears the system proxy) before the window closes.
    QCoro::Task<> exitApp();

    // What ends the application after exit (tests keep their event loop).
    void setQuit(std::function<void()> quit) { m_quit = std::move(quit); }

    // A click on the icon. Where the platform opens the icon's menu itself (macOS: on any
    // click; elsewhere: on the context click) nothing more happens; otherwise the menu is popped
    // under the icon, or at the cursor when the tray host reports no icon geometry.
    void onActivated(QSystemTrayIcon::ActivationReason reason, QRect iconGeometry, QPoint cursor);
    static bool platformOpensMenu(QSystemTrayIcon::ActivationReason reason, bool macOS);
    // How the menu is popped and which platform this is (tests stand in for both).
    void setMenuPopup(std::function<void(QPoint)> popup) { m_popup = std::move(popup); }
    void setMacOS(bool macOS) { m_macOS = macOS; }

signals:
    void exited();

private:
    QWindow* m_window;
    std::shared_ptr<QTranslator> m_catalogue;
    std::unique_ptr<QSystemTrayIcon> m_icon;
    std::unique_ptr<QMenu> m_menu;
    QList<Item> m_items;
    std::function<void()> m_quit = [] { QCoreApplication::quit(); };
    std::function<void(QPoint)> m_popup;
#ifdef Q_OS_MACOS
    bool m_macOS = true;
#else
    bool m_macOS = false;
#endif
};
