#include "TestSupport.h"

#include "service/ServiceRegistry.h"
#include "storage/CredentialStore.h"
#include "storage/SpUtil.h"
#include "utils/Log.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QUuid>

namespace testsupport {

CleanProfile::CleanProfile() {
    Services::clear();
    SpUtil::closeForTests();
    CredentialStore::resetForTests();
    qputenv("XDG_CONFIG_HOME", configDir().toUtf8());
    qputenv("XDG_DATA_HOME", dataDir().toUtf8());
    qputenv("XDG_CACHE_HOME", (m_dir.path() + "/cache").toUtf8());
    // QSettings remembers the folder it found first; point it at ours explicitly.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configDir());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, configDir());
    CredentialStore::setServiceName(QStringLiteral("OrvaneTest-") + QUuid::createUuid().toString(QUuid::Id128));
}

CleanProfile::~CleanProfile() {
    Services::clear();
    SpUtil::closeForTests();
    CredentialStore::resetForTests();
}

QString CleanProfile::configDir() const { return m_dir.path() + "/config"; }
QString CleanProfile::dataDir() const { return m_dir.path() + "/data"; }
QString CleanProfile::preferenceFile() const { return configDir() + "/Orvane/Orvane.conf"; }

LogCapture::LogCapture() : m_lines(std::make_shared<QStringList>()) {
    Log::install();
    Log::setLevel(Log::Level::Debug);
    Log::setSink([lines = m_lines](QtMsgType, const QString& line) { lines->append(line); });
}

LogCapture::~LogCapture() { Log::setSink({}); }

QStringList LogCapture::lines() const { return *m_lines; }
QString LogCapture::all() const { return m_lines->join('\n'); }
bool LogCapture::contains(const QString& text) const { return all().contains(text); }

bool spinUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qSleep(5);
    }
    return true;
}

void spin(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qSleep(5);
    }
}

} // namespace testsupport
