#pragma once

#include "model/Shop.h"
#include "utils/Json.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The membership page behind the screen: the offer (products, the selected card, the price on
// the buy button, whether other payment methods are offered) and the payment flow (methods,
// the method dialog's answer, the order, the payment page, the confirmation). The page draws
// and forwards clicks; dialogs are opened on this object's requests.
class VipPageController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The cards: at most three of the offered products, as {title, price}.
    Q_PROPERTY(QVariantList cards READ cards NOTIFY productsChanged)
    // Nothing offered (yet): the page shows its progress indicator.
    Q_PROPERTY(bool loading READ loading NOTIFY productsChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged)
    // The price on the buy button: the selected card's.
    Q_PROPERTY(QString buyPrice READ buyPrice NOTIFY selectedIndexChanged)
    Q_PROPERTY(bool hideOtherPayments READ hideOtherPayments NOTIFY hideOtherPaymentsChanged)
    // The method dialog's rows, as {code, label, icon}.
    Q_PROPERTY(QVariantList methods READ methods NOTIFY methodsChanged)

public:
    static constexpr int kMaxCards = 3;

    explicit VipPageController(QObject* parent = nullptr);

    QVariantList cards() const;
    bool loading() const { return m_shown.isEmpty(); }
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);
    QString buyPrice() const;
    bool hideOtherPayments() const { return m_hideOtherPayments; }
    QVariantList methods() const { return m_methods; }
    // The product a payment is for: set when the buy button or the link is pressed.
    std::optional<Product> selectedProduct() const { return m_selectedProduct; }

    // The page has opened: loads the offer, and again at every sign-in.
    Q_INVOKABLE void start();
    // The buy button and the other-payments link.
    Q_INVOKABLE void buy() { payFlow(); }
    // The method dialog's answer: a method code, "0" for Cancel, "" when it was dismissed.
    Q_INVOKABLE void answerMethod(const QString& code) { emit methodAnswered(code); }
    // "Paid, Confirm" in the confirmation dialog.
    Q_INVOKABLE void confirmPaid() { confirmOrder(); }

    QCoro::Task<> load();
    QCoro::Task<> loadData();
    QCoro::Task<> loadConfig();
    QCoro::Task<> payFlow();
    QCoro::Task<> confirmOrder();

    // Where payment pages go: the system's default handler for the address.
    static bool openPaymentPage(const QString& address);

signals:
    void productsChanged();
    void selectedIndexChanged();
    void hideOtherPaymentsChanged();
    void methodsChanged();
    // Open the method dialog over the page; its answer comes back through answerMethod().
    void methodDialogRequested();
    void methodAnswered(const QString& code);
    // Open the confirmation dialog for the order just created.
    void confirmationRequested();
    // Close the confirmation dialog; `paid` closes the page too.
    void confirmationFinished(bool paid);

private:
    QList<Product> m_shown;
    int m_selectedIndex = 0;
    std::optional<Product> m_selectedProduct;
    bool m_paying = false; // a purchase is under way: a second press starts no second order
    bool m_hideOtherPayments = true;
    QVariantList m_methods;
    Json m_pendingOrder;
};
