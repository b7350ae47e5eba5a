#pragma once

#include "flows/AccountActions.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The account menu page and its header card: who is signed in, the membership, and the
// account's actions (refresh, copy the name, sign out, delete the account, the support page).
// Everything shown is read from the session each time it changes.
class AccountPanelController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString shownName READ shownName NOTIFY changed)
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY changed)
    Q_PROPERTY(QString membershipText READ membershipText NOTIFY changed)
    Q_PROPERTY(bool member READ member NOTIFY changed)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    // Signed in with an e-mail account: the card offers "Logout", the menu "Delete Account".
    Q_PROPERTY(bool emailAccount READ emailAccount NOTIFY changed)

public:
    explicit AccountPanelController(QObject* parent = nullptr);

    QString shownName() const;
    QString badgeText() const;
    QString membershipText() const;
    bool member() const;
    bool signedIn() const;
    bool emailAccount() const;

    // The menu page has opened: the profile is fetched again under the spinner, and the
    // configuration list is asked for beside it.
    Q_INVOKABLE void pageOpened() { openPage(); }
    // The card's refresh control.
    Q_INVOKABLE void refresh();
    // Copies the user name and says so; nothing when there is none.
    Q_INVOKABLE bool copyName();
    // After the sign-out confirmation.
    Q_INVOKABLE void logout() { signOut(); }
    // Before the deletion dialog: false (and the user told) when nobody is signed in.
    Q_INVOKABLE bool mayDelete();
    // After the deletion confirmation.
    Q_INVOKABLE void deleteAccount() { removeAccount(); }
    // Where "Contact Support" leads: the support page with the token, or the site's root.
    Q_INVOKABLE QString supportUrl() const;

    QCoro::Task<> openPage();
    QCoro::Task<> signOut();
    QCoro::Task<AccountActions::Outcome> removeAccount();

signals:
    void changed();
};
