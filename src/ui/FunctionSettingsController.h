#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The function settings page behind the screen: the region, the VPN mode and the two
// protection switches. It reads the stored values once, when the page opens; values changed
// elsewhere meanwhile are not followed.
class FunctionSettingsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // "CN" or "OTHER".
    Q_PROPERTY(QString regionCode READ regionCode NOTIFY regionChanged)
    // "tun" or "mixed" (or whatever else was stored; it reads as TUN).
    Q_PROPERTY(QString vpnMode READ vpnMode NOTIFY vpnModeChanged)
    Q_PROPERTY(QString vpnModeLabel READ vpnModeLabel NOTIFY vpnModeChanged)
    Q_PROPERTY(QString vpnModeDescription READ vpnModeDescription NOTIFY vpnModeChanged)
    // The mode sheet's rows, in order, with their fixed texts.
    Q_PROPERTY(QStringList vpnModes READ vpnModes CONSTANT)
    Q_PROPERTY(QStringList vpnModeLabels READ vpnModeLabels CONSTANT)
    Q_PROPERTY(QStringList vpnModeDescriptions READ vpnModeDescriptions CONSTANT)
    Q_PROPERTY(bool siteProtection READ siteProtection NOTIFY protectionChanged)
    Q_PROPERTY(bool adBlocking READ adBlocking NOTIFY protectionChanged)

public:
    explicit FunctionSettingsController(QObject* parent = nullptr);

    QString regionCode() const { return m_regionCode; }
    QString vpnMode() const { return m_vpnMode; }
    QString vpnModeLabel() const;
    QString vpnModeDescription() const;
    bool siteProtection() const { return m_siteProtection; }
    bool adBlocking() const { return m_adBlocking; }

    // The mode sheet's rows, in order, and their fixed texts.
    QStringList vpnModes() const;
    QStringList vpnModeLabels() const;
    QStringList vpnModeDescriptions() const;

    // The region picker's choice: shown at once, then applied under the overlay.
    Q_INVOKABLE void chooseRegion(const QString& code) { changeRegion(code); }
    // A row of the mode sheet, after the sheet has closed.
    Q_INVOKABLE void chooseVpnMode(const QString& mode) { changeVpnMode(mode); }
    Q_INVOKABLE void setSiteProtection(bool on);
    Q_INVOKABLE void setAdBlocking(bool on);

    QCoro::Task<> changeRegion(QString code);
    QCoro::Task<> changeVpnMode(QString mode);

signals:
    void regionChanged();
    void vpnModeChanged();
    void protectionChanged();

private:
    QString m_regionCode;
    QString m_vpnMode;
    bool m_siteProtection = true;
    bool m_adBlocking = true;
};
