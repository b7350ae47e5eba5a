#include "account/UserController.h"

#include "api/ApiClient.h"
#include "api/RequestInterceptor.h"
#include "api/Requests.h"
#include "storage/CredentialStore.h"
#include "storage/DeviceId.h"
#include "storage/Preferences.h"
#include "storage/StoredChoices.h"
#include "utils/Log.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <chrono>

using namespace std::chrono_literals;

namespace {

QString withoutToken(const LoginInfo& login) {
    Json record = login.toJson();
    record.erase("token");
    return toQ(record.dump());
}

} // namespace

UserController::UserController() {
    // The request pipeline asks us for the token at the moment each request leaves, so
    // requests made while we are still starting up already carry the stored one.
    ApiClient::instance().interceptor().setSession(
        {[this] { return m_token; },
         [this](const QString& token, const QString& message) { onForcedSignOut(token, message); }});
    m_refresh.setInterval(kRefreshSeconds * 1000);
    connect(&m_refresh, &QTimer::timeout, this, [this] { fetchUserInfo(); });
}

UserController::~UserController() {
    ApiClient::instance().interceptor().setSession({});
}

void UserController::setUserInfo(UserInfo profile) {
    m_userInfo = std::move(profile);
    emit profileChanged();
}

QCoro::Task<UserController*> UserController::init() {
    co_await loadTokenInfo();
    m_refresh.start();
    co_return this;
}

QCoro::Task<> UserController::loadTokenInfo() {
    LoginInfo stored;
    try {
        stored = co_await StoredChoices::getLoginInfo();
    } catch (const std::exception& e) {
        // A damaged record must not stop start-up: treat it as no stored login.
        qCWarning(lcSession) << "stored login unreadable, starting signed out:" << e.what();
    }
    adoptLogin(stored);
    if (m_signedIn)
        co_await fetchUserInfo();
    // An e-mail account whose token the credential store did not hand over this time: a device
    // login would replace the stored sign-in for good. The next start tries the store again.
    if (!m_signedIn && !m_login.account.isEmpty() && !m_login.is_login_uid &&
        CredentialStore::inMemoryOnly()) {
        qCWarning(lcSession) << "the credential store is unavailable; staying signed out rather than "
                                "replacing the stored e-mail sign-in";
        co_return;
    }
    loginByUUID(); // not awaited; does nothing when signed in
}

QCoro::Task<UserInfo> UserController::fetchUserInfo() {
    if (!m_signedIn) {
        setUserInfo(UserInfo{});
        co_return userInfo();
    }
    const BaseResponse response = co_await UserRequest::getUserInfo();
    if (response.code == 0) {
        try {
            setUserInfo(UserInfo::fromJson(response.data));
        } catch (const std::exception& e) {
            qCWarning(lcSession) << "profile unreadable, keeping the previous one:" << e.what();
            co_return userInfo();
        }
    } else if (response.code == 1400 && response.messageText().contains(u"no rows")) {
        // The account is gone on the server: whoever owns the account's flows starts over.
        qCInfo(lcSession) << "account no longer exists";
        m_signedIn = false;
        setUserInfo(UserInfo{});
        emit accountGone();
    } else if (response.code == 1400) {
        setUserInfo(UserInfo{});
    }
    co_return userInfo();
}

QCoro::Task<UserInfo> UserController::getUserInfo(bool forceUpdate) {
    if (!hasUserInfo() || forceUpdate)
        co_return co_await fetchUserInfo();
    co_return userInfo();
}

QCoro::Task<bool> UserController::loginByUUID() {
    if (m_signedIn)
        co_return false;
    if (m_deviceLoginRunning) {
        // Join the login under way instead of making a second account login.
        const auto made = co_await qCoro(this, &UserController::deviceLoginFinished);
        co_return made;
    }
    m_deviceLoginRunning = true;
    const bool made = co_await runDeviceLogin();
    m_deviceLoginRunning = false;
    emit deviceLoginFinished(made);
    co_return made;
}

QCoro::Task<LoginInfo> UserController::deviceLogin() {
    const QString id = co_await DeviceId::getDeviceId();
    if (id.isEmpty())
        co_return LoginInfo{};
    const Json body = {{"account", toStd(id)}, {"account_key", toStd(id)}, {"account_type", "APPLE_UID"}};
    const BaseResponse response = co_await UserRequest::login(body);
    qCDebug(lcSession).noquote() << "device login" << RequestInterceptor::loggableBody(body) << response.code
                                 << response.messageText();
    if (response.code == 0 || response.code == 1503) {
        try {
            LoginInfo login = LoginInfo::fromJson(response.data);
            login.is_login_uid = true;
            co_return login;
        } catch (const std::exception& e) {
            qCWarning(lcSession) << "device login answer unreadable:" << e.what();
        }
    }
    co_return LoginInfo{};
}

QCoro::Task<bool> UserController::runDeviceLogin() {
    const LoginInfo login = co_await deviceLogin();
    if (!login.is_login_uid)
        co_return false;
    setLogin(login); // not awaited
    co_return true;
}

QCoro::Task<> UserController::setLogin(LoginInfo login) {
    qCDebug(lcSession).noquote() << "setLogin: " + withoutToken(login);
    co_await StoredChoices::cacheLoginInfo(login);
    adoptLogin(login);
    co_await fetchUserInfo();
    emit loggedIn();
    if (m_login.is_new)
        emit newAccountSignedIn();
}

void UserController::adoptLogin(const LoginInfo& login) {
    m_login = login;
    m_token = login.token;
    m_signedIn = !m_token.isEmpty();
    Log::registerSecret(m_token);
}

QCoro::Task<> UserController::resetLogin() {
    m_signedIn = false;
    m_token.clear();
    setUserInfo(UserInfo{});
    co_await wipePreferences();
    QTimer::singleShot(200, this, [this] { loginByUUID(); });
}

QCoro::Task<> UserController::startOver() {
    co_await wipePreferences();
    co_await loginByUUID();
    co_await fetchUserInfo();
}

QCoro::Task<> UserController::wipePreferences() {
    QList<std::pair<QString, QString>> kept;
    for (const QString& key : {PrefKeys::systemProxyPointedService, PrefKeys::coreProcess})
        if (const QString value = Preferences::getData<QString>(key, {}); !value.isEmpty())
            kept.append({key, value});
    co_await Preferences::clear();
    for (const auto& [key, value] : kept)
        co_await Preferences::setDataDurably(key, value);
}

void UserController::onForcedSignOut(const QString& requestToken, const QString& message) {
    // An answer about a session we no longer hold (sent before a sign-out) changes nothing.
    if (requestToken.isEmpty() || requestToken != m_token) {
        qCDebug(lcSession) << "1507 for a session already ended, ignored";
        return;
    }
    emit signedOutByServer(message);
}
