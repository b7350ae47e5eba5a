#pragma once

#include "connection/ConnectionController.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The big button: one press connects or disconnects through the connection controller, which
// owns the state; the button shows it, keeps the spinner and says what happened, also when a
// connection ends because the membership has.
class ConnectionButtonController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The connection's state as QML compares it (Connection.Started …).
    Q_PROPERTY(int state READ stateCode NOTIFY stateChanged)
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)

public:
    static ConnectionButtonController* instance();
    static ConnectionButtonController* create(QQmlEngine*, QJSEngine*);

    ConnectionController::State state() const;
    int stateCode() const { return int(state()); }
    bool shown() const { return m_shown; }
    void setShown(bool shown);

    // The press. The result is what the user was told ("" when nothing was said).
    QCoro::Task<QString> toggle();
    Q_INVOKABLE void press() { toggle(); }

signals:
    void stateChanged();
    void shownChanged();
    void loginPageRequested();
    void vipPageRequested();

private:
    explicit ConnectionButtonController(QObject* parent = nullptr);
    // Follows whichever connection controller is registered now (tests replace it).
    ConnectionController& connection() const;
    QString say(const QString& text);

    bool m_shown = false;
    mutable QPointer<ConnectionController> m_following;
};
