/*
 * Decrypts Base64-wrapped AES configurations and computes password digests, with OpenSSL doing the
 * decoding and decryption. The short decryptAES() takes the key from Settings and passes it to the
 * long one, which decodes both inputs, checks the sizes and only then starts the cipher. Each
 * failure on that path ends in an exception, so no partial plain text is returned.
 */
#include "utils/ConfigCipher.h"

#include "utils/Settings.h"

#include <QCryptographicHash>
#include <QStringDecoder>
#include <memory>
#include <openssl/evp.h>
#include <optional>
#include <stdexcept>

namespace {

// Strict Base64 through OpenSSL: configurations run to megabytes, and Qt's decoder is several
// times slower on them. None for anything that is not whole, padded Base64.
std::optional<QByteArray> decodeBase64(const QByteArray& text) {
    if (text.size() % 4 != 0)
        return std::nullopt;
    QByteArray out(text.size() / 4 * 3, Qt::Uninitialized);
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.constData()), int(text.size()));
    if (n < 0)
        return std::nullopt;
    // EVP_DecodeBlock counts padding as zero bytes.
    const int padding = text.endsWith("==") ? 2 : text.endsWith('=') ? 1 : 0;
    // Four characters always decode to three bytes, padding included: "QUI=" gives n = 3, and
    // taking off one padding byte leaves the two real ones.
    out.truncate(n - padding);
    return out;
}

} // namespace

QString ConfigCipher::passwordDigest(const QString& text) {
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString ConfigCipher::decryptAES(const QString& encrypted, const QString& iv) {
    return decryptAES(encrypted, iv, Settings::configKey().toUtf8());
}

QString ConfigCipher::decryptAES(const QString& encrypted, const QString& iv, const QByteArray& key) {
    const std::optional<QByteArray> ivBytes = decodeBase64(iv.toLatin1());
    const std::optional<QByteArray> cipher = decodeBase64(encrypted.toLatin1());
    if (!ivBytes || !cipher)
        throw std::runtime_error("configuration is not valid Base64");
    // OpenSSL gets bare pointers and reads 32 and 16 bytes from them whatever the arrays hold, so
    // the sizes must be checked first.
    if (key.size() != 32 || ivBytes->size() != 16)
        throw std::runtime_error("configuration key must be 32 bytes and iv 16 bytes");

    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        EVP_CIPHER_CTX_free);
    // One extra block of room, because an update may write up to a block more than it was given.
    QByteArray plain(cipher->size() + 16, Qt::Uninitialized);
    int written = 0, tail = 0;
    const auto* in = reinterpret_cast<const unsigned char*>(cipher->constData());
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    if (!ctx ||
        EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr,
                           reinterpret_cast<const unsigned char*>(key.constData()),
                           reinterpret_cast<const unsigned char*>(ivBytes->constData())) != 1 ||
        EVP_DecryptUpdate(ctx.get(), out, &written, in, int(cipher->size())) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), out + written, &tail) != 1)
        throw std::runtime_error("configuration could not be decrypted (wrong key or padding)");
    // Update holds back the last block until Final has checked and removed its padding. For 20
    // bytes of text in 32 bytes of cipher, written is 16 and tail is 4.
    plain.truncate(written + tail);
    QStringDecoder utf8(QStringDecoder::Utf8);
    return utf8.decode(plain);
}
