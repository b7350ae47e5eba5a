#include "presentation/ShopTexts.h"

#include <QCoreApplication>

namespace shoptexts {

QString periodName(const Product& product) {
    const QString word = product.name.value_or(QString()).split(u' ').value(0);
    const QString lower = word.toLower();
    if (lower == u"month" || lower == u"月")
        //% "Month"
        return qtTrId("vip_month");
    if (lower == u"year" || lower == u"年")
        //% "Year"
        return qtTrId("vip_year");
    if (lower == u"day" || lower == u"天")
        //% "Day"
        return qtTrId("vip_day");
    return word;
}

QString confirmationText(PurchaseActions::OrderState state) {
    switch (state) {
    case PurchaseActions::OrderState::Paid:
        //% "Payment successful, go speed up"
        return qtTrId("pay_success");
    case PurchaseActions::OrderState::NotPaid:
        //% "Payment not successful yet. If you have questions, please contact support"
        return qtTrId("pay_not_yet");
    case PurchaseActions::OrderState::Failed:
        break;
    }
    //% "Order error, please contact support"
    return qtTrId("pay_order_error");
}

QString orderFailedText() {
    //% "Payment failed, please contact support"
    return qtTrId("pay_failed");
}

QString noMethodsText() {
    //% "Cannot get payment methods"
    return qtTrId("pay_no_methods");
}

} // namespace shoptexts
