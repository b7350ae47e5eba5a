#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QEvent;

// The user's interface language: the four choices of the language page, which of them the
// stored "lan" marks, and the change itself (interface at once, the tray told, "language" and
// "lan" stored). It also follows the operating system when the system reports a locale change.
class LanguageChoice : public QObject {
    Q_OBJECT
public:
    struct Language {
        QString name; // in its own language
        QString code;
    };

    explicit LanguageChoice(QObject* parent = nullptr);
    ~LanguageChoice() override;

    // In the order the page lists them.
    static const QList<Language>& languages();
    // The display name of a listed code; empty for any other.
    static QString nameOf(const QString& code);
    // What the page marks: the stored "lan" up to its "_", or "en" when nothing is stored or
    // the stored language is not one of the four.
    static QString markedCode();

    // Switches the interface to a listed language, relabels the tray (through `chosen`) and
    // stores "language" and "lan" without waiting for the writes. Choosing the language already
    // shown runs all of it again. False, and nothing changes, for a code that is not listed.
    bool choose(const QString& code);

    // From now on a locale change reported by the operating system (QEvent::LocaleChange on the
    // application object or a window) puts the interface in the system's primary language; the
    // tray keeps its labels and nothing is stored.
    void followSystemChanges();
    // Where the system's preferred languages come from (tests stand in for the system).
    void setSystemLanguages(std::function<QStringList()> languages) {
        m_systemLanguages = std::move(languages);
    }

signals:
    // A language was chosen: the tray rebuilds its menu in it.
    void chosen(const QString& code);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followSystem();

    std::function<QStringList()> m_systemLanguages;
    bool m_following = false;
};
