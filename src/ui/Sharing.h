#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// What the account menu's "Share App" does.
class Sharing : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Shares the download link: the share sheet where there is one, else the clipboard and a
    // toast. Returns at once.
    Q_INVOKABLE void shareApp();
};
