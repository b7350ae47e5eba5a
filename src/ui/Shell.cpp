#include "Shell.h"

#include "service/AppNotificationController.h"
#include "service/LoadingOverlay.h"
#include "service/ServiceRegistry.h"
#include "storage/Preferences.h"
#include "storage/StoredChoices.h"
#include "utils/Log.h"
#include "utils/Settings.h"
#include "utils/UrlUtils.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QQuickWindow>
#include <QUrl>
#include <utility>

namespace {
Shell* current = nullptr;
}

Shell::Shell(QObject* parent) : QObject(parent) {
    current = this;
    LoadingOverlay& overlay = LoadingOverlay::instance();
    connect(&overlay, &LoadingOverlay::toastRequested, this,
            [this](LoadingOverlay::Kind kind, const QString& text) { emit toastRequested(int(kind), text); });
    connect(&overlay, &LoadingOverlay::spinnerRequested, this, &Shell::spinnerRequested);
    connect(&overlay, &LoadingOverlay::dismissRequested, this, &Shell::dismissRequested);
}

Shell* Shell::instance() {
    return current;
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
    updateAnimations();
}

void Shell::setRootReady() {
    if (std::exchange(m_rootReady, true))
        return;
    emit rootReadyChanged();
}

void Shell::updateAnimations() {
    // Decorations cost CPU every frame; nobody sees them while the window is hidden or minimised.
    const bool running = m_window && m_window->isVisible() && m_window->visibility() != QWindow::Minimized &&
                         m_window->visibility() != QWindow::Hidden;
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
    QCoro::waitFor(Preferences::setData(PrefKeys::userConsentAccepted, 1));
    if (Services::isRegistered<AppNotificationController>())
        Services::find<AppNotificationController>().setShowWelcome(true);
}

void Shell::declineConsent() {
    qCInfo(lcUi) << "consent declined, closing";
    if (m_window)
        m_window->close();
    // The event loop returns -1 and the program ends through its normal shutdown.
    QCoreApplication::exit(-1);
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
