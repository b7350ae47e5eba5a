#pragma once

#include "utils/Json.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

// Walks over configuration text as the program holds it (UTF-16) without building a document:
// configurations run to megabytes and pass here on every connect.
namespace configtext {

// The text without insignificant white space, every token as written; none when it is not JSON.
std::optional<QString> compact(QStringView text);
bool isJson(QStringView text);

// For valid JSON only: an object's members and an array's elements, in their order; the
// values point into the given text.
struct Member {
    QString key;
    QStringView value;
    QStringView whole; // "key":value as written
};
QList<Member> members(QStringView object);
QList<QStringView> elements(QStringView array);
// A string value's text, anything else as written.
QString asText(QStringView value);

} // namespace configtext

// The configuration the core runs with, and the files it is kept in.
namespace coreconfig {

// The core's local mixed (HTTP and SOCKS) listener, which the system proxy points at.
inline const QString kProxyHost = QStringLiteral("127.0.0.1");
inline constexpr int kProxyPort = 17890;
// The core's control interface, whatever the backend asked for: loopback only.
inline const QString kControlAddress = QStringLiteral("127.0.0.1:33564");

// The one inbound the core gets: {"listen":"127.0.0.1","listen_port":17890,"tag":"mixed-in",
// "type":"mixed","sniff":true,"sniff_override_destination":true,"set_system_proxy":false}.
Json replacementInbound();

// The backend's configuration narrowed to what the core may do on the user's machine:
// - "inbounds" is exactly [replacementInbound()], in the member's place (appended when absent);
// - "experimental"."clash_api" listens on kControlAddress, answers only `secret`, and serves
//   no web UI ("external_ui", "external_ui_download_url", "external_ui_download_detour" go);
// - "services", "endpoints" and "log"."output" go (listeners of their own, files anywhere);
// - the core reads keys ignoring letter case, so a member it would take for one of these
//   ("Inbounds", "EXPERIMENTAL", "Log", "Clash_API", "Secret", "Output", ...) goes too, as do
//   repeats of "inbounds", "experimental" and "log": ours are the only ones it sees.
// Everything else passes as written, white space removed, in its order.
//
// Returns std::nullopt when the text is not a JSON object, or "experimental", its "clash_api"
// or "log" is neither an object nor null; `error` (if given) then says why. Never throws.
// Without a result the core must not be started: the unadapted text would give it listeners
// and files we never agreed to.
std::optional<QString> adapt(const QString& config, const QString& secret, QString* error = nullptr);

// Writes `bytes` to `path` atomically (a temporary file beside it, renamed over it), readable
// and writable by the user only (0600) from the first byte on. The directory must exist. On
// failure the old file, if any, is untouched and `error` (if given) says why.
bool writePrivateFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Makes `path` a directory only the user can enter (0700): missing parents are created the same
// way, and an existing `path` loses any group and other permissions. Existing parents are left
// as they are. On failure `error` (if given) says why.
bool makePrivateDir(const QString& path, QString* error = nullptr);

} // namespace coreconfig
