#pragma once

#include <QByteArray>
#include <QString>

// The small web pages the backend serves next to its API: legal texts, the site and
// support pages, and the payment page that stands in for a payment provider.
namespace Pages {

enum class Legal { Terms, Privacy, AutoRenew };

QByteArray legal(Legal which, bool chinese);
QByteArray home();
QByteArray download();
QByteArray support();
QByteArray notFound(const QString& path);

struct PaymentView {
    qint64 orderId = 0;
    QString productName;
    int amount = 0; // hundredths
    QString payType;
    bool paid = false;
};

// The checkout page: order details and one "Pay" button that posts back to `action`.
QByteArray payment(const PaymentView& order, const QString& action);
// Shown after the button: confirms the payment and how long the membership now runs.
QByteArray paymentDone(const PaymentView& order, const QString& membershipUntil, bool justPaid);

} // namespace Pages
