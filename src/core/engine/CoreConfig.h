#pragma once

#include "utils/ConfigText.h"
#include "utils/Json.h"
#include "utils/PrivateFiles.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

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

// The file name of the core's own cache (its selections, fake-IP and DNS bookkeeping) inside
// the directory adapt() is given: the only place the core may write besides its log stream.
inline const QString kCacheFileName = QStringLiteral("cache.db");

// The backend's configuration narrowed to what a client needs, by an allow-list (see
// CoreConfig.cpp for every member kept, dropped and refused):
// - "inbounds" is exactly [replacementInbound()], in the member's place (appended when absent);
// - "experimental"."clash_api" listens on kControlAddress and answers only `secret`;
// - "log", "dns", "outbounds" and "route" keep what a client uses; an outbound type the core we
//   ship does not carry goes, and with it its tag in the groups;
// - "experimental"."cache_file" keeps its options, its file forced to `workingDir`/kCacheFileName;
// - whatever else the backend wrote goes, with a debug line naming it.
// The core reads names ignoring case (Unicode simple case folding, the last of a name counting);
// so does this, and every name we keep is written once, spelt as the core documents it.
//
// Returns std::nullopt, with `error` (if given) naming the member by its JSON pointer and why,
// when the configuration would have the core run a program, read or write a file or socket of
// this machine, open a listener of its own or set the clock; or when the text is not a JSON object
// we can walk (broken, nested deeper than configtext::kMaxDepth, a section of the wrong kind).
// Never throws. Without a result the core must not be started.
std::optional<QString> adapt(const QString& config, const QString& secret, const QString& workingDir,
                             QString* error = nullptr);

// The runner keeps the configuration and its folders private through these.
using privatefiles::makePrivateDir;
using privatefiles::writePrivateFile;

} // namespace coreconfig
