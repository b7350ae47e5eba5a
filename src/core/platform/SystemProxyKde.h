#pragma once

#include "platform/SystemProxy.h"

#include <QString>

// KDE Plasma's proxy settings: kioslaverc [Proxy Settings], ProxyType 1 (manual) with the
// HTTP, HTTPS and SOCKS entries of the core. The user's kioslaverc is read and written in
// place when it alone holds them (the common case); otherwise, and for anything in it we do
// not read exactly as KDE does, kreadconfig and kwriteconfig (6 or 5) take over. Running KDE
// programs are then told over the session bus to read them again.
// The record keeps each entry as it was, absent ones as null:
// {"facility":"kde","previous":{"ProxyType":"0","httpProxy":null,…}}.
class KdeSystemProxy : public SystemProxy {
public:
    using SystemProxy::SystemProxy;
    QString facility() const override { return QStringLiteral("kde"); }
    QCoro::Task<Json> prepare() override;
    QCoro::Task<bool> point(Json record) override;
    QCoro::Task<bool> undo(Json record) override;
    QCoro::Task<bool> restore(Json record) override;
    QCoro::Task<bool> readsAsPointed() override;
    QCoro::Task<bool> stillLeadsToCore(Json record) override;

    // kwriteconfig6/kreadconfig6 where KDE Frameworks 6 is installed, else the 5 ones; "" when
    // neither is.
    static QString writeTool();
    static QString readTool();
    // A KDE desktop (XDG_CURRENT_DESKTOP) with its config tools.
    static bool reachable();

private:
    QList<QPair<QString, QString>> entries() const; // key, our value
    QCoro::Task<std::optional<QString>> read(QString key);
    // Our entries' values, in the order of entries(), read all at once (reading changes nothing,
    // so the tool runs side by side instead of one after another).
    QCoro::Task<QList<std::optional<QString>>> readOurEntries();
    QCoro::Task<bool> readsAsOurs();
    QCoro::Task<bool> write(QString key, std::optional<QString> value);
    // The entries in one change of the file where we edit it, else one tool run each in order.
    QCoro::Task<bool> writeAll(QList<QPair<QString, std::optional<QString>>> values);
    // The user's kioslaverc when no system-wide one lies beside it; "" otherwise.
    static QString ownFile();
    static void tellProgramsToReread();
};
