#pragma once

#include <QList>
#include <QPair>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

QString fileText(const QString& path);

// Every running process whose executable is our core.
QList<qint64> ourCores();

// One installation of the client, started as a program: its own preferences, data, socket and
// stand-in macOS tools, its API pointed at `apiBase`.
class Client {
public:
    explicit Client(const QString& apiBase);
    ~Client();

    // Launched, answering, and signed in: the device signs itself in while start-up goes on,
    // and may still be at it when the terminal is first answered.
    bool start();
    QProcess& process() { return m_app; }
    QString tools() const { return m_home.path() + "/macos"; }
    QString log() const;

    // `orvane ctl …` as a terminal runs it: exit code and what it printed. Safe from any thread.
    QPair<int, QString> ctl(const QStringList& args) const;
    QString status() const { return ctl({"status"}).second.section('\n', 0, 0); }

    // The recorded proxy changes, "option service state-or-host".
    QStringList proxyChanges() const;
    // The proxy was last turned off, all three of them, on Wi-Fi.
    bool proxyOff() const;

private:
    QTemporaryDir m_home;
    QProcessEnvironment m_env;
    QProcess m_app;
};

} // namespace testsupport
