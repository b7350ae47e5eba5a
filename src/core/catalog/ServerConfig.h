#pragma once

#include <QCoro/QCoroTask>
#include <QString>

// The server's configuration entries as they concern this client at start-up.
class ServerConfig {
public:
    struct Reading {
        // False exactly when the server names, for this platform, a version newer than ours.
        bool versionCurrent = true;
        // The server's announcement for this platform; empty when it has none.
        QString announcement;
    };

    // Fetches the entries once. A failed request reads as current and without announcement.
    // Stores our version for the request headers when the server's version entry is found.
    // Throws when the entries are not a list or the version entry has no text.
    static QCoro::Task<Reading> read();
    static QCoro::Task<bool> isVersionCurrent();

    // The last announcement shown is kept as a digest of its text: each text is shown once.
    static bool isAnnouncementNew(const QString& text);
    static void rememberAnnouncementShown(const QString& text);
};
