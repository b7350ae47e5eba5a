#pragma once

#include "flows/AccountActions.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// The e-mail form behind the sign-in page (sign in, register, reset) and the binding page:
// checks what was typed, sends it, says what happened, runs the send-code countdown, and tells
// the page to close after a sign-in or a binding.
class AccountFormController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // 0 sign in, 1 register, 2 reset, 3 bind.
    Q_PROPERTY(int mode READ mode WRITE setMode NOTIFY modeChanged)
    // Seconds left before another code may be asked for; 60 when no countdown runs.
    Q_PROPERTY(int countdown READ countdown NOTIFY countdownChanged)
    // The number the send-code button shows, or "" while it shows the word "Code".
    Q_PROPERTY(QString codeButtonNumber READ codeButtonNumber NOTIFY countdownChanged)

public:
    static constexpr int kCountdownStart = 60;

    explicit AccountFormController(QObject* parent = nullptr);

    int mode() const { return int(m_mode); }
    void setMode(int mode);
    int countdown() const { return m_countdown; }
    QString codeButtonNumber() const { return m_showNumber ? QString::number(m_countdown) : QString(); }

    // The primary button of the current mode.
    Q_INVOKABLE void submit(const QString& email, const QString& code, const QString& password,
                            const QString& confirmation) {
        submitForm(email, code, password, confirmation);
    }
    Q_INVOKABLE void sendCode(const QString& email) { requestCode(email); }

    QCoro::Task<AccountActions::Outcome> submitForm(QString email, QString code, QString password,
                                                    QString confirmation);
    QCoro::Task<> requestCode(QString email);

    // Tests shorten the countdown's second.
    static void setTickInterval(int ms);

signals:
    void modeChanged();
    void countdownChanged();
    // Signed in (or bound): the page closes.
    void finished();

private:
    void tick();

    AccountActions::Mode m_mode = AccountActions::Mode::SignIn;
    int m_countdown = kCountdownStart;
    bool m_showNumber = false;
    QTimer m_countdownTimer;
};
