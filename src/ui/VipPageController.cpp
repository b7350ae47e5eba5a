/*
 * Loads the membership offer and takes one purchase at a time from the choice of method to a
 * placed order, as coroutines on the page's object. load() runs the configuration and product
 * requests side by side; payFlow() suspends between methodDialogRequested() and the methodAnswered
 * signal, then leaves the new order in m_pendingOrder for confirmOrder(). The page may be
 * destroyed during a wait, so the coroutines that touch members afterwards hold a QPointer to it
 * and test that first.
 */
#include "VipPageController.h"

#include "account/UserController.h"
#include "api/Requests.h"
#include "catalog/ServerConfig.h"
#include "flows/AccountFlow.h"
#include "flows/PurchaseActions.h"
#include "presentation/LoadingOverlay.h"
#include "presentation/ShopTexts.h"
#include "utils/Log.h"
#include "utils/ServiceRegistry.h"

#include <QDesktopServices>
#include <QFile>
#include <QPointer>
#include <QScopeGuard>
#include <QUrl>
#include <QVariantMap>

namespace {

LoadingOverlay& overlay() {
    return LoadingOverlay::instance();
}

// The method's image, or "" when there is none for its name (the row keeps the room).
QString iconSource(const PayMethods& method) {
    // The two prefixes name the same resource for two readers: QFile takes ":/assets/...", while a
    // QML image source needs the "qrc:/assets/..." form.
    const QString path = QStringLiteral(":/assets/images/vip/") + PurchaseActions::iconName(method) + ".png";
    return QFile::exists(path) ? QStringLiteral("qrc") + path : QString();
}

} // namespace

VipPageController::VipPageController(QObject* parent) : QObject(parent) {}

QVariantList VipPageController::cards() const {
    QVariantList out;
    // mid() clamps, so two products give two cards and an empty list gives none.
    for (const Product& p : m_shown.mid(0, kMaxCards))
        out << QVariantMap{{"title", shoptexts::periodName(p)}, {"price", PurchaseActions::priceText(p)}};
    return out;
}

