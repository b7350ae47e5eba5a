/*
 * Declares the palette as a QML singleton whose read-only properties are backed by static getters,
 * so QML binds to them by role and C++ can ask for the same colours without an instance.
 */
#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The palette by role. The product always runs dark, whatever the desktop's appearance.
class Colors : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor bgColor READ bgColor NOTIFY changed)
    Q_PROPERTY(QColor surfaceColor READ surfaceColor NOTIFY changed)
    Q_PROPERTY(QColor fontColor READ fontColor NOTIFY changed)
    Q_PROPERTY(QColor priColor READ priColor NOTIFY changed)
    Q_PROPERTY(QColor secondaryFontColor READ secondaryFontColor NOTIFY changed)
    Q_PROPERTY(QColor dividerColor READ dividerColor NOTIFY changed)
    Q_PROPERTY(QColor secondaryColor READ secondaryColor NOTIFY changed)
    Q_PROPERTY(QColor shadowColor READ shadowColor NOTIFY changed)
    Q_PROPERTY(QColor borderColor READ borderColor NOTIFY changed)
    Q_PROPERTY(QColor warningColor READ warningColor NOTIFY changed)
    Q_PROPERTY(bool isDarkMode READ isDarkMode NOTIFY changed)

public:
    explicit Colors(QObject* parent = nullptr);

    // Being static, these getters can depend on no per-object state; a colour that varied by
    // instance would need a different signature.
    static QColor bgColor();
    static QColor surfaceColor();
    static QColor fontColor();
    static QColor priColor();
    static QColor secondaryFontColor();
    static QColor dividerColor();
    static QColor secondaryColor();
    static QColor shadowColor();
    static QColor borderColor();
    static QColor warningColor();

    static bool isDarkMode();

signals:
    // Shared by all the properties: one emission makes QML evaluate every binding to the palette
    // again.
    void changed();
};
