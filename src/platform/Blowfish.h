#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The portal password cipher: Blowfish in CBC mode, a random 8-byte IV in front of the
// cipher text, PKCS#7 padding. The key is the UTF-8 bytes of the key text.
namespace platform::Blowfish {

// Empty text gives empty bytes.
QByteArray encrypt(const QString &key, const QString &plain);

// Empty bytes give "". Bytes of the wrong length, with bad padding or whose plain text is not
// UTF-8 cannot be deciphered: nullopt.
std::optional<QString> decrypt(const QString &key, const QByteArray &bytes);

}  // namespace platform::Blowfish