void VipPageController::setSelectedIndex(int index) {
    if (index < 0 || index >= std::min<int>(kMaxCards, m_shown.size()) || index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    emit selectedIndexChanged();
}

// With nothing shown the index is still 0, and 0 >= 0 gives an empty price instead of reading past
// the list.
QString VipPageController::buyPrice() const {
    if (m_selectedIndex >= m_shown.size())
        return {};
    return PurchaseActions::priceText(m_shown.at(m_selectedIndex));
}

void VipPageController::start() {
    load();
    if (Services::isRegistered<AccountFlow>())
        connect(&Services::find<AccountFlow>(), &AccountFlow::accountChanged, this, [this] { load(); });
}

QCoro::Task<> VipPageController::load() {
    loadConfig(); // beside the products, not after them
    co_await loadData();
}

QCoro::Task<> VipPageController::loadData() {
    QPointer<VipPageController> self(this);
    QList<Product> products;
    try {
        products = co_await loadProductData();
    } catch (const std::exception& e) {
        // A late or malformed answer keeps what is shown; the next sign-in tries again.
        qCWarning(lcUi) << "products not loaded:" << e.what();
        co_return;
    }
    if (!self)
        co_return;
    qCDebug(lcUi).noquote() << "productArr: " + QString::number(products.size());
    const QList<Product> offered = PurchaseActions::offeredProducts(products);
    qCDebug(lcUi).noquote() << "productList: " + QString::number(offered.size());
    m_shown = offered;
    // A fresh list starts at its first card. The index signal goes out even when the index was 0
    // already, because buyPrice notifies through it and the first product may have changed.
    m_selectedIndex = 0;
    m_selectedProduct = offered.isEmpty() ? std::nullopt : std::optional<Product>(offered.first());
    emit productsChanged();
    emit selectedIndexChanged();
}

QCoro::Task<> VipPageController::loadConfig() {
    QPointer<VipPageController> self(this);
    try {
        const bool current = co_await ServerConfig::isVersionCurrent();
        if (!self || current == m_hideOtherPayments)
            co_return;
        m_hideOtherPayments = current;
        emit hideOtherPaymentsChanged();
    } catch (const std::exception& e) {
        qCWarning(lcUi) << "server configuration not read:" << e.what();
    }
}

QCoro::Task<> VipPageController::payFlow() {
    QPointer<VipPageController> self(this);
    if (m_paying)
        co_return;
    m_paying = true;
    // Created after the m_paying check, so a second press that returns early leaves the running
    // purchase's flag alone. From here on the guard clears the flag on the later returns and on
    // exceptions.
    const auto done = qScopeGuard([self] {
        if (self)
            self->m_paying = false;
    });
    if (m_selectedIndex < m_shown.size())
        m_selectedProduct = m_shown.at(m_selectedIndex);
    if (!m_selectedProduct)
        co_return;
    // The identifier is copied now because a sign-in can reload the list during the waits below;
    // the order stays for the card that was chosen at the press.
    const QString productId = m_selectedProduct->id.value_or(QString());
    // Ends an attempt: the overlay is shared and is dismissed even when the page is gone, and the
    // products are loaded again without waiting for them.
    auto finish = [self] {
        overlay().dismiss();
        if (self)
            self->loadData();
    };

    QList<PayMethods> listed;
    overlay().showSpinner();
    try {
        listed = co_await PurchaseActions::paymentMethods();
    } catch (const std::exception& e) {
        qCWarning(lcUi) << "payment methods unreadable:" << e.what();
        finish();
        co_return;
    }
    overlay().dismiss();
    if (!self)
        co_return;
    if (listed.isEmpty()) {
        overlay().toast(LoadingOverlay::Kind::Plain, shoptexts::noMethodsText());
        finish();
        co_return;
    }

    m_methods.clear();
    for (const PayMethods& m : PurchaseActions::dialogMethods(listed))
        m_methods << QVariantMap{{"code", m.pmId}, {"label", m.name.toUpper()}, {"icon", iconSource(m)}};
    emit methodsChanged();
    // Listening before asking: the answer may come at once. A page closed meanwhile takes the
    // connection with it, and this flow simply never goes on.
    QCoro::Task<QString> answer = qCoro(this, &VipPageController::methodAnswered);
    emit methodDialogRequested();
    const QString code = co_await std::move(answer);
    if (!self)
        co_return;
    if (code.isEmpty() || code == u"0") {
        finish();
        co_return;
    }

    overlay().showSpinner();
    PurchaseActions::PlacedOrder placed;
    try {
        placed = co_await PurchaseActions::placeOrder(productId, code, &VipPageController::openPaymentPage);
    } catch (const std::exception& e) {
        qCWarning(lcUi) << "order answer unreadable:" << e.what();
        finish();
        co_return;
    }
    overlay().dismiss();
    if (!self)
        co_return;
    if (!placed.ok) {
        overlay().toast(LoadingOverlay::Kind::Plain, shoptexts::orderFailedText());
        finish();
        co_return;
    }
    // Stored before the signal, since the dialog it opens may lead to confirmOrder(), which reads
    // it.
    m_pendingOrder = placed.orderId;
    emit confirmationRequested();
    finish();
}

QCoro::Task<> VipPageController::confirmOrder() {
    QPointer<VipPageController> self(this);
    overlay().showSpinner();
    const PurchaseActions::OrderState state =
        co_await PurchaseActions::confirmOrder(m_pendingOrder, Services::find<AccountFlow>());
    overlay().dismiss();
    if (!self)
        co_return;
    overlay().toast(LoadingOverlay::Kind::Plain, shoptexts::confirmationText(state));
    // NotPaid sends no signal, so the confirmation dialog stays for another try; Paid sends true
    // and other states send false.
    if (state != PurchaseActions::OrderState::NotPaid)
        emit confirmationFinished(state == PurchaseActions::OrderState::Paid);
}

bool VipPageController::openPaymentPage(const QString& address) {
    return QDesktopServices::openUrl(QUrl(address));
}
