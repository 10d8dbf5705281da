#pragma once

#include "engine/ContainerFormat.h"

#include <QByteArray>
#include <array>
#include <cstdint>
#include <memory>

// File-password protection of a database file.
//
// The password (its UTF-8 bytes) and the random salt kept in the crypto
// header give a key-encryption key through PBKDF2-HMAC-SHA256. That key
// enciphers (AES-128-CTR) the 256-byte random control block; the header keeps
// the CRC-32 check value of the plain block, which tells a wrong password at
// opening. The key that enciphers pages is derived from the plain control
// block, so every connection that knows the password uses the same page key.
//
// Pages are enciphered with AES-128-GCM: a fresh random 12-byte IV for every
// write and a 16-byte tag, both kept in the page header, and the page number
// as additional data, so a changed, swapped or truncated page is detected.
// A page of zeros counts as never written only beyond the database size
// SQLite committed; within it, it is a damaged page like any other change.
//
// Not detected, as with other page-level database ciphers: an older
// enciphered copy of a page put back in place of the current one (its IV and
// tag are its own, and the page number is the same). SQLite's integrity check
// sees the index mismatch such a page leaves behind.
class PageCipher {
 public:
  static constexpr int kKdfIterations = 100000;
  static constexpr std::uint8_t kModeGcmPbkdf2 = 1;
  static constexpr int kIvSize = 12;
  static constexpr int kTagSize = 16;

  // Fills the crypto header of a new database for `password` and returns the
  // cipher for its pages.
  static std::shared_ptr<PageCipher> CreateFor(const QByteArray& password,
                                               Container::CryptoHeader& crypto);

  // Checks `password` against the crypto header; null when it is wrong.
  static std::shared_ptr<PageCipher> OpenWith(const QByteArray& password,
                                              const Container::CryptoHeader& crypto);

  ~PageCipher();
  PageCipher(const PageCipher&) = delete;
  PageCipher& operator=(const PageCipher&) = delete;

  // Enciphers `size` bytes from `plain` into `out`; writes a fresh IV and the
  // tag. `aad` binds the result to its place.
  bool Encrypt(const std::uint8_t* plain, int size, const std::uint8_t* aad, int aadSize,
               std::uint8_t* out, std::uint8_t* iv, std::uint8_t* tag) const;
  // Deciphers and authenticates; false when the data or tag were changed.
  bool Decrypt(const std::uint8_t* cipher, int size, const std::uint8_t* aad, int aadSize,
               const std::uint8_t* iv, const std::uint8_t* tag, std::uint8_t* out) const;

 private:
  explicit PageCipher(const std::uint8_t* plainControlBlock);
  std::array<std::uint8_t, 16> FPageKey{};
};
