#pragma once

#include <QtGlobal>

namespace http {

// What one exchange may cost at most, however the other side behaves.
struct Limits {
    int idleMs;      // no bytes moving for this long ends it
    int totalMs;     // the whole exchange, however slowly the bytes come
    qint64 maxBytes; // the answer's body; one that grows past this ends the exchange
};

// Every answer the client reads from the network, bounded in one place. Each bound leaves wide
// room over what real answers need. (JSON text has limits of its own on nesting and object
// width, in utils/ConfigText.h.)
namespace limits {

// The backend's API. The largest answer is the encrypted configuration: a provider with a
// hundred nodes sends some 40 KB. A large answer that still fits is parsed off the UI thread.
inline constexpr Limits kApi{5000, 25000, 4 * 1024 * 1024};
// The host file names one address; the trace endpoint answers a dozen short lines.
inline constexpr Limits kHostFile{1000, 3000, 4 * 1024};
inline constexpr Limits kTrace{1000, 3000, 16 * 1024};
// The core's control interface: the delays of every node, a switch of the selector, a ping.
inline constexpr Limits kCoreDelays{10000, 15000, 1024 * 1024};
inline constexpr Limits kCoreSelect{2000, 4000, 64 * 1024};
inline constexpr Limits kCorePing{1000, 2000, 64 * 1024};
// One line of the core's traffic stream ({"up":n,"down":n}); a longer one is dropped unread.
inline constexpr qsizetype kMaxTrafficLine = 64 * 1024;
// A server's message, as far as it is kept, shown or logged.
inline constexpr int kMaxMessageChars = 1000;

} // namespace limits
} // namespace http
