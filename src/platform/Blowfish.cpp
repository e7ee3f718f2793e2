/*
 * Encrypts and decrypts texts with Blowfish through the nettle library, which is loaded at run
 * time. The result carries its own IV, so decrypt needs only the key text and the bytes. Both
 * directions prepare the key in setKey and look at the load error before calling into the library;
 * encrypt throws when it is missing, decrypt gives nullopt.
 */
#include "platform/Blowfish.h"

#include <nettle/blowfish.h>
#include <nettle/cbc.h>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <stdexcept>

#include "platform/OnUseLibrary.h"

namespace platform::Blowfish {

namespace {

constexpr int Block = BLOWFISH_BLOCK_SIZE;

// nettle is opened on the first password that is read or written.
// clang-format off
#define PACTILO_NETTLE_FUNCTIONS(X) \
    X(nettle_blowfish_set_key) \
    X(nettle_blowfish_encrypt) \
    X(nettle_blowfish_decrypt) \
    X(nettle_cbc_encrypt) \
    X(nettle_cbc_decrypt)
// clang-format on

PACTILO_ON_USE_LIBRARY(Nettle, PACTILO_NETTLE_FUNCTIONS, PACTILO_NETTLE_SONAME);

// Opened once on first use and shared by all callers. If opening failed, error is set and the
// function pointers must not be called.
const Nettle &nettle() {
    static const Nettle functions;
    return functions;
}

void setKey(const Nettle &lib, blowfish_ctx &ctx, const QString &key) {
    QByteArray bytes = key.toUtf8();
    // Blowfish needs at least one key byte.
    if (bytes.isEmpty())
        bytes = QByteArray(1, '\0');
    // A weak key is still usable; nettle merely reports it.
    lib.nettle_blowfish_set_key(&ctx, size_t(bytes.size()),
                                reinterpret_cast<const uint8_t *>(bytes.data()));
}

// nettle's CBC routine calls back with only the cipher context, so the block function is looked up
// through nettle() again.
void encryptBlocks(const void *ctx, size_t length, uint8_t *dst, const uint8_t *src) {
    nettle().nettle_blowfish_encrypt(static_cast<const blowfish_ctx *>(ctx), length, dst, src);
}

void decryptBlocks(const void *ctx, size_t length, uint8_t *dst, const uint8_t *src) {
    nettle().nettle_blowfish_decrypt(static_cast<const blowfish_ctx *>(ctx), length, dst, src);
}

}  // namespace

QByteArray encrypt(const QString &key, const QString &plain) {
    if (plain.isEmpty())
        return QByteArray();
    const Nettle &lib = nettle();
    if (!lib.error.isEmpty())
        throw std::runtime_error("The password cipher is missing: " + lib.error.toStdString());

    QByteArray data = plain.toUtf8();
    // Padding is 1 to 8 bytes, never 0: 5 bytes of text get 3 bytes of value 3, and 8 bytes get 8
    // more of value 8, so decrypt can always tell how much to drop.
    const int pad = Block - int(data.size() % Block);
    data.append(pad, char(pad));

    QByteArray iv(Block, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(iv.data()),
                                          Block / int(sizeof(quint32)));

    blowfish_ctx ctx;
    setKey(lib, ctx, key);
    QByteArray out = iv;
    // The IV comes first, then the cipher text: 5 bytes of text give 8 + 8 = 16.
    out.resize(Block + data.size());
    QByteArray chain = iv;  // cbc_encrypt updates the IV in place
    lib.nettle_cbc_encrypt(&ctx, encryptBlocks, Block, reinterpret_cast<uint8_t *>(chain.data()),
                           size_t(data.size()), reinterpret_cast<uint8_t *>(out.data() + Block),
                           reinterpret_cast<const uint8_t *>(data.constData()));
    return out;
}

std::optional<QString> decrypt(const QString &key, const QByteArray &bytes) {
    if (bytes.isEmpty())
        return QString();
    // Padding is never empty, so the shortest input is the IV plus one block, 16 bytes. This also
    // makes plain.back() below valid.
    if (bytes.size() < 2 * Block || bytes.size() % Block != 0)
        return std::nullopt;
    // Without the cipher the bytes cannot be deciphered; the record keeps them.
    const Nettle &lib = nettle();
    if (!lib.error.isEmpty())
        return std::nullopt;

    blowfish_ctx ctx;
    setKey(lib, ctx, key);
    QByteArray chain = bytes.left(Block);
    const qsizetype length = bytes.size() - Block;
    QByteArray plain(length, Qt::Uninitialized);
    lib.nettle_cbc_decrypt(&ctx, decryptBlocks, Block, reinterpret_cast<uint8_t *>(chain.data()),
                           size_t(length), reinterpret_cast<uint8_t *>(plain.data()),
                           reinterpret_cast<const uint8_t *>(bytes.constData() + Block));

    const int pad = static_cast<unsigned char>(plain.back());
    if (pad < 1 || pad > Block)
        return std::nullopt;
    // If the last byte is 3, the last three bytes must all be 3; a single block of 8 then leaves
    // 5.
    for (qsizetype i = length - pad; i < length; ++i) {
        if (static_cast<unsigned char>(plain.at(i)) != pad)
            return std::nullopt;
    }
    plain.chop(pad);

    // A leading byte-order mark is part of the password, not a marker.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    // decode() does its work on conversion to QString; with auto here, hasError() would be asked
    // too early.
    QString text = decoder.decode(plain);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

}  // namespace platform::Blowfish
