/*
 * Supplies random values, SHA-256 digests, AES encryption and salted hashes for stored secrets. A
 * hashed secret is one string of four fields split by "$": scheme, iterations, salt and hash.
 * Verification takes the iterations and salt from that string, so raising the cost for new hashes
 * leaves older ones valid. Failures of the random generator or of PBKDF2 throw, whereas encryption
 * returns nothing.
 */
#include "Crypto.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QStringList>
#include <memory>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <stdexcept>

namespace Crypto {

// The buffer starts uninitialised, so a failed draw must throw rather than return it.
QByteArray randomBytes(int count) {
    QByteArray out(count, Qt::Uninitialized);
    if (count > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), count) != 1)
        throw std::runtime_error("the random generator failed");
    return out;
}

// The text is twice as long as the count: 16 bytes give 32 hex characters.
QString randomToken(int bytes) {
    return QString::fromLatin1(randomBytes(bytes).toHex());
}

// Leading zeros occur, as in "004217", so the result must stay text.
QString randomDigits(int digits) {
    QString out;
    out.reserve(digits);
    // The system generator draws from the operating system's secure source.
    for (int i = 0; i < digits; ++i)
        out.append(QChar(u'0' + QRandomGenerator::system()->bounded(10)));
    return out;
}

QString sha256Hex(const QByteArray& data) {
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

// Key and IV are raw bytes of exactly 32 and 16. The IV is not part of the output, so whoever
// decrypts must get it separately.
std::optional<QByteArray> aes256CbcEncrypt(const QByteArray& plain, const QByteArray& key,
                                           const QByteArray& iv) {
    if (key.size() != 32 || iv.size() != 16)
        return std::nullopt;

    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        EVP_CIPHER_CTX_free);
    if (!ctx)
        return std::nullopt;

    const auto* k = reinterpret_cast<const unsigned char*>(key.constData());
    const auto* v = reinterpret_cast<const unsigned char*>(iv.constData());
    if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, k, v) != 1)
        return std::nullopt; // PKCS#7 padding is OpenSSL's default

    // Padding adds 1 to 16 bytes, so 16 spare bytes always suffice. For 20 bytes of input the
    // buffer holds 36; the update writes 16, the final step 16 more, and the result is cut to 32.
    QByteArray out(plain.size() + 16, Qt::Uninitialized);
    int written = 0;
    int tail = 0;
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_EncryptUpdate(ctx.get(), dst, &written, reinterpret_cast<const unsigned char*>(plain.constData()),
                          static_cast<int>(plain.size())) != 1)
        return std::nullopt;
    if (EVP_EncryptFinal_ex(ctx.get(), dst + written, &tail) != 1)
        return std::nullopt;
    out.truncate(written + tail);
    return out;
}

} // namespace Crypto

namespace {

constexpr int kSaltBytes = 16;
// Changing this length makes existing hashes fail, because verification compares sizes. The salt
// length can change freely, as it is read back from the stored text.
constexpr int kHashBytes = 32;
const QLatin1String kHashScheme("pbkdf2-sha256");

QByteArray pbkdf2(const QByteArray& secret, const QByteArray& salt, int iterations) {
    QByteArray out(kHashBytes, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()),
                          iterations, EVP_sha256(), kHashBytes,
                          reinterpret_cast<unsigned char*>(out.data())) != 1)
        throw std::runtime_error("PBKDF2 failed");
    return out;
}

} // namespace

// A fresh salt makes two hashes of the same secret differ, so they can't be compared as strings;
// use verifySecret(). Hex never contains "$", which keeps the fields separable.
QString Crypto::hashSecret(const QString& secret, int iterations) {
    const QByteArray salt = randomBytes(kSaltBytes);
    const QByteArray hash = pbkdf2(secret.toUtf8(), salt, iterations);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kHashScheme)
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(hash.toHex()));
}

// Looks at the prefix only; a damaged value can pass here and still fail verification.
bool Crypto::isHashedSecret(const QString& stored) {
    return stored.startsWith(kHashScheme + QLatin1Char('$'));
}

bool Crypto::verifySecret(const QString& stored, const QString& secret) {
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != kHashScheme)
        return false;
    bool ok = false;
    // Text that is not a number, or one too large for int, clears `ok`.
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations <= 0)
        return false;
    const QByteArray expected = QByteArray::fromHex(parts[3].toLatin1());
    const QByteArray actual = pbkdf2(secret.toUtf8(), QByteArray::fromHex(parts[2].toLatin1()), iterations);
    // Sizes are compared first because CRYPTO_memcmp reads the same length from both buffers. It
    // takes the same time wherever the bytes differ, so timing does not reveal how much matched.
    return expected.size() == actual.size() &&
           CRYPTO_memcmp(expected.constData(), actual.constData(), size_t(actual.size())) == 0;
}
