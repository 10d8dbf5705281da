#pragma once

#include <QByteArray>
#include <QIODevice>

#include <array>

namespace qlx {

// Item content cipher. Enciphered pages and attachment data keep the plain
// length: every complete 16-byte block is AES-128 enciphered on its own
// (code book mode, no IV, no padding) under K = MD5(password || salt), and a
// final incomplete block of 1 to 15 bytes stays in plain form. Nothing in the
// output tells a wrong key; check the password with HashItemPassword first.
//
// Passwords are the UTF-8 bytes of the text as typed.
//
// The functions throw std::runtime_error only when libcrypto offers no MD5 or
// AES-128 (a broken installation).

// Mixed into the key and the verifier. Every enciphered item and every stored
// verifier depends on these bytes: they must never change.
inline constexpr std::array<unsigned char, 16> kItemPasswordSalt = {
    0x7D, 0xD3, 0xAB, 0xAE, 0x10, 0xAA, 0xB9, 0xBD,
    0xCC, 0x0D, 0x0C, 0x10, 0x0A, 0x3E, 0xFA, 0x1A};

// The 16-byte key MD5(password || salt). The caller should wipe it after use.
QByteArray ItemKey(const QByteArray& passwordUtf8);

// Read `source` from position 0 to its end in pieces of 8192 bytes and write
// the result at `dest`'s current position. Return false only when a device
// cannot be read or written.
bool EncryptStream(QIODevice& source, const QByteArray& passwordUtf8, QIODevice& dest);
bool DecryptStream(QIODevice& source, const QByteArray& passwordUtf8, QIODevice& dest);

QByteArray EncryptBytes(const QByteArray& data, const QByteArray& passwordUtf8);
QByteArray DecryptBytes(const QByteArray& data, const QByteArray& passwordUtf8);

// The 16-byte password verifier kept in the head record:
// H = MD5(password || salt), then 1001 times H = MD5(H || salt).
QByteArray HashItemPassword(const QByteArray& passwordUtf8);

}  // namespace qlx
