#pragma once

#include <QtGlobal>

// Every limit the backend holds strangers to, in one place. What the client sends is small: a
// request line, a dozen headers and a JSON object of a few short members.
namespace limits {

// ---- the size and shape of a request ------------------------------------------------------

// Request line and headers; a client's are well under 1 KiB.
inline constexpr qsizetype kMaxHeadBytes = 16 * 1024;
// A body; the largest the client sends (a sign-up) is about 200 bytes.
inline constexpr qsizetype kMaxBodyBytes = 64 * 1024;
// JSON bodies: containers inside one another, and members of any one object. The client's
// bodies are flat objects of at most five members.
inline constexpr int kMaxJsonDepth = 8;
inline constexpr int kMaxJsonMembers = 64;

// After refusing a request, how long its connection stays (reading nothing) so that the refusal
// reaches a client that is still sending, before it is cut.
inline constexpr int kLingerMs = 2000;

// ---- how often -------------------------------------------------------------------------

// At most `count` events within `seconds`.
struct Rate {
    int count;
    qint64 seconds;
};
inline constexpr qint64 kMinute = 60;
inline constexpr qint64 kHour = 60 * kMinute;
inline constexpr qint64 kDay = 24 * kHour;

// New device accounts per source (each may carry a trial membership). A source is one IPv4
// address or one IPv6 /64, so a household or an office behind one address shares these.
inline constexpr Rate kNewDevicesPerSourceHourly{30, kHour};
inline constexpr Rate kNewDevicesPerSourceDaily{100, kDay};

// Verification codes mailed per address (besides the gap between two, an option) and per
// source, so that nobody's mailbox can be flooded and no source can flood many.
inline constexpr Rate kCodesPerAddressHourly{10, kHour};
inline constexpr Rate kCodesPerAddressDaily{20, kDay};
inline constexpr Rate kCodesPerSourceHourly{30, kHour};
inline constexpr Rate kCodesPerSourceDaily{100, kDay};

// Wrong codes per address across all its codes: with six digits, twenty guesses a day leave
// an attacker a chance of one in fifty thousand a day. Each code also dies after five.
inline constexpr Rate kWrongCodesPerAddress{20, kDay};
inline constexpr Rate kWrongCodesPerSource{50, kHour};

// Wrong passwords pause sign-in for one address from one source only: a stranger guessing
// never locks the owner out of their own account.
inline constexpr Rate kWrongPasswordsPerAddressAndSource{10, 15 * kMinute};
// Sign-ins for many addresses from one source (unknown addresses included).
inline constexpr Rate kWrongPasswordsPerSource{50, kHour};

// Passwords and device keys are hashed on worker threads; past this many waiting, sign-ins
// that need a hash are turned away at once instead of queueing without end.
inline constexpr int kMaxPendingHashes = 64;

// Keys each in-memory rate limit remembers; beyond it those seen longest ago are forgotten.
inline constexpr qsizetype kMaxTrackedKeys = 20000;

} // namespace limits
