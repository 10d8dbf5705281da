/*
 * Turns a password into a page key and enciphers pages with it. CreateFor makes a random control
 * block and stores it enciphered in the crypto header, while OpenWith recovers that block from the
 * header; both then hand the plain block to the private constructor, which hashes it into
 * FPageKey. Encrypt and Decrypt read only that key and use a cipher context of their own for each
 * call.
 */
#include "engine/PageCipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>

namespace {

using KeyBytes = std::array<std::uint8_t, 16>;

// The result depends on the password and crypto.salt alone, so the salt must be filled in before
// this is called.
KeyBytes KeyEncryptionKey(const QByteArray& password, const Container::CryptoHeader& crypto) {
  KeyBytes kek{};
  if (PKCS5_PBKDF2_HMAC(password.constData(), password.size(), crypto.salt.data(),
                        int(crypto.salt.size()), PageCipher::kKdfIterations, EVP_sha256(),
                        int(kek.size()), kek.data()) != 1)
    throw std::runtime_error("key derivation failed");
  return kek;
}

// AES-128-CTR with a zero counter block: the key is unique to the file's salt
// and enciphers one block of data once, so the counter never repeats.
void CtrTransform(const KeyBytes& key, const std::uint8_t* in, std::uint8_t* out, int size) {
  const std::uint8_t iv[16] = {};
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  int len = 0;
  // Counter mode is its own inverse, so this one call both enciphers and deciphers the control
  // block. Output is as long as the input, with no padding to finish.
  const bool ok = ctx && EVP_EncryptInit_ex(ctx, EVP_aes_128_ctr(), nullptr, key.data(), iv) == 1 &&
                  EVP_EncryptUpdate(ctx, out, &len, in, size) == 1;
  EVP_CIPHER_CTX_free(ctx);
  if (!ok) throw std::runtime_error("cipher failed");
}

}  // namespace

// Hashes a fixed label followed by the control block and keeps the first 16 of the 32 digest
// bytes. Changing the label changes the page key, and existing files could no longer be read.
PageCipher::PageCipher(const std::uint8_t* plainControlBlock) {
  static const char kLabel[] = "Quillnest page key v1";
  std::uint8_t input[sizeof kLabel - 1 + Container::kControlBlockSize];
  std::copy(kLabel, kLabel + sizeof kLabel - 1, input);
  std::copy(plainControlBlock, plainControlBlock + Container::kControlBlockSize,
            input + sizeof kLabel - 1);
  std::uint8_t digest[SHA256_DIGEST_LENGTH];
  unsigned digestSize = 0;
  const bool ok = EVP_Digest(input, sizeof input, digest, &digestSize, EVP_sha256(), nullptr) == 1;
  // Wiped before the result is tested, so that the throw leaves no copy of the control block on
  // the stack.
  OPENSSL_cleanse(input, sizeof input);
  if (!ok) throw std::runtime_error("digest failed");
  std::copy(digest, digest + FPageKey.size(), FPageKey.begin());
  OPENSSL_cleanse(digest, sizeof digest);
}

PageCipher::~PageCipher() { OPENSSL_cleanse(FPageKey.data(), FPageKey.size()); }

std::shared_ptr<PageCipher> PageCipher::CreateFor(const QByteArray& password,
                                                  Container::CryptoHeader& crypto) {
  std::array<std::uint8_t, Container::kControlBlockSize> block{};
  // Control block bytes run from 0 to 254.
  for (std::size_t i = 0; i < block.size();) {
    std::uint8_t b;
    if (RAND_bytes(&b, 1) != 1) throw std::runtime_error("no random bytes");
    // A 255 is drawn again instead of being mapped to another value, which keeps the 255 allowed
    // values equally likely.
    if (b != 255) block[i++] = b;
  }
  if (RAND_bytes(crypto.salt.data(), int(crypto.salt.size())) != 1)
    throw std::runtime_error("no random bytes");
  crypto.cipher = 0;  // craRijndael_128
  crypto.mode = kModeGcmPbkdf2;
  // Taken from the plain block, since OpenWith compares it after deciphering.
  crypto.checkValue = Container::CheckValue(block.data(), block.size());
  KeyBytes kek = KeyEncryptionKey(password, crypto);
  CtrTransform(kek, block.data(), crypto.controlBlock.data(), int(block.size()));
  std::shared_ptr<PageCipher> cipher(new PageCipher(block.data()));
  OPENSSL_cleanse(kek.data(), kek.size());
  OPENSSL_cleanse(block.data(), block.size());
  return cipher;
}

