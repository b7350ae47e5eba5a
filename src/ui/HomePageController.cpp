#include "HomePageController.h"

#include "account/Membership.h"
#include "account/UserController.h"
#include "catalog/DelayTable.h"
#include "catalog/ServerConfig.h"
#include "connection/ConnectionController.h"
#include "connection/TrafficMeter.h"
#include "model/CountryHelper.h"
#include "presentation/AppNotificationController.h"
#include "presentation/ReviewService.h"
#include "storage/Preferences.h"
#include "storage/StoredChoices.h"
#include "utils/AppLocalizations.h"
#include "utils/Log.h"
#include "utils/ServiceRegistry.h"

#include <QCoro/QCoroTimer>
#include <chrono>

using namespace std::chrono_literals;

namespace {
TrafficMeter& stats() {
    return Services::find<TrafficMeter>();
}
AppNotificationController& notif() {
    return Services::find<AppNotificationController>();
}
} // namespace

HomePageController::HomePageController(QObject* parent) : QObject(parent) {
    m_delayTimer.setInterval(kDelayTestSeconds * 1000);
    connect(&m_delayTimer, &QTimer::timeout, this, [] {
        if (Services::isRegistered<DelayTable>())
            Services::find<DelayTable>().measure();
    });
    // the strip names the region in the interface language
    connect(&LanguageChanges::instance(), &LanguageChanges::changed, this, &HomePageController::refreshStrip);
    refreshStrip();
}

HomePageController::~HomePageController() {
    m_mounted = false;
}

// The page is built before the meter is registered; it shows nothing moving until then.
QString HomePageController::upSpeed() const {
    return Services::isRegistered<TrafficMeter>() ? stats().uploadSpeed() : TrafficMeter::kZeroSpeed;
}
QString HomePageController::downSpeed() const {
    return Services::isRegistered<TrafficMeter>() ? stats().downloadSpeed() : TrafficMeter::kZeroSpeed;
}

void HomePageController::start() {
    if (m_mounted)
        return;
    m_mounted = true;
    // Listeners first: the membership check may raise its notice before it ever waits.
    initListener();
    initDaemon(); // not awaited
    connect(&stats(), &TrafficMeter::speedChanged, this, &HomePageController::speedChanged);
    // a node chosen elsewhere (the terminal) shows on the strip at once
    connect(&Services::find<ConnectionController>(), &ConnectionController::selectionChanged, this,
            &HomePageController::refreshStrip);
    stats().start(Services::find<ConnectionController>());
}

QString HomePageController::getTitle(const QString& first, const QString& second, const QString& language) {
    if (first.contains(u"自动连接") || first.toLower().contains(u"auto"))
        //% "Auto Connect"
        return qtTrId("node_auto_connect_title");
    const QString code = second.section(u'-', 0, 0);
    if (!code.isEmpty())
        return CountryHelper::getCountryName(code, language.isEmpty() ? QStringLiteral("en") : language);
    return first.section(u'-', 0, 0);
}

QString HomePageController::iconFor(const QString& second) {
    if (second.contains(u"ALL"))
        return QStringLiteral("ALL");
    return second.contains(u"auto") ? second.section(u'-', 0, 0) : QStringLiteral("CN");
}

void HomePageController::refreshStrip() {
    const QStringList parts = StoredChoices::getCurrentProxyShowName().split(u',');
    const QString first = parts.size() >= 2 ? parts[0] : QString();
    const QString second = parts.size() >= 2 ? parts[1] : QString();
    m_stripTitle = getTitle(first, second, AppLocalizations::currentLanguage());
    m_stripIcon = iconFor(second);
    emit stripChanged();
}

QCoro::Task<> HomePageController::initDaemon() {
    // The server's configuration may ask for the update prompt and an announcement.
    [](QPointer<HomePageController> self) -> QCoro::Task<> {
        try {
            const ServerConfig::Reading reading = co_await ServerConfig::read();
            if (!self)
                co_return;
            notif().raiseFromServer(reading);
            self->refreshStrip();
        } catch (const std::exception& e) {
            qCWarning(lcUi) << "server configuration unreadable:" << e.what();
        }
    }(this);
    m_delayTimer.start();
    if (co_await checkUserVip()) {
        // A member may be asked to rate the app, a moment after the page has settled.
        // The service lives in the request's own frame: the request outlives this call.
        QTimer::singleShot(kReviewDelayMs, this, []() -> QCoro::Task<> {
            ReviewService review;
            co_await review.checkAndRequestReview();
        });
    }
}

QCoro::Task<bool> HomePageController::checkUserVip() {
    try {
        const UserInfo profile = co_await Services::find<UserController>().getUserInfo();
        if (!profile.isLoaded()) {
            // Usual at start: the device sign-in that brings the profile is still under way.
            qCInfo(lcUi) << "membership not checked: no profile yet";
            co_return false;
        }
        // A running connection has been ended by the membership guard already.
        if (!isMember(profile)) {
            notif().setShowVipExpired(true);
            co_return false;
        }
        co_return true;
    } catch (const std::exception& e) {
        qCCritical(lcUi) << "membership check failed:" << e.what();
        co_return false;
    }
}

