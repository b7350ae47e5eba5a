#pragma once

#include "model/Shop.h"
#include "utils/Json.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <functional>

class AccountFlow;

// Buying membership time: what is offered, the payment methods, the order on the path its
// method takes, the payment page and the confirmation that queries the order. The membership
// page and the terminal control both go through here, so each step exists once; the caller
// shows the spinner and the outcome's text.
class PurchaseActions {
public:
    // Which creation call an order takes, chosen by the payment method's code.
    enum class OrderPath { WebAlipay, Standard, Passion };
    static OrderPath pathFor(const QString& methodCode);
    // What goes out as "pay_type" for that code.
    static QString payTypeFor(const QString& methodCode);

    // The products this client offers ("android_show" "2"), in the server's order.
    static QList<Product> offeredProducts(const QList<Product>& products);
    // The price as shown after "¥": hundredths with exactly two decimals ("29.90").
    static QString priceText(const Product& product);

    // The method dialog's rows: the methods as listed, with "apple_pay" put first when the
    // server did not list it.
    static QList<PayMethods> dialogMethods(QList<PayMethods> methods);
    // The icon image's name for a method.
    static QString iconName(const PayMethods& method);

    // The server's payment methods; empty when the call fails. Throws when the list is malformed.
    static QCoro::Task<QList<PayMethods>> paymentMethods();

    struct PlacedOrder {
        bool ok = false;
        Json orderId;
        QString address;
        // Whether the system took the payment page (a failure here is only logged).
        bool opened = false;
    };
    // Hands an address to the system's default handler; true when it was taken.
    using Opener = std::function<bool(const QString&)>;
    // Creates the order for the product on its method's path and opens its payment page. Not ok
    // when the server refuses, or when the page's address is not one a payment may be made at
    // (it is then logged and not opened). Throws when the answer is malformed.
    static QCoro::Task<PlacedOrder> placeOrder(QString productId, QString methodCode, Opener open);

    enum class OrderState { Paid, NotPaid, Failed };
    // Queries the order once. Paid: the profile is fetched again and the views of the account
    // are told (the membership-granted notice among them).
    static QCoro::Task<OrderState> confirmOrder(Json orderId, AccountFlow& account);
};
