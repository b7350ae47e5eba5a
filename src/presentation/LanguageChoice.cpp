#include "presentation/LanguageChoice.h"

#include "storage/PreferenceKeys.h"
#include "storage/Preferences.h"
#include "utils/AppLocalizations.h"
#include "utils/Log.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>
#include <optional>

LanguageChoice::LanguageChoice(QObject* parent)
    : QObject(parent), m_systemLanguages([] { return QLocale::system().uiLanguages(); }) {}

LanguageChoice::~LanguageChoice() {
    if (m_following && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

const QList<LanguageChoice::Language>& LanguageChoice::languages() {
    static const QList<Language> listed{
        {QStringLiteral("English"), QStringLiteral("en")},
        {QStringLiteral("Tiếng Việt"), QStringLiteral("vi")},
        {QStringLiteral("中文"), QStringLiteral("zh")},
        {QStringLiteral("Русский"), QStringLiteral("ru")},
    };
    return listed;
}

QString LanguageChoice::nameOf(const QString& code) {
    for (const Language& language : languages())
        if (language.code == code)
            return language.name;
    return {};
}

QString LanguageChoice::markedCode() {
    const std::optional<QString> stored =
        Preferences::getData<std::optional<QString>>(PrefKeys::lan, std::nullopt);
    const QString code = stored && !stored->isEmpty() ? stored->section(u'_', 0, 0) : QStringLiteral("en");
    return nameOf(code).isEmpty() ? QStringLiteral("en") : code;
}

bool LanguageChoice::choose(const QString& code) {
    const QString name = nameOf(code);
    if (name.isEmpty()) {
        qCWarning(lcUi) << "no such interface language:" << code;
        return false;
    }
    try {
        AppLocalizations::switchInterface(code);
    } catch (const std::exception& e) {
        // The four listed catalogues are embedded; missing one is a broken build.
        qCCritical(lcUi) << "interface language not switched:" << e.what();
        return false;
    }
    emit chosen(code);
    // Not awaited: the choice shows at once, the writes finish on their own.
    Preferences::setData(PrefKeys::language, name);
    Preferences::setData(PrefKeys::lan, code);
    return true;
}

void LanguageChoice::followSystemChanges() {
    if (m_following || !QCoreApplication::instance())
        return;
    m_following = true;
    QCoreApplication::instance()->installEventFilter(this);
}

bool LanguageChoice::eventFilter(QObject* watched, QEvent* event) {
    // Platforms report the change to the application or to its windows, some to both.
    if (event->type() == QEvent::LocaleChange &&
        (watched == QCoreApplication::instance() || watched->isWindowType()))
        followSystem();
    return QObject::eventFilter(watched, event);
}

void LanguageChoice::followSystem() {
    // The system's primary language only; one we do not have gives English, as at start-up
    // when nothing matches.
    const QStringList preferred = m_systemLanguages();
    const QString code = AppLocalizations::startupLanguage(preferred.mid(0, 1));
    if (code == AppLocalizations::currentLanguage())
        return; // told twice (application and window), or nothing to change
    qCInfo(lcUi) << "the system's language changed to" << preferred.value(0)
                 << "- interface follows:" << code;
    try {
        AppLocalizations::switchInterface(code);
    } catch (const std::exception& e) {
        qCWarning(lcUi) << "interface language not switched:" << e.what();
    }
}
