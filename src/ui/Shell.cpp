#include "Shell.h"

#include "Colors.h"
#include "platform/FreeMemory.h"
#include "presentation/AppNotificationController.h"
#include "presentation/LoadingOverlay.h"
#include "storage/Preferences.h"
#include "storage/StoredChoices.h"
#include "utils/AppLocalizations.h"
#include "utils/Log.h"
#include "utils/ServiceRegistry.h"
#include "utils/Settings.h"
#include "utils/UrlUtils.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTouchEvent>
#include <QUrl>
#include <utility>

namespace {
QPointer<Shell> current;
}

Shell::Shell(QObject* parent) : QObject(parent) {
    current = this;
    LoadingOverlay& overlay = LoadingOverlay::instance();
    connect(&overlay, &LoadingOverlay::toastRequested, this,
            [this](LoadingOverlay::Kind kind, const QString& text) { emit toastRequested(int(kind), text); });
    connect(&overlay, &LoadingOverlay::spinnerRequested, this, &Shell::spinnerRequested);
    connect(&overlay, &LoadingOverlay::dismissRequested, this, &Shell::dismissRequested);
    // Every catalogue text of the window follows a change of the interface language at once.
    connect(&LanguageChanges::instance(), &LanguageChanges::changed, this, [this] {
        if (QQmlEngine* engine = m_window ? qmlEngine(m_window) : nullptr)
            engine->retranslate();
    });
}

Shell* Shell::instance() {
    return current;
}

Shell* Shell::create(QQmlEngine* engine, QJSEngine*) {
    if (current && current->parent() == engine)
        return current; // the engine's child: it goes with the engine
    return new Shell(nullptr);
}

QQuickWindow* Shell::loadWindow(QQmlApplicationEngine& engine) {
    auto* shell = new Shell(&engine);
    QJSEngine::setObjectOwnership(shell, QJSEngine::CppOwnership);
    auto* colors = new Colors(&engine);
    engine.setInitialProperties({{QStringLiteral("shell"), QVariant::fromValue<QObject*>(shell)},
                                 {QStringLiteral("colors"), QVariant::fromValue<QObject*>(colors)}});
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Orvane/qml/Main.qml")));
    return engine.rootObjects().isEmpty() ? nullptr
                                          : qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
}

void Shell::preloadRoot() {
    QQmlEngine* engine = m_window ? qmlEngine(m_window) : nullptr;
    if (!engine || m_rootTypes || m_rootBuilt)
        return;
    // The window's Loader asks for the same file later: the engine's type loader hands it what
    // was loaded here, or what is still loading.
    m_rootTypes = new QQmlComponent(engine, rootSource(), QQmlComponent::Asynchronous, this);
}

QUrl Shell::rootSource() {
    return QUrl(QStringLiteral("qrc:/qt/qml/Orvane/qml/AppRoot.qml"));
}

int Shell::toastMs() const {
    return LoadingOverlay::instance().settings().displayMs;
}
int Shell::overlayRadius() const {
    return LoadingOverlay::instance().settings().radius;
}
int Shell::indicatorSize() const {
    return LoadingOverlay::instance().settings().indicatorSize;
}

void Shell::setWindow(QQuickWindow* window) {
    m_window = window;
    connect(window, &QWindow::visibilityChanged, this, &Shell::updateAnimations);
    connect(window, &QWindow::visibleChanged, this, &Shell::updateAnimations);
    // Cmd-H on macOS hides the whole application without hiding the window.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &Shell::updateAnimations);
    // On the application: presses reach the window's own filters only after Qt Quick has dealt
    // with them.
    qApp->installEventFilter(this);
    updateAnimations();
}

