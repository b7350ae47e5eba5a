// libFuzzer target: the configuration's AES envelope. Any pair of Base64 texts is decrypted or
// refused with an exception; and any plain text, sealed as the backend seals it, opens to itself.
#include "utils/ConfigCipher.h"

#include <QByteArray>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <openssl/evp.h>
#include <stdexcept>

namespace {

const QByteArray kKey = QByteArrayLiteral("0123456789abcdef0123456789abcdef");

// AES-256-CBC with PKCS#7 padding, as the backend seals a configuration.
QByteArray seal(const QByteArray& plain, const QByteArray& iv) {
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        EVP_CIPHER_CTX_free);
    QByteArray out(plain.size() + 16, Qt::Uninitialized);
    int written = 0, last = 0;
    if (!EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr,
                            reinterpret_cast<const unsigned char*>(kKey.constData()),
                            reinterpret_cast<const unsigned char*>(iv.constData())) ||
        !EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &written,
                           reinterpret_cast<const unsigned char*>(plain.constData()), int(plain.size())) ||
        !EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + written, &last))
        throw std::runtime_error("sealing failed");
    out.truncate(written + last);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    // "iv\ncipher text", both as Base64 text of any shape
    const qsizetype split = input.indexOf('\n');
    const QString iv = QString::fromUtf8(input.left(split < 0 ? 0 : split));
    const QString encrypted = QString::fromUtf8(split < 0 ? input : input.mid(split + 1));
    try {
        (void)ConfigCipher::decryptAES(encrypted, iv, kKey);
    } catch (const std::exception&) {
    }

    // the input as plain text, sealed and opened again
    const QString plain = QString::fromUtf8(input);
    const QByteArray plainBytes = plain.toUtf8(); // malformed UTF-8 replaced on both sides
    const QByteArray ivBytes = QByteArray(16, char(size % 251));
    const QString opened = ConfigCipher::decryptAES(QString::fromLatin1(seal(plainBytes, ivBytes).toBase64()),
                                                    QString::fromLatin1(ivBytes.toBase64()), kKey);
    if (opened != plain) {
        std::fprintf(stderr, "a sealed text did not open to itself\n");
        std::abort();
    }
    return 0;
}
