#pragma once

#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <memory>
#include <optional>

// The message catalogue: one compiled Linguist file per language, looked up by entry ID.
class AppLocalizations {
public:
    // In this order.
    static const QStringList& supportedLanguages();

    // A deprecated language code replaced by its current one ("iw" → "he", "in" → "id", …).
    static QString canonicalLanguage(const QString& code);
    static bool isSupported(const QString& languageCode);

    // The catalogue of a supported language; throws std::invalid_argument naming the locale otherwise.
    static std::unique_ptr<QTranslator> lookupAppLocalizations(const QString& languageCode);

    // The language the interface starts in: the first of the system's preferred languages we
    // support, else English.
    static QString startupLanguage(const QStringList& preferred = QLocale::system().uiLanguages());

    // The tray's catalogue at start-up: the stored "lan" ("zh", "zh_CN"), or the language the
    // interface chose when none is stored (so that the tray never speaks another language than
    // the window, also under a locale no catalogue has, such as "C"). None when the stored
    // language is not supported.
    static std::unique_ptr<QTranslator> trayCatalogue(const std::optional<QString>& lan,
                                                      const QString& interfaceLanguage = currentLanguage());

    // The language of the interface's catalogue right now ("en" until one is chosen).
    static QString currentLanguage();
    // Records the interface language and tells languageChanges() listeners; texts computed in
    // C++ (node names, badges, the account header) are read again on that signal.
    static void setCurrentLanguage(const QString& code);

    // Makes a supported language the interface's: its catalogue replaces the one installed
    // here before and listeners are told. Only the texts change: numbers and dates keep the
    // system's format. Throws std::invalid_argument for an unsupported language (the catalogue
    // stays as it was).
    static void switchInterface(const QString& languageCode);

    // An entry of a given catalogue, or `fallback` without one.
    static QString text(const QTranslator* catalogue, const char* id, const QString& fallback);
};

// Emits `changed` after every setCurrentLanguage(), the same language again included (choosing
// the language already shown still runs the whole change).
class LanguageChanges : public QObject {
    Q_OBJECT
public:
    static LanguageChanges& instance();

signals:
    void changed(const QString& code);
};
