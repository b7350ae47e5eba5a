#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The big button's logic: one press connects or disconnects the whole system. The connection
// state lives in the connection state service; the button keeps none of its own. Terminal
// control runs the very same paths.
class ConnectionBtn : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)

public:
    static constexpr int kStartTimeoutMs = 20000;
    static constexpr int kVipCheckMs = 60000;

    static ConnectionBtn* instance();
    static ConnectionBtn* create(QQmlEngine*, QJSEngine*);

    QString status() const;
    bool isOperationInProgress() const;
    bool shown() const { return m_shown; }
    void setShown(bool shown);

    // The press. The result is what the user was told ("" when nothing was said).
    QCoro::Task<QString> handlerConnect();
    QCoro::Task<QString> startVpn();
    QCoro::Task<QString> stopVpn();
    Q_INVOKABLE void press() { handlerConnect(); }

    // Whether a membership check at the next tick of the timer would cut the connection.
    QCoro::Task<> checkVip();

signals:
    void statusChanged();
    void shownChanged();
    void loginPageRequested();
    void vipPageRequested();

private:
    explicit ConnectionBtn(QObject* parent = nullptr);
    // Follows the status of whichever connection state service is registered now.
    void ensureListening() const;
    void _startTimerCheckVIP();
    QString say(const QString& text);

    QTimer m_vipTimer;
    bool m_shown = false;
    mutable QPointer<QObject> m_listeningTo;
};
