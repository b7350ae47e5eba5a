/*
 * Finds, loads and installs the translation catalogues, with language codes put into one canonical
 * form first. Callers pass a code in any letter case; it is canonicalised, compared with the
 * supported list and turned into a resource path. The interface and the tray use separate
 * catalogues: one is installed in the application, the other is handed to the caller to own and
 * read through text(). The current code lives in one static string, and changing it through
 * setCurrentLanguage() signals the LanguageChanges singleton.
 */
#include "utils/AppLocalizations.h"

#include "utils/Log.h"

#include <QCoreApplication>
#include <QHash>
#include <stdexcept>

const QStringList& AppLocalizations::supportedLanguages() {
    static const QStringList languages{"en", "ru", "vi", "zh"};
    return languages;
}

QString AppLocalizations::canonicalLanguage(const QString& code) {
    // The standard replacements of withdrawn ISO 639 codes.
    static const QHash<QString, QString> replaced{{"in", "id"}, {"iw", "he"},   {"ji", "yi"}, {"jw", "jv"},
                                                  {"mo", "ro"}, {"aam", "aas"}, {"no", "nb"}, {"tl", "fil"},
                                                  {"sh", "sr"}, {"tw", "ak"}};
    const QString lower = code.toLower();
    // The lower-cased code is also the default, so "IW" becomes "he" while "EN", which has no
    // replacement, becomes "en".
    return replaced.value(lower, lower);
}

bool AppLocalizations::isSupported(const QString& languageCode) {
    return supportedLanguages().contains(canonicalLanguage(languageCode));
}

std::unique_ptr<QTranslator> AppLocalizations::lookupAppLocalizations(const QString& languageCode) {
    const QString code = canonicalLanguage(languageCode);
    if (!supportedLanguages().contains(code))
        throw std::invalid_argument("no message catalogue for the locale \"" + languageCode.toStdString() +
                                    "\"");
    auto catalogue = std::make_unique<QTranslator>();
    if (!catalogue->load(QStringLiteral(":/i18n/orvane_%1.qm").arg(code)))
        throw std::runtime_error("the message catalogue for \"" + code.toStdString() + "\" is missing");
    return catalogue;
}

QString AppLocalizations::startupLanguage(const QStringList& preferred) {
    for (const QString& tag : preferred) {
        // QLocale reduces a full tag to language and territory: "zh-Hans-CN" gives "zh_CN", whose
        // first section is "zh". A tag it does not know becomes the "C" locale, which matches
        // nothing here and is passed over.
        const QString code = canonicalLanguage(QLocale(tag).name().section(u'_', 0, 0));
        if (supportedLanguages().contains(code))
            return code;
    }
    return QStringLiteral("en");
}

std::unique_ptr<QTranslator> AppLocalizations::trayCatalogue(const std::optional<QString>& lan,
                                                             const QString& interfaceLanguage) {
    QString language;
    if (lan && !lan->isEmpty()) {
        const QStringList parts = lan->split(u'_');
        // "zh" and "zh_CN" both go on as "zh"; "zh_" has a separator with nothing after it and
        // counts as malformed.
        if (lan->contains(u'_') && (parts.size() < 2 || parts[1].isEmpty())) {
            qCWarning(lcUi) << "stored language malformed, tray without catalogue:" << *lan;
            return nullptr;
        }
        language = parts[0];
    } else {
        language = interfaceLanguage;
    }
    try {
        return lookupAppLocalizations(language);
    } catch (const std::exception& e) {
        // Both failures of the lookup end here, an unsupported language and a catalogue that does
        // not load, so the tray falls back to its built-in texts instead of stopping start-up.
        qCInfo(lcUi) << "tray without catalogue:" << e.what();
        return nullptr;
    }
}

QString AppLocalizations::text(const QTranslator* catalogue, const char* id, const QString& fallback) {
    if (!catalogue)
        return fallback;
    const QString found = catalogue->translate("", id);
    // An entry that is missing and one translated as empty text look the same here; both give the
    // fallback.
    return found.isEmpty() ? fallback : found;
}

namespace {
QString& current() {
    static QString code = QStringLiteral("en");
    return code;
}
} // namespace

QString AppLocalizations::currentLanguage() {
    return current();
}
void AppLocalizations::setCurrentLanguage(const QString& code) {
    current() = canonicalLanguage(code);
    emit LanguageChanges::instance().changed(current());
}

void AppLocalizations::switchInterface(const QString& languageCode) {
    // Only one interface catalogue is installed at a time: the newest installed wins a lookup,
    // and an old one left behind would still answer for entries the new one lacks.
    static std::unique_ptr<QTranslator> installed;
    // Loaded before anything is removed: if this throws, the old catalogue is still installed and
    // the current language unchanged.
    std::unique_ptr<QTranslator> catalogue = lookupAppLocalizations(languageCode);
    if (installed)
        QCoreApplication::removeTranslator(installed.get());
    installed = std::move(catalogue);
    QCoreApplication::installTranslator(installed.get());
    qCInfo(lcUi) << "interface language:" << canonicalLanguage(languageCode);
    // Comes last because listeners read their texts again during the signal and must already find
    // the new catalogue.
    setCurrentLanguage(languageCode);
}

LanguageChanges& LanguageChanges::instance() {
    static LanguageChanges changes;
    return changes;
}
