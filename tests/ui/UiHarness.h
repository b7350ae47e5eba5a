#pragma once

#include <QList>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QString>
#include <QTranslator>
#include <QUrl>
#include <functional>
#include <memory>

class QQuickItem;

namespace testsupport {

// Loads the application's window the way start-up does, in a chosen interface language,
// and writes screenshots to build/screens/<page>-<lang>.png.
class UiHarness {
public:
    UiHarness();
    ~UiHarness();

    // Registers every service the way start-up does, against a backend that refuses
    // connections (unless ORVANE_API_BASE is set), with a recording core runner.
    static void startServices();

    QQuickWindow* loadMain();
    void setLanguage(const QString& code);
    QString language() const { return m_language; }
    QQmlApplicationEngine& engine() { return *m_engine; }

    // Lets the scene settle (animations, layout), then saves the window's pixels.
    QString screenshot(const QString& page);
    // Finds an item of the window (or its popups) by objectName.
    QObject* find(const QString& objectName) const;
    // Clicks an item in the middle.
    bool click(const QString& objectName);

private:
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::unique_ptr<QTranslator> m_catalogue;
    QQuickWindow* m_window = nullptr;
    QString m_language = QStringLiteral("en");
};

// Finds an item by objectName in the item tree under `root`: rows made by a Repeater are
// visual children only, which QObject::findChild does not see.
QQuickItem* findItem(QQuickItem* root, const QString& objectName);

// Stands in for the browser or the mail program (QDesktopServices::setUrlHandler): records
// what it was asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
    std::function<void()> onOpen;
public slots:
    void open(const QUrl& url) {
        opened << url;
        if (onOpen)
            onOpen();
    }
};

} // namespace testsupport
