#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace testsupport {

// A clean user profile for one test case: private preference, data and cache folders,
// a closed preference store, an empty service registry, and a credential-store item of
// its own. Everything is undone when it goes out of scope.
class CleanProfile {
public:
    CleanProfile();
    ~CleanProfile();
    QString configDir() const;
    QString dataDir() const;
    QString preferenceFile() const;

private:
    QTemporaryDir m_dir;
};

// Collects every finished log line (as written, after masking) while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    QStringList lines() const;
    QString all() const;
    bool contains(const QString& text) const;

private:
    std::shared_ptr<QStringList> m_lines;
};

// Awaits a task and hands back the text of the exception it ended with, if any.
// (QCoro::waitFor never returns when the awaited task throws.)
template <class T> QCoro::Task<std::optional<QString>> caught(QCoro::Task<T> task) {
    try {
        co_await std::move(task);
    } catch (const std::exception& e) {
        co_return QString::fromUtf8(e.what());
    }
    co_return std::nullopt;
}

// Runs the event loop until `done` holds or `timeoutMs` passes; returns whether it held.
bool spinUntil(const std::function<bool()>& done, int timeoutMs = 5000);
// Runs the event loop for `ms` milliseconds.
void spin(int ms);

} // namespace testsupport