std::shared_ptr<PageCipher> PageCipher::OpenWith(const QByteArray& password,
                                                 const Container::CryptoHeader& crypto) {
  // A header with another mode or cipher also gives null, before the slow key derivation; the
  // caller cannot tell this from a wrong password.
  if (crypto.mode != kModeGcmPbkdf2 || crypto.cipher != 0) return nullptr;
  KeyBytes kek = KeyEncryptionKey(password, crypto);
  std::array<std::uint8_t, Container::kControlBlockSize> block{};
  CtrTransform(kek, crypto.controlBlock.data(), block.data(), int(block.size()));
  OPENSSL_cleanse(kek.data(), kek.size());
  std::shared_ptr<PageCipher> cipher;
  if (Container::CheckValue(block.data(), block.size()) == crypto.checkValue)
    cipher.reset(new PageCipher(block.data()));
  OPENSSL_cleanse(block.data(), block.size());
  return cipher;
}

// On false, the output, IV and tag may be partly written and must not be stored.
bool PageCipher::Encrypt(const std::uint8_t* plain, int size, const std::uint8_t* aad, int aadSize,
                         std::uint8_t* out, std::uint8_t* iv, std::uint8_t* tag) const {
  if (RAND_bytes(iv, kIvSize) != 1) return false;
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  int len = 0;
  // The order matters: the IV length is set before the key and IV, the additional data goes in
  // with no output buffer before the page, and the tag exists only after the final step.
  const bool ok = ctx && EVP_EncryptInit_ex(ctx, EVP_aes_128_gcm(), nullptr, nullptr, nullptr) == 1 &&
                  EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kIvSize, nullptr) == 1 &&
                  EVP_EncryptInit_ex(ctx, nullptr, nullptr, FPageKey.data(), iv) == 1 &&
                  EVP_EncryptUpdate(ctx, nullptr, &len, aad, aadSize) == 1 &&
                  EVP_EncryptUpdate(ctx, out, &len, plain, size) == 1 &&
                  EVP_EncryptFinal_ex(ctx, out + len, &len) == 1 &&
                  EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, kTagSize, tag) == 1;
  EVP_CIPHER_CTX_free(ctx);
  return ok;
}

// Plain bytes reach `out` before the final step checks the tag, so after false its contents must
// be discarded. The additional data must equal what Encrypt was given.
bool PageCipher::Decrypt(const std::uint8_t* cipher, int size, const std::uint8_t* aad, int aadSize,
                         const std::uint8_t* iv, const std::uint8_t* tag, std::uint8_t* out) const {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  int len = 0;
  const bool ok =
      ctx && EVP_DecryptInit_ex(ctx, EVP_aes_128_gcm(), nullptr, nullptr, nullptr) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kIvSize, nullptr) == 1 &&
      EVP_DecryptInit_ex(ctx, nullptr, nullptr, FPageKey.data(), iv) == 1 &&
      EVP_DecryptUpdate(ctx, nullptr, &len, aad, aadSize) == 1 &&
      EVP_DecryptUpdate(ctx, out, &len, cipher, size) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, kTagSize, const_cast<std::uint8_t*>(tag)) == 1 &&
      EVP_DecryptFinal_ex(ctx, out + len, &len) == 1;
  EVP_CIPHER_CTX_free(ctx);
  return ok;
}
