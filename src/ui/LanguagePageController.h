#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The language page behind the screen: the four languages, the one marked (from the stored
// choice when the page opens, then the one chosen) and the change itself.
class LanguagePageController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // [{name, code}] in the page's order.
    Q_PROPERTY(QVariantList languages READ languages CONSTANT)
    Q_PROPERTY(QString currentCode READ currentCode NOTIFY currentCodeChanged)

public:
    explicit LanguagePageController(QObject* parent = nullptr);

    QVariantList languages() const;
    QString currentCode() const { return m_currentCode; }

    // Marks the language and switches to it: the interface at once, the tray, the stored choice.
    // Choosing the marked language runs the whole change again.
    Q_INVOKABLE void changeLan(const QString& code);

signals:
    void currentCodeChanged();

private:
    QString m_currentCode;
};
