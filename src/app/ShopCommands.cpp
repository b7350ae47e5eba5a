/*
 * Lists products, places orders and checks payment from the terminal. Listing and buying both load
 * the products through the same helper, so the number printed by one is the position the other
 * expects. A purchase goes from product to payment method to placed order, and its reply names the
 * command that checks the order afterwards. Exit code 2 marks input that cannot be used, 1 a
 * request that did not succeed.
 */
#include "ShopCommands.h"

#include "VipPageController.h"
#include "api/Requests.h"
#include "flows/AccountFlow.h"
#include "flows/PurchaseActions.h"
#include "presentation/ShopTexts.h"
#include "utils/Log.h"
#include "utils/ServiceRegistry.h"

#include <QRegularExpression>

namespace {

using Reply = ControlServer::Reply;

// The offered products, or a reply saying why there are none.
QCoro::Task<std::optional<QList<Product>>> offered(Reply& reply) {
    // An empty offer and a failed load both fall through to exit code 1 below; the reply already
    // has the line that tells them apart. The caller returns that reply as it is when it gets no
    // list.
    try {
        const QList<Product> products = PurchaseActions::offeredProducts(co_await loadProductData());
        if (!products.isEmpty())
            co_return products;
        reply.lines << QStringLiteral("no products offered");
    } catch (const std::exception& e) {
        reply.lines << QStringLiteral("products not loaded: %1").arg(QString::fromUtf8(e.what()));
    }
    reply.exitCode = 1;
    co_return std::nullopt;
}

QCoro::Task<Reply> listProducts() {
    Reply reply;
    const auto products = co_await offered(reply);
    if (!products)
        co_return reply;
    // Numbers start at 1, as buy expects them.
    for (int i = 0; i < products->size(); ++i) {
        const Product& p = products->at(i);
        reply.lines << QStringLiteral("%1  %2  %3  ¥%4")
                           .arg(i + 1)
                           .arg(p.id.value_or(QStringLiteral("-")), shoptexts::periodName(p),
                                PurchaseActions::priceText(p));
    }
    co_return reply;
}

// Both strings are taken by value, since they are used again after the coroutine has waited for
// the network.
QCoro::Task<Reply> buy(QString index, QString method) {
    Reply reply;
    bool numeric = false;
    const int n = index.toInt(&numeric);
    // Loaded before the number is judged, because its upper limit is the size of this list. A
    // failed load is therefore reported first, even for a number that is not one.
    const auto products = co_await offered(reply);
    if (!products)
        co_return reply;
    // With three products, 1 to 3 pass and `buy 3` orders the entry at index 2; `buy 0`, `buy 4`
    // and `buy x` stop here.
    if (!numeric || n < 1 || n > products->size()) {
        reply.lines << QStringLiteral("no product %1 (see: orvane ctl products)").arg(index);
        reply.exitCode = 2;
        co_return reply;
    }
    QList<PayMethods> methods;
    try {
        methods = co_await PurchaseActions::paymentMethods();
    } catch (const std::exception& e) {
        // Only logged: the list stays empty, and the check below answers as if no method were
        // offered.
        qCWarning(lcApi) << "payment methods unreadable:" << e.what();
    }
    if (methods.isEmpty()) {
        reply.lines << shoptexts::noMethodsText();
        reply.exitCode = 1;
        co_return reply;
    }
    // The rows of the method dialog; without a choice, the one it starts on.
    const QList<PayMethods> rows = PurchaseActions::dialogMethods(methods);
    QStringList codes;
    for (const PayMethods& m : rows)
        codes << m.pmId;
    if (method.isEmpty())
        method = codes.first();
    // Checked against the dialog's rows, not the full list, so a method that the dialog leaves out
    // cannot be chosen here either.
    if (!codes.contains(method)) {
        reply.lines << QStringLiteral("no payment method %1 (offered: %2)").arg(method, codes.join(u' '));
        reply.exitCode = 2;
        co_return reply;
    }

    PurchaseActions::PlacedOrder placed;
    try {
        placed = co_await PurchaseActions::placeOrder(products->at(n - 1).id.value_or(QString()), method,
                                                      &VipPageController::openPaymentPage);
    } catch (const std::exception& e) {
        qCWarning(lcApi) << "order answer unreadable:" << e.what();
    }
    if (!placed.ok) {
        reply.lines << shoptexts::orderFailedText();
        reply.exitCode = 1;
        co_return reply;
    }
    // The identifier may be a JSON string or another type such as a number. Dumping a string would
    // keep its quotes, which `orvane ctl order` refuses, so a string is taken out directly: "A7"
    // gives A7, and 42 gives 42.
    const QString id =
        placed.orderId.is_string() ? toQ(placed.orderId.get<std::string>()) : toQ(placed.orderId.dump());
    reply.lines << QStringLiteral("order: ") + id;
    // A page that did not open is no failure, since the order exists: the address is printed for
    // opening by hand and the exit code is left alone.
    reply.lines << QStringLiteral("payment page: ") + placed.address +
                       (placed.opened ? QString() : QStringLiteral(" (not opened: open it yourself)"));
    reply.lines << QStringLiteral("after paying: orvane ctl order ") + id;
    co_return reply;
}

QCoro::Task<Reply> queryOrder(QString id) {
    Reply reply;
    // The identifier becomes part of the request's path: nothing but a plain token goes there.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    if (!plain.match(id).hasMatch()) {
        reply.lines << QStringLiteral("usage: orvane ctl order <order id>");
        reply.exitCode = 2;
        co_return reply;
    }
    // The identifier is passed on as a JSON string, even when it is all digits.
    const PurchaseActions::OrderState state =
        co_await PurchaseActions::confirmOrder(Json(toStd(id)), Services::find<AccountFlow>());
    reply.lines << shoptexts::confirmationText(state);
    // Only a paid order gives 0, so a script can tell it from every other state by the exit code
    // alone.
    reply.exitCode = state == PurchaseActions::OrderState::Paid ? 0 : 1;
    co_return reply;
}

} // namespace

QCoro::Task<std::optional<ControlServer::Reply>> runShopCommand(QStringList args) {
    const QString command = args.value(0);
    if (command == u"products")
        co_return co_await listProducts();
    if (command == u"buy")
        co_return co_await buy(args.value(1), args.value(2));
    if (command == u"order")
        co_return co_await queryOrder(args.value(1));
    co_return std::nullopt;
}