bool Shell::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window && m_window) {
        switch (event->type()) {
        case QEvent::Expose: // covered by other windows, or shown again
            QMetaObject::invokeMethod(this, &Shell::updateAnimations, Qt::QueuedConnection);
            break;
        case QEvent::MouseButtonPress:
            releaseTextFocus(static_cast<QMouseEvent*>(event)->scenePosition());
            break;
        case QEvent::TouchBegin:
            if (const auto* touch = static_cast<QTouchEvent*>(event); !touch->points().isEmpty())
                releaseTextFocus(touch->points().constFirst().scenePosition());
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (pressFocusedButton(static_cast<QKeyEvent*>(event)))
                return true;
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void Shell::releaseTextFocus(QPointF scenePosition) {
    // A press anywhere but on the text field being typed into ends the typing (the field gives
    // up the keyboard focus), whatever item takes the press itself.
    QQuickItem* focused = m_window->activeFocusItem();
    if (!focused || !(focused->inherits("QQuickTextInput") || focused->inherits("QQuickTextEdit")))
        return;
    if (focused->contains(focused->mapFromScene(scenePosition)))
        return;
    focused->setFocus(false, Qt::MouseFocusReason);
}

bool Shell::pressFocusedButton(QKeyEvent* key) {
    // Return and Enter press the button that has the keyboard focus, as Space does; Qt's
    // buttons answer Space only.
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    QQuickItem* focused = m_window->activeFocusItem();
    if (!focused || !focused->inherits("QQuickAbstractButton") || !focused->isEnabled())
        return false;
    if (key->isAutoRepeat()) // held down: one press
        return true;
    QKeyEvent space(key->type(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(focused, &space);
    return true;
}

void Shell::buildRoot() {
    if (std::exchange(m_rootWanted, true))
        return;
    m_rootBuilding.start();
    emit rootWantedChanged();
}

void Shell::markRootBuilt() {
    if (std::exchange(m_rootBuilt, true))
        return;
    qCInfo(lcUi) << "application root built in" << m_rootBuilding.elapsed() << "ms";
    delete std::exchange(m_rootTypes, nullptr);
    emit rootBuiltChanged();
    // What building it needed only for a moment goes back while the window waits. Its fonts stay:
    // the home page is about to draw with them.
    releaseMemory(After::RootBuilt);
}

void Shell::pageClosed() {
    if (!m_releaseMemory) {
        m_releaseMemory = new QTimer(this);
        m_releaseMemory->setSingleShot(true);
        m_releaseMemory->setInterval(500);
        connect(m_releaseMemory, &QTimer::timeout, this, [this] { releaseMemory(After::PageClosed); });
    }
    m_releaseMemory->start(); // several pages closed in a row release once
}

void Shell::releaseMemory(After after) {
    if (QQmlEngine* engine = m_window ? qmlEngine(m_window) : nullptr) {
        engine->collectGarbage();
        engine->trimComponentCache();
    }
    if (after == After::PageClosed) {
        // The collection hands the closed page's objects to deleteLater(): they go now, so that
        // what they held is free before it is given back. (Only here, from a timer of its own:
        // nothing that asked for its deletion is still running.)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Qt keeps every font it has drawn with for the life of the process. A page's Chinese
        // labels open the system's CJK faces (megabytes of tables and mapped file) in every
        // language; once the page is gone nothing else needs them. Dropping the cache lets go of
        // every face no text still shown uses; shown texts keep theirs.
        QFont::cleanup();
    }
    returnFreeMemoryToSystem();
}

void Shell::setRootReady() {
    buildRoot();
    if (std::exchange(m_rootReady, true))
        return;
    emit rootReadyChanged();
}

void Shell::updateAnimations() {
    // Decorations cost CPU every frame; nobody sees them while the window is hidden or minimised.
    const bool running = m_window && m_window->isVisible() && m_window->isExposed() &&
                         m_window->visibility() != QWindow::Minimized &&
                         m_window->visibility() != QWindow::Hidden &&
                         QGuiApplication::applicationState() != Qt::ApplicationHidden;
    if (running == m_animationsRunning)
        return;
    m_animationsRunning = running;
    emit animationsRunningChanged();
}

bool Shell::consentNeeded() const {
    return Preferences::getData<int>(PrefKeys::userConsentAccepted, 0) != 1;
}

void Shell::acceptConsent() {
    // Written through before the dialog closes, so a crash right after does not ask again.
    QCoro::waitFor(Preferences::setDataDurably(PrefKeys::userConsentAccepted, 1));
    if (Services::isRegistered<AppNotificationController>())
        Services::find<AppNotificationController>().setShowWelcome(true);
}

void Shell::declineConsent() {
    qCInfo(lcUi) << "consent declined, closing";
    // The event loop returns -1 and the program ends through its normal shutdown. The window is
    // hidden, not closed: closing the last window may quit the loop with 0 on its own.
    QCoreApplication::exit(-1);
    if (m_window)
        m_window->hide();
}

QString Shell::legalUrl(int document) const {
    // The language the user chose (stored) picks the pages; English until one is chosen.
    return UrlUtils::legalUrl(document, Preferences::getData<QString>(PrefKeys::lan, QString()));
}

QString Shell::updateUrl() const {
    return Settings::updateUrl();
}

QString Shell::downloadUrl() const {
    return Settings::downloadUrl();
}

bool Shell::openUrl(const QString& address) const {
    if (!UrlUtils::isOpenable(address)) {
        qCWarning(lcUi).noquote() << "refused to open an address that is not a web page:" << address;
        return false;
    }
    return QDesktopServices::openUrl(QUrl(address));
}
