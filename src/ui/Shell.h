#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QKeyEvent;
class QQmlApplicationEngine;
class QQmlComponent;
class QQmlEngine;
class QQuickWindow;

// What the window's QML asks of the application: the overlay, the first-launch consent,
// opening addresses, and whether decoration animations should run.
class Shell : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool animationsRunning READ animationsRunning NOTIFY animationsRunningChanged)
    Q_PROPERTY(bool rootWanted READ rootWanted NOTIFY rootWantedChanged)
    Q_PROPERTY(bool rootBuilt READ rootBuilt NOTIFY rootBuiltChanged)
    Q_PROPERTY(bool rootReady READ rootReady NOTIFY rootReadyChanged)
    Q_PROPERTY(QUrl rootSource READ rootSource CONSTANT)
    Q_PROPERTY(int topInset READ topInset CONSTANT)
    Q_PROPERTY(int toastMs READ toastMs CONSTANT)
    Q_PROPERTY(int overlayRadius READ overlayRadius CONSTANT)
    Q_PROPERTY(int indicatorSize READ indicatorSize CONSTANT)
    Q_PROPERTY(QString appName READ appName CONSTANT)

public:
    explicit Shell(QObject* parent); // no default: QML makes its instance through create()
    static Shell* instance();
    // QML's instance: the one made with the window for this engine, when there is one.
    static Shell* create(QQmlEngine* engine, QJSEngine*);

    // Makes the window (Main.qml) in `engine`, with this engine's Shell. The window imports Qt
    // Quick alone: it waits for nothing of the application's own module (its types, pages,
    // singletons), which comes with the root. Null when the window could not be made.
    static QQuickWindow* loadWindow(QQmlApplicationEngine& engine);
    // Starts loading the application root's types (its files, the application's module, Qt
    // Quick Controls) on the QML loader's thread, while this thread draws the window's first
    // frame and starts the services: building the root then only makes its objects.
    void preloadRoot();
    // The application root's file: what the window's Loader builds and preloadRoot() loads.
    static QUrl rootSource();

    // The window whose exposure drives the animations, whose presses outside a text field take
    // the focus away from it, and whose Return and Enter keys press the focused button.
    void setWindow(QQuickWindow* window);

    bool animationsRunning() const { return m_animationsRunning; }
    // The application root is built, covered, as soon as the services its pages use exist
    // (start-up builds it, a slice at a time, while the rest of the services start)...
    bool rootWanted() const { return m_rootWanted; }
    void buildRoot();
    // ...the window says when it has been built (or has failed to be)...
    bool rootBuilt() const { return m_rootBuilt; }
    Q_INVOKABLE void markRootBuilt();
    // ...and it is uncovered once start-up is complete (asked for then, if it was not yet).
    bool rootReady() const { return m_rootReady; }
    void setRootReady();
    int topInset() const { return 46; }
    int toastMs() const;
    int overlayRadius() const;
    int indicatorSize() const;
    QString appName() const { return QStringLiteral("Orvane"); }

    // True until the user has accepted the first-launch consent.
    Q_INVOKABLE bool consentNeeded() const;
    // Stores the acceptance before the dialog closes, then asks for the welcome notice: a first
    // launch has just been agreed to.
    Q_INVOKABLE void acceptConsent();
    // Closes the application; the process ends with -1.
    Q_INVOKABLE void declineConsent();

    Q_INVOKABLE QString legalUrl(int document) const;
    // Opens web addresses only; anything else is refused and logged. True when handed over.
    Q_INVOKABLE bool openUrl(const QString& address) const;
    Q_INVOKABLE QString updateUrl() const;
    Q_INVOKABLE QString downloadUrl() const;

    Q_INVOKABLE void showHasNewVersion() { emit updatePromptRequested(); }

    // A page has closed: once the window is at rest again, what it held goes back to the system
    // (its script objects are collected; unused compiled pages, fonts and freed heap released).
    Q_INVOKABLE void pageClosed();

signals:
    void animationsRunningChanged();
    void rootWantedChanged();
    void rootBuiltChanged();
    void rootReadyChanged();
    void toastRequested(int kind, const QString& text);
    void spinnerRequested(const QString& text);
    void dismissRequested();
    void updatePromptRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateAnimations();
    enum class After { RootBuilt, PageClosed };
    void releaseMemory(After after);
    void releaseTextFocus(QPointF scenePosition);
    bool pressFocusedButton(QKeyEvent* key);

    QPointer<QQuickWindow> m_window;
    bool m_animationsRunning = false;
    bool m_rootWanted = false;
    QElapsedTimer m_rootBuilding;
    bool m_rootBuilt = false;
    bool m_rootReady = false;
    QTimer* m_releaseMemory = nullptr;
    QQmlComponent* m_rootTypes = nullptr; // held until the root is built
};
