/*
 * Feeds the language page from LanguageChoice and hands a pick back to it, moving the mark before
 * the switch runs.
 */
#include "LanguagePageController.h"

#include "presentation/LanguageChoice.h"
#include "utils/ServiceRegistry.h"

#include <QVariantMap>

LanguagePageController::LanguagePageController(QObject* parent)
    : QObject(parent), m_currentCode(LanguageChoice::markedCode()) {}

QVariantList LanguagePageController::languages() const {
    QVariantList list;
    for (const LanguageChoice::Language& language : LanguageChoice::languages())
        list.append(QVariantMap{{"name", language.name}, {"code", language.code}});
    return list;
}

void LanguagePageController::changeLan(const QString& code) {
    // A code that has no name in LanguageChoice is dropped here, so neither the mark nor the
    // language changes.
    if (LanguageChoice::nameOf(code).isEmpty())
        return;
    if (m_currentCode != code) {
        m_currentCode = code;
        emit currentCodeChanged();
    }
    Services::shared<LanguageChoice>().choose(code);
}
