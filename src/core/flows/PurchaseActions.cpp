/*
 * Carries a purchase from the product list to the confirmed order, without keeping state between
 * calls. The method code decides both the creation call and the "pay_type" sent, so pathFor() is
 * the single place that sorts codes. placeOrder() returns the order id that the caller later hands
 * to confirmOrder(), which on payment passes control to AccountFlow to refresh the profile.
 * Refusals by the server come back as result values, while malformed payment lists and creation
 * answers throw.
 */
#include "flows/PurchaseActions.h"

#include "api/Requests.h"
#include "flows/AccountFlow.h"
#include "utils/Log.h"
#include "utils/UrlUtils.h"

#include <algorithm>
#include <cstdlib>

namespace {

const QString kApplePay = QStringLiteral("apple_pay");

} // namespace

PurchaseActions::OrderPath PurchaseActions::pathFor(const QString& methodCode) {
    if (methodCode == u"alipay_cn")
        return OrderPath::WebAlipay;
    if (methodCode == u"OWECHATPAY" || methodCode == u"OALIPAY")
        return OrderPath::Standard;
    // Every code not named above lands here, "apple_pay" and unknown codes included, so a new
    // method needs a line above only if it takes another path.
    return OrderPath::Passion;
}

QString PurchaseActions::payTypeFor(const QString& methodCode) {
    // For example, "alipay_cn" goes out as "ALIPAYPC", while "OALIPAY" goes out unchanged.
    return pathFor(methodCode) == OrderPath::WebAlipay ? QStringLiteral("ALIPAYPC") : methodCode;
}

QList<Product> PurchaseActions::offeredProducts(const QList<Product>& products) {
    QList<Product> offered;
    for (const Product& p : products) {
        if (p.androidShow == QStringLiteral("2"))
            offered << p;
    }
    return offered;
}

QString PurchaseActions::priceText(const Product& product) {
    // Products are expected to carry a price; one without shows as free rather than blank.
    const int hundredths = product.price.value_or(0);
    // The sign is taken separately because whole-number division loses it for small amounts: -50
    // gives whole 0 and cents 50, shown as "-0.50". Likewise 2990 gives "29.90" and 5 gives
    // "0.05", the cents being padded to two digits.
    const QString sign = hundredths < 0 ? QStringLiteral("-") : QString();
    const int whole = std::abs(hundredths) / 100;
    const int cents = std::abs(hundredths) % 100;
    return sign + QString::number(whole) + u'.' + QStringLiteral("%1").arg(cents, 2, 10, QChar(u'0'));
}

QList<PayMethods> PurchaseActions::dialogMethods(QList<PayMethods> methods) {
    // The match is on pmId, so a listed "apple_pay" keeps the server's own entry and position.
    const bool listed =
        std::any_of(methods.begin(), methods.end(), [](const PayMethods& m) { return m.pmId == kApplePay; });
    if (!listed)
        methods.prepend(PayMethods{kApplePay, kApplePay, kApplePay});
    return methods;
}

QString PurchaseActions::iconName(const PayMethods& method) {
    // Only these two names differ from their image's name; any other name must match an image as
    // it stands.
    if (method.name == u"OALIPAY")
        return QStringLiteral("alipay_cn");
    if (method.name == u"OWECHATPAY")
        return QStringLiteral("wechat_pay");
    return method.name;
}

QCoro::Task<QList<PayMethods>> PurchaseActions::paymentMethods() {
    const BaseResponse response = co_await OrderRequest::getPayType();
    const QList<PayMethods> methods =
        response.code == 0 ? PayMethods::listFromJson(response.data) : QList<PayMethods>();
    qCInfo(lcApi).noquote() << "payMethodsList : " + QString::number(methods.size());
    co_return methods;
}

QCoro::Task<PurchaseActions::PlacedOrder> PurchaseActions::placeOrder(QString productId, QString methodCode,
                                                                      Opener open) {
    const OrderPath path = pathFor(methodCode);
    const Json body = orderCreationBody(productId, payTypeFor(methodCode));
    // Two statements, not one conditional expression: g++ 12 miscompiles co_await inside ?:.
    BaseResponse response;
    if (path == OrderPath::Passion)
        response = co_await OrderRequest::createPassionOrder(body);
    else
        response = co_await OrderRequest::createOrder(body);
    if (path != OrderPath::WebAlipay)
        qCInfo(lcApi).noquote() << "resp: " + response.toString();
    // Starts as not ok, so the early returns below report failure without setting anything.
    PlacedOrder placed;
    if (response.code != 0)
        co_return placed;

    const Json& data = response.data;
    if (!data.is_object() || !data.contains("order_str") || !data["order_str"].is_string())
        throw std::invalid_argument("order answer has no payment address");
    placed.address = toQ(data["order_str"].get<std::string>());
    // Kept as raw JSON, whatever its type, so it can go back to the server unchanged in
    // confirmOrder(); it is null when the answer has none.
    placed.orderId = data.value("order_id", Json());
    // The address is the server's; only a secure web address goes to the system's handler.
    if (!UrlUtils::isPaymentAddress(placed.address)) {
        qCWarning(lcApi).noquote() << "payment address refused, not opened:" << placed.address.left(80);
        // The address and order id are already filled in here, so callers must go by `ok` and not
        // by whether an address is present.
        co_return placed;
    }
    placed.ok = true;
    // An empty opener counts as not opened. `ok` stays true either way, because the order exists
    // even if its page did not open.
    placed.opened = open && open(placed.address);
    qCInfo(lcApi).noquote() << "网页回调: " + QString(placed.opened ? "true" : "false");
    co_return placed;
}

QCoro::Task<PurchaseActions::OrderState> PurchaseActions::confirmOrder(Json orderId, AccountFlow& account) {
    const BaseResponse response = co_await OrderRequest::fetchOrderByID(orderId);
    if (response.code != 0 || response.data.is_null())
        co_return OrderState::Failed;
    Order order;
    // Unlike in placeOrder(), an unreadable answer is caught here and becomes Failed, so the
    // caller can tell it from an order that is merely unpaid.
    try {
        order = Order::fromJson(response.data);
    } catch (const std::exception& e) {
        qCWarning(lcApi) << "order answer unreadable:" << e.what();
        co_return OrderState::Failed;
    }
    if (!order.isPaid())
        co_return OrderState::NotPaid;

    // The membership is the server's: fetch it before anyone looks again.
    co_await account.orderPaid();
    co_return OrderState::Paid;
}
