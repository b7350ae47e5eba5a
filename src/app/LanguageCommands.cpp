/*
 * Answers the terminal's `language` command by checking the arguments, letting LanguageChoice make
 * the switch, and reading the language back for the reply, with exit code 2 for wrong usage and 1
 * for a failed switch.
 */
#include "LanguageCommands.h"

#include "presentation/LanguageChoice.h"
#include "utils/AppLocalizations.h"
#include "utils/Log.h"
#include "utils/ServiceRegistry.h"

QCoro::Task<std::optional<ControlServer::Reply>> runLanguageCommand(const QStringList& args) {
    if (args.value(0) != u"language")
        co_return std::nullopt;
    ControlServer::Reply reply;
    const QString code = args.value(1);
    // `language` alone leaves the code empty, and an unknown code has no name, so both end in the
    // usage reply before anything is switched.
    if (args.size() != 2 || LanguageChoice::nameOf(code).isEmpty()) {
        reply.lines << QStringLiteral("usage: orvane ctl language en|zh|ru|vi");
        reply.exitCode = 2;
        co_return reply;
    }
    qCInfo(lcApp) << "terminal control: language" << code;
    // The language page's own change: interface, tray and stored choice.
    if (!Services::shared<LanguageChoice>().choose(code)) {
        reply.lines << QStringLiteral("the language could not be switched (see the log)");
        reply.exitCode = 1;
        co_return reply;
    }
    reply.lines << languageStatusLine() + QStringLiteral(" (%1)").arg(LanguageChoice::nameOf(code));
    co_return reply;
}

QString languageStatusLine() {
    return QStringLiteral("language: ") + AppLocalizations::currentLanguage();
}
