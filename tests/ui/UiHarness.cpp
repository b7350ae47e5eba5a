#include "UiHarness.h"

#include "AppServices.h"
#include "Assets.h"
#include "QuickSetup.h"
#include "Shell.h"
#include "TestSupport.h"
#include "connection/NetworkWatcher.h"
#include "utils/AppLocalizations.h"
#include "utils/ServiceRegistry.h"

#include <QDir>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(OrvanePlugin)

namespace testsupport {

UiHarness::UiHarness() : m_engine(std::make_unique<QQmlApplicationEngine>()) {
    // A warning from our own QML (an unknown name, a binding that cannot be assigned) is a fault
    // the picture may hide: fail the case on it.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^qrc:/qt/qml/Orvane/")));
    prepareQuick(); // as the client does
    Assets::registerFonts();
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    setLanguage(QStringLiteral("en"));
}

UiHarness::~UiHarness() {
    if (m_catalogue)
        QCoreApplication::removeTranslator(m_catalogue.get());
    m_engine.reset();
}

void UiHarness::setLanguage(const QString& code) {
    if (m_catalogue)
        QCoreApplication::removeTranslator(m_catalogue.get());
    m_catalogue = AppLocalizations::lookupAppLocalizations(code);
    QCoreApplication::installTranslator(m_catalogue.get());
    m_language = code;
    AppLocalizations::setCurrentLanguage(code);
    m_engine->retranslate();
}

void UiHarness::startServices() {
    for (const char* name : {"ORVANE_API_BASE", "ORVANE_HOST_FILE_URL", "ORVANE_TRACE_URL"}) {
        if (!qEnvironmentVariableIsSet(name))
            qputenv(name, "http://127.0.0.1:9/");
    }
    RecordingRunner::install();
    QCoro::waitFor(initAppService());
}

QQuickWindow* UiHarness::loadMain() {
    if (!Services::isRegistered<NetworkWatcher>())
        startServices();
    m_window = Shell::loadWindow(*m_engine);
    if (!m_window)
        return nullptr;
    Shell::instance()->setWindow(m_window); // as start-up does
    Shell::instance()->buildRoot();
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window))
        qWarning() << "window not exposed";
    // The root is built a slice at a time and uncovered once built, as at start-up: what waits
    // for its first frame (the consent check, the home page's work) must find it whole.
    if (!QTest::qWaitFor([] { return Shell::instance()->rootBuilt(); }, 20000))
        qWarning() << "application root not built";
    Shell::instance()->setRootReady();
    return m_window;
}

QString UiHarness::screenshot(const QString& page) {
    spin(400);
    const QString dir = testsupport::screensDir();
    QDir().mkpath(dir);
    const QString path = QStringLiteral("%1/%2-%3.png").arg(dir, page, m_language);
    m_window->grabWindow().save(path);
    return path;
}

QObject* UiHarness::find(const QString& objectName) const {
    if (!m_window)
        return nullptr;
    if (QObject* found = m_window->findChild<QObject*>(objectName))
        return found;
    // Popups live under the window's overlay layer, which belongs to the content item.
    return m_window->contentItem()->findChild<QObject*>(objectName);
}

bool UiHarness::click(const QString& objectName) {
    auto* item = qobject_cast<QQuickItem*>(find(objectName));
    if (!item || !item->isVisible())
        return false;
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    return true;
}

QQuickItem* findItem(QQuickItem* root, const QString& objectName) {
    if (!root)
        return nullptr;
    if (root->objectName() == objectName)
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findItem(child, objectName))
            return found;
    return nullptr;
}

} // namespace testsupport
