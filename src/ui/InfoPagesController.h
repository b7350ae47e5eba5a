#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The about page and the help centre behind the screen: the application's name, version and
// build, whether the help centre offers downloads, and its mail and web actions.
class InfoPagesController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // False until the package information has been read.
    Q_PROPERTY(bool packageRead READ packageRead NOTIFY packageChanged)
    // "v" + version + "." + build; "v1.0.3.12" until the package information is read.
    Q_PROPERTY(QString versionBadge READ versionBadge NOTIFY packageChanged)
    // The help centre's last line: "v" + version + " (" + build + ")"; empty until read.
    Q_PROPERTY(QString versionLine READ versionLine NOTIFY packageChanged)
    Q_PROPERTY(QString appName READ appName NOTIFY packageChanged)
    // Only for a client older than the one the server names for this platform.
    Q_PROPERTY(bool showDownloads READ showDownloads NOTIFY showDownloadsChanged)
    // True once the server's answer (or its failure) has come in.
    Q_PROPERTY(bool downloadsChecked READ downloadsChecked NOTIFY showDownloadsChanged)
    Q_PROPERTY(QString supportEmail READ supportEmail CONSTANT)

public:
    // Shown until the package information is read.
    static inline const QString kFallbackVersion = QStringLiteral("1.0.3");
    static inline const QString kFallbackBuild = QStringLiteral("12");

    explicit InfoPagesController(QObject* parent = nullptr);

    bool packageRead() const { return m_packageRead; }
    QString versionBadge() const;
    QString versionLine() const;
    QString appName() const;
    bool showDownloads() const { return m_showDownloads; }
    bool downloadsChecked() const { return m_downloadsChecked; }
    QString supportEmail() const;

    // The page has opened: the package information is read, and the help centre asks the
    // server whether this version is current.
    Q_INVOKABLE void readPackage();
    Q_INVOKABLE void checkDownloads();

    // "Send Email": the mail program with the subject and body filled in, or, without one,
    // the address copied.
    Q_INVOKABLE void sendEmail();
    Q_INVOKABLE void openWebsite();
    Q_INVOKABLE void openDownloadPage();

    // The support mail with its subject and body for this version.
    static QString supportMailAddress(const QString& version);
    // The version of a package version text ("1.0.3+12" or "1.0.3.12" → "1.0.3") and its build
    // number ("12"; "" without one).
    static QString versionPart(const QString& packageVersion);
    static QString buildPart(const QString& packageVersion);
    static QString websiteUrl();

signals:
    void packageChanged();
    void showDownloadsChanged();

private:
    enum class Opened { Opened, Copied, Failed };
    static Opened openOrCopy(const QString& address);

    bool m_packageRead = false;
    QString m_version = kFallbackVersion;
    QString m_build = kFallbackBuild;
    bool m_showDownloads = false;
    bool m_downloadsChecked = false;
};
