#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace Crypto {

// Bytes from OpenSSL's generator; used for tokens and IVs, which must not be guessable.
QByteArray randomBytes(int count);

// A session token: `bytes` random bytes as lower-case hex.
QString randomToken(int bytes = 32);

// A numeric verification code with exactly `digits` digits (leading zeros kept).
QString randomDigits(int digits);

// Lower-case hex SHA-256; tokens are stored only in this form.
QString sha256Hex(const QByteArray& data);

// A password digest (or a device key) as it is kept: PBKDF2-HMAC-SHA256 with a salt of its own,
// written "pbkdf2-sha256$ITERATIONS$SALT$HASH" (hex). Slow on purpose (tens of milliseconds), so
// that a stolen database does not give the client-side digests away cheaply; fewer iterations
// only where nothing is kept (the fuzz target).
inline constexpr int kHashIterations = 120000;
QString hashSecret(const QString& secret, int iterations = kHashIterations);
// True when `secret` is what `stored` was made from.
bool verifySecret(const QString& stored, const QString& secret);
// False for a key kept as it came (databases from before hashing).
bool isHashedSecret(const QString& stored);

// AES-256-CBC with PKCS#7 padding. The key must be 32 bytes and the IV 16 bytes;
// anything else, or an OpenSSL failure, gives no value.
std::optional<QByteArray> aes256CbcEncrypt(const QByteArray& plain, const QByteArray& key,
                                           const QByteArray& iv);

} // namespace Crypto
