#pragma once

#include <QString>

class ConfigCipher {
public:
    // MD5 of the UTF-8 bytes, 32 lower-case hex digits. Passwords leave the client only so.
    static QString passwordDigest(const QString& text);

    // AES-256-CBC with PKCS#7 padding; key = the configured key's UTF-8 bytes, iv and cipher
    // text in Base64. Malformed UTF-8 in the result is replaced, not refused.
    // Throws std::runtime_error on bad Base64, a wrong key length or wrong padding.
    static QString decryptAES(const QString& encrypted, const QString& iv);
    static QString decryptAES(const QString& encrypted, const QString& iv, const QByteArray& key);
};
