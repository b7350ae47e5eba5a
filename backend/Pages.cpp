/*
 * Turns fixed texts and order details into complete HTML documents, returned as UTF-8 bytes. Each
 * public function assembles a body fragment and passes it through one shared template, so styling
 * and the frame around the text change in a single place. Nothing is stored between calls and no
 * order is marked paid here: the payment pages only show what the caller passes in. Text from
 * outside is escaped where the fragment is built, because the template inserts the fragment as
 * markup.
 */
#include "Pages.h"

namespace Pages {

namespace {

// Splits the amount into whole units and a remainder padded to two digits: 1205 gives 12 and 5,
// shown as ¥12.05. The amount must not be negative, since the remainder would carry a sign of its
// own.
QString money(int hundredths) {
    return QStringLiteral("¥%1.%2").arg(hundredths / 100).arg(hundredths % 100, 2, 10, QChar(u'0'));
}

// The title is escaped here, but `body` goes in as it is, so callers must escape any outside text
// in it. The three values are filled in by one arg() call, which does not rescan what it inserts:
// a "%1" inside the body stays as text. A percent sign followed by a digit in the template itself,
// styles included, would be taken for a placeholder.
QByteArray page(const QString& title, const QString& body, const QString& lang = QStringLiteral("en")) {
    const QString html = QStringLiteral(R"(<!DOCTYPE html>
<html lang="%1">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>%2 · Orvane</title>
<style>
body { background: #12141a; color: #e6e8ee; font: 16px/1.5 system-ui, sans-serif; margin: 0; }
main { max-width: 640px; margin: 0 auto; padding: 32px 20px; }
h1 { font-size: 26px; margin: 0 0 16px; }
a { color: #4384c5; }
table { border-collapse: collapse; margin: 16px 0; }
td { padding: 4px 16px 4px 0; }
button { background: #4384c5; color: #fff; border: 0; border-radius: 8px; font-size: 18px; padding: 10px 36px; cursor: pointer; }
.note { color: #9aa0ad; font-size: 14px; }
</style>
</head>
<body><main>
<h1>%2</h1>
%3
</main></body>
</html>
)")
                             .arg(lang, title.toHtmlEscaped(), body);
    // Has to agree with the charset declared in the template's head.
    return html.toUtf8();
}

} // namespace

// A value without a case in the Chinese switch falls through to the English one, so a new document
// needs a case in both.
QByteArray legal(Legal which, bool chinese) {
    if (chinese) {
        switch (which) {
        case Legal::Terms:
            return page(
                QStringLiteral("服务条款"),
                QStringLiteral(
                    "<p>Orvane 为会员提供代理连接服务。请勿将本服务用于违法用途；滥用可能导致账号被封禁。</p>"
                    "<p>会员按所购时长计算，到期后连接将停止，直到续费。</p>"),
                QStringLiteral("zh"));
        case Legal::Privacy:
            return page(QStringLiteral("隐私协议"),
                        QStringLiteral("<p>"
                                       "我们只保存提供服务所需的数据：账号（设备标识或邮箱地址）、密码的摘要"
                                       "（从不保存密码本身）、"
                                       "登录会话、订单与会员到期时间。</p><p>我们不记录您的访问内容。</p>"),
                        QStringLiteral("zh"));
        case Legal::AutoRenew:
            return page(QStringLiteral("自动续费协议"),
                        QStringLiteral("<p>本服务的会员不会自动续费：每次续费都需要您亲自下单并付款。</p>"),
                        QStringLiteral("zh"));
        }
    }
    switch (which) {
    case Legal::Terms:
        return page(QStringLiteral("Terms of Service"),
                    QStringLiteral(
                        "<p>Orvane gives members proxy connections to the regions it lists. Do not use the "
                        "service for anything unlawful; abuse can lead to the account being blocked.</p>"
                        "<p>A membership runs for the period bought; when it ends, connecting stops until "
                        "it is renewed.</p>"));
    case Legal::Privacy:
        return page(
            QStringLiteral("Privacy Policy"),
            QStringLiteral("<p>We keep only what the service needs: your account (a device identifier or an "
                           "e-mail address), a digest of your password (never the password itself), your "
                           "sign-in sessions, your orders and when your membership ends.</p>"
                           "<p>We do not record what you browse.</p>"));
    case Legal::AutoRenew:
        return page(
            QStringLiteral("Auto-renewal Agreement"),
            QStringLiteral("<p>Memberships bought here do not renew by themselves: every renewal is an order "
                           "you place and pay for yourself.</p>"));
    }
    // Reached only by a value that neither switch handles.
    return notFound(QString());
}

// The links start at the site root, so they work on whatever host serves the page, but their paths
// must be kept in step with the routes.
QByteArray home() {
    return page(QStringLiteral("Orvane"),
                QStringLiteral(
                    "<p>One button between your desktop and a faster, private connection.</p>"
                    "<p><a href=\"/download.html\">Download</a> · <a href=\"/dist/index.html\">Support</a> · "
                    "<a href=\"/TermsofServiceEN.html\">Terms</a> · "
                    "<a href=\"/PrivacyPolicyEN.html\">Privacy</a></p>"));
}

QByteArray download() {
    return page(
        QStringLiteral("Download"),
        QStringLiteral("<p>Orvane for macOS: install the latest version from your provider. Older versions "
                       "keep working, but new regions and fixes arrive only with updates.</p>"));
}

QByteArray support() {
    return page(
        QStringLiteral("Support"),
        QStringLiteral("<p>Cannot connect? Sign out and in again, then pick another region.</p>"
                       "<p>Paid but still not a member? Open the membership page and confirm the payment "
                       "again; if it stays unpaid, write to your provider with the order number.</p>"));
}

// The path is escaped because it lands in the body: "<b>" is shown as typed instead of becoming
// markup.
QByteArray notFound(const QString& path) {
    return page(
        QStringLiteral("Not found"),
        QStringLiteral("<p>There is no page at <code>%1</code>.</p><p><a href=\"/index.html\">Home</a></p>")
            .arg(path.toHtmlEscaped()));
}

QByteArray payment(const PaymentView& order, const QString& action) {
    // The number is filled in first, which is harmless as digits cannot form a placeholder. The
    // three texts then go in together, so a product name containing "%3" is not mistaken for the
    // amount's place.
    const QString details =
        QStringLiteral("<table><tr><td>Order</td><td>%1</td></tr>"
                       "<tr><td>Product</td><td>%2</td></tr>"
                       "<tr><td>Amount</td><td>%3</td></tr>"
                       "<tr><td>Method</td><td>%4</td></tr></table>")
            .arg(order.orderId)
            .arg(order.productName.toHtmlEscaped(), money(order.amount), order.payType.toHtmlEscaped());
    // A paid order gets no form, so reloading the checkout offers no second payment.
    if (order.paid) {
        return page(
            QStringLiteral("Already paid"),
            details + QStringLiteral("<p>This order is paid. Return to Orvane and confirm the payment.</p>"));
    }
    // Escaping covers double quotes too, which keeps `action` inside its attribute.
    return page(
        QStringLiteral("Checkout"),
        details +
            QStringLiteral("<form method=\"post\" action=\"%1\"><button type=\"submit\">Pay</button></form>"
                           "<p class=\"note\">This is the provider's own test checkout: no money is "
                           "charged.</p>")
                .arg(action.toHtmlEscaped()));
}

// Takes the outcome from `justPaid` and does not look at `order.paid`; a repeated submission
// changes only the opening sentence.
QByteArray paymentDone(const PaymentView& order, const QString& membershipUntil, bool justPaid) {
    const QString lead = justPaid ? QStringLiteral("<p>Thank you, order %1 is paid.</p>").arg(order.orderId)
                                  : QStringLiteral("<p>Order %1 was already paid.</p>").arg(order.orderId);
    // The arg() call applies to the second literal alone, so `lead`, already filled in, is joined
    // on untouched.
    return page(QStringLiteral("Payment complete"),
                lead + QStringLiteral("<p>%1 is active until %2.</p>"
                                      "<p>Return to Orvane and press “Paid, Confirm”.</p>")
                           .arg(order.productName.toHtmlEscaped(), membershipUntil.toHtmlEscaped()));
}

} // namespace Pages