void HomePageController::initListener() {
    using N = AppNotificationController;
    AppNotificationController& n = notif();
    // A flag request opens its dialog and is reset; a message request shows its (non-blank) text.
    auto onFlag = [this, &n](void (N::*changed)(), bool (N::*value)() const, void (N::*reset)(bool),
                             std::function<void()> open) {
        connect(&n, changed, this, [this, &n, value, reset, open] {
            if (!(n.*value)() || !m_mounted)
                return;
            open();
            (n.*reset)(false);
        });
    };
    auto onMessage = [this, &n](void (N::*changed)(), QString (N::*value)() const,
                                void (N::*reset)(const QString&), std::function<void(const QString&)> open) {
        connect(&n, changed, this, [this, &n, value, reset, open] {
            const QString text = (n.*value)();
            if (text.trimmed().isEmpty() || !m_mounted)
                return;
            open(text);
            (n.*reset)(QString());
        });
    };
    onFlag(&N::hasNewVersionChanged, &N::hasNewVersion, &N::setHasNewVersion,
           [this] { emit updatePromptRequested(); });
    onMessage(&N::forceOfflineMessageChanged, &N::forceOfflineMessage, &N::setForceOfflineMessage,
              [this](const QString& text) { showForceOfflineDialog(text); });
    onFlag(&N::showOpenVipChanged, &N::showOpenVip, &N::setShowOpenVip, [this] { showOpenVipDialog(); });
    onFlag(&N::showTrialChanged, &N::showTrial, &N::setShowTrial, [this] { showTrialNotificationDialog(); });
    onFlag(&N::showVipExpiredChanged, &N::showVipExpired, &N::setShowVipExpired,
           [this] { showVipExpiredDialog(); });
    onFlag(&N::showWelcomeChanged, &N::showWelcome, &N::setShowWelcome,
           [this] { checkAndShowWelcomeDialog(); });
    onMessage(&N::maintenanceMessageChanged, &N::maintenanceMessage, &N::setMaintenanceMessage,
              [this](const QString& text) { showMaintenanceDialog(text); });
}

void HomePageController::firstFrame() {
    AppNotificationController& n = notif();
    if (n.showWelcome() && m_mounted) {
        checkAndShowWelcomeDialog();
        n.setShowWelcome(false);
    }
    if (!n.maintenanceMessage().isEmpty() && m_mounted) {
        showMaintenanceDialog(n.maintenanceMessage());
        n.setMaintenanceMessage(QString());
    }
    // The first sign-in of a new device account happens during start-up, often before the
    // page listens: its trial notice waits here instead of being lost.
    if (n.showTrial() && m_mounted) {
        showTrialNotificationDialog();
        n.setShowTrial(false);
    }
}

int HomePageController::open(Notice kind, const QString& message) {
    const int id = ++m_lastNoticeId;
    emit noticeRequested(kind, message, id);
    return id;
}

int HomePageController::openGuarded(Notice kind, const QString& message) {
    // One guarded notice at a time; a request meanwhile is dropped, not queued.
    if (m_guardHolder != 0)
        return 0;
    const int id = ++m_lastNoticeId;
    m_guardHolder = id;
    emit dialogShowingChanged();
    emit noticeRequested(kind, message, id);
    return id;
}

void HomePageController::releaseGuard(int noticeId) {
    if (noticeId == 0 || noticeId != m_guardHolder)
        return;
    m_guardHolder = 0;
    emit dialogShowingChanged();
}

void HomePageController::showMaintenanceDialog(const QString& message) {
    if (openGuarded(Notice::Announcement, message))
        ServerConfig::rememberAnnouncementShown(message);
}
void HomePageController::showVipExpiredDialog() {
    openGuarded(Notice::MembershipExpired, QString());
}
void HomePageController::showOpenVipDialog() {
    openGuarded(Notice::MembershipGranted, QString());
}

void HomePageController::showTrialNotificationDialog() {
    // The trial notice lets others open over it after a while, even while it stays open.
    if (const int id = openGuarded(Notice::TrialActivated, QString()))
        QTimer::singleShot(m_trialGuardTime, this, [this, id] { releaseGuard(id); });
}

void HomePageController::showForceOfflineDialog(const QString& message) {
    open(Notice::AccountOffline, message);
}

QCoro::Task<> HomePageController::checkAndShowWelcomeDialog() {
    if (Preferences::getData<bool>(PrefKeys::welcomeDialogShown, false) || !m_mounted)
        co_return;
    QPointer<HomePageController> self(this);
    co_await QCoro::sleepFor(1s);
    if (self && self->m_mounted)
        self->open(Notice::Welcome, QString());
}

void HomePageController::welcomeSeen() {
    Preferences::setData(PrefKeys::welcomeDialogShown, true); // not awaited
}

void HomePageController::dialogClosed(int noticeId) {
    releaseGuard(noticeId);
}
