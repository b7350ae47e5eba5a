#pragma once

#include "platform/SystemProxy.h"
#include "platform/ToolProcess.h"

#include <QString>

// The macOS system proxy of one network service (web, secure web and SOCKS) through
// networksetup; when macOS refuses the direct change, the same change through osascript with
// an administrator's approval. The record names the service: {"facility":"macos","service":…}.
class MacSystemProxy : public SystemProxy {
public:
    static inline const QString kFallbackService = QStringLiteral("Wi-Fi");

    using SystemProxy::SystemProxy;
    QString facility() const override { return QStringLiteral("macos"); }
    QCoro::Task<Json> prepare() override;
    QCoro::Task<bool> point(Json record) override;
    QCoro::Task<bool> undo(Json record) override;
    // The active service and the one the record names, when the user moved between them.
    QCoro::Task<bool> clear(Json record) override;
    // Read with -getwebproxy and its kin, which need no administrator. Pointing is not read
    // back: networksetup reads and writes the one system configuration store, and three more
    // runs of it would slow every connect.
    QCoro::Task<bool> stillLeadsToCore(Json record) override;
    QCoro::Task<std::optional<Json>> moved(Json record) override;

    // The network service of the default route; "Wi-Fi" whenever that cannot be told.
    QCoro::Task<QString> detectActiveService();

    static QString serviceOf(const Json& record);

private:
    QCoro::Task<bool> pointProxyOf(QString service);
    QCoro::Task<bool> turnOffProxyOf(QString service);
    QCoro::Task<tools::ToolResult> runAsAdministrator(QString shellCommand);
    Json recordFor(const QString& service) const;
};
