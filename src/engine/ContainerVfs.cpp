/*
 * Lets SQLite work on a database whose pages lie behind a container prefix, each with a 40-byte
 * header of its own and optionally enciphered. A file opened here wraps one of SQLite's "unix"
 * VFS: main database reads and writes are turned into whole stored pages, page images in the
 * rollback journal are enciphered with the same key, and other files pass through unchanged.
 * Opening the main file finds the prefix, makes the cipher and registers it by path, where the
 * journal's open looks it up. The password and the detailed error travel beside SQLite's calls in
 * thread-local variables, so PasswordScope, the open and TakeLastError must share a thread.
 */
#include "engine/ContainerVfs.h"

#include "engine/PageCipher.h"

#include <QFile>
#include <sqlite3.h>
#include <zlib.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace ContainerVfs {
namespace {

constexpr char kVfsName[] = "quillnest";
constexpr std::uint8_t kPageMagic[4] = {'Q', 'L', 'X', 'P'};
constexpr std::uint8_t kJournalMagic[4] = {'Q', 'L', 'X', 'J'};
// SQLite pads journal headers to the sector size. At 512 it is below the smallest accepted page
// size, 1024, so a header write is never mistaken for a page image by JournalWrite.
constexpr int kSectorSize = 512;
constexpr char kJournalSuffix[] = "-journal";

// Page header on disk: magic(4) page number(4) IV(12) tag or CRC(16) zero(4).
constexpr int kHdrPageNo = 4;
constexpr int kHdrIv = 8;
constexpr int kHdrTag = 20;
// Magic and page number together. These bytes are handed to the cipher along with the data, so
// they must be in place before Encrypt runs.
constexpr int kAadSize = 8;

// Points at the caller's array without copying it; the array must live as long as the
// PasswordScope that set it.
thread_local const QByteArray* tPassword = nullptr;
thread_local Container::ContainerError tLastError;
thread_local bool tHasLastError = false;

void SetLastError(int code, const QString& message) {
  tLastError = {code, message};
  tHasLastError = true;
}

// Ciphers of the open main databases, so that their journals use the same key.
struct SharedInfo {
  // Journals take their own reference to the cipher, so it outlives the map entry while a journal
  // is still open.
  std::shared_ptr<PageCipher> cipher;
  int pageSize = 0;
  // Number of open main files with this path; the entry goes away with the last one.
  int refs = 0;
};
// Guards gShared, which connections on different threads reach through open and close.
std::mutex gSharedMutex;
std::map<std::string, SharedInfo> gShared;

enum class Kind { Main, Journal, Other };

// SQLite provides the raw memory, szOsFile bytes of it. xOpen constructs the object in place, and
// xClose or a failed xOpen must run the destructor by hand, or the strings and vectors leak.
struct VfsFile {
  sqlite3_file base;  // must stay first: SQLite sees this struct as a sqlite3_file
  sqlite3_file* real = nullptr;
  Kind kind = Kind::Other;
  // Where page 1 starts in the real file; stays 0 for journals and other files, so their offsets
  // pass unchanged.
  sqlite3_int64 dataOffset = 0;
  int pageSize = 0;
  std::shared_ptr<PageCipher> cipher;
  std::string path;
  // One page in its stored form. It is overwritten by each page read or write, so nothing in it
  // may be relied on across such calls.
  std::vector<std::uint8_t> raw;
  // One page as SQLite sees it, used when a request covers only part of a page.
  std::vector<std::uint8_t> page;
  // The database size in pages that SQLite recorded in page 1 when it last
  // passed through here. Every page up to it was written and must pass its
  // check; a page of zeros is only an unwritten one beyond it.
  std::uint32_t committedPages = 0;
  // Page 1 as last checked, stored and decoded. SQLite reads it at the start
  // of every transaction to see whether the file changed; when the stored
  // bytes are the same as last time, so is their check and their image.
  std::vector<std::uint8_t> pageOneRaw;
  // Meaningful only while pageOneRaw is not empty; clearing that vector is enough to drop the
  // pair.
  std::vector<std::uint8_t> pageOneImage;
};

// Named explicitly, so the files stay with the unix VFS even if another one is made the default.
sqlite3_vfs* RealVfs() { return sqlite3_vfs_find("unix"); }

VfsFile* Self(sqlite3_file* f) { return reinterpret_cast<VfsFile*>(f); }

int RealRead(VfsFile* f, void* out, int amount, sqlite3_int64 offset) {
  return f->real->pMethods->xRead(f->real, out, amount, offset);
}
int RealWrite(VfsFile* f, const void* in, int amount, sqlite3_int64 offset) {
  return f->real->pMethods->xWrite(f->real, in, amount, offset);
}

bool AllZero(const std::uint8_t* p, int size) {
  for (int i = 0; i < size; ++i)
    if (p[i]) return false;
  return true;
}

std::uint32_t Crc(const std::uint8_t* data, int size) {
  return static_cast<std::uint32_t>(crc32(0L, data, static_cast<uInt>(size)));
}

// --- main database pages ---------------------------------------------------

void EncodePage(VfsFile* f, const std::uint8_t* in, std::uint32_t pageNo, std::uint8_t* raw) {
  const int ps = f->pageSize;
  // The header takes its 40 bytes from the end of SQLite's page: with 4096-byte pages, 4056 are
  // stored and the last 40 of the image are dropped. The database must therefore reserve at least
  // 40 bytes per page, or content would be lost.
  const int dataSize = ps - Container::kPageHeaderSize;
  std::memset(raw, 0, Container::kPageHeaderSize);
  std::memcpy(raw, kPageMagic, 4);
  Container::PutU32(raw + kHdrPageNo, pageNo);
  std::uint8_t* data = raw + Container::kPageHeaderSize;
  if (f->cipher) {
    f->cipher->Encrypt(in, dataSize, raw, kAadSize, data, raw + kHdrIv, raw + kHdrTag);
  } else {
    std::memcpy(data, in, dataSize);
    // The checksum fills 4 of the 16 tag bytes; the others keep the zeros set above.
    Container::PutU32(raw + kHdrTag, Crc(data, dataSize));
  }
}

// SQLite keeps the database size in pages as a big-endian number at byte 28
// of page 1.
constexpr int kSqliteSizeOffset = 28;

void NotePageOne(VfsFile* f, std::uint32_t pageNo, const std::uint8_t* image) {
  if (pageNo != 1) return;
  const std::uint8_t* at = image + kSqliteSizeOffset;
  // Put together by hand because the host is little-endian: bytes 00 00 01 02 give 258 pages.
  f->committedPages = std::uint32_t(at[0]) << 24 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 8 | at[3];
}

// Turns one stored page into SQLite's image of it. Returns an SQLite code.
int DecodePage(VfsFile* f, const std::uint8_t* raw, std::uint32_t pageNo, std::uint8_t* out) {
  const int ps = f->pageSize;
  const int dataSize = ps - Container::kPageHeaderSize;
  const std::uint8_t* data = raw + Container::kPageHeaderSize;
  // SQLite's reserved tail is not stored, so it is given back as zeros.
  std::memset(out + dataSize, 0, Container::kPageHeaderSize);
  // The page number shows up an intact page that lies in the wrong place. With 10 committed pages,
  // an all-zero page 11 reads as empty while an all-zero page 10 is an error.
  if (std::memcmp(raw, kPageMagic, 4) != 0 || Container::GetU32(raw + kHdrPageNo) != pageNo) {
    // Zeros are a page never written, but only past the committed size (and
    // page 1 is always written): within it they are a page wiped out.
    if (pageNo > std::max<std::uint32_t>(f->committedPages, 1) && AllZero(raw, ps)) {
      std::memset(out, 0, ps);
      return SQLITE_OK;
    }
    return SQLITE_IOERR_DATA;
  }
  if (f->cipher) {
    if (!f->cipher->Decrypt(data, dataSize, raw, kAadSize, raw + kHdrIv, raw + kHdrTag, out))
      return SQLITE_IOERR_DATA;
  } else {
    if (Crc(data, dataSize) != Container::GetU32(raw + kHdrTag)) return SQLITE_IOERR_DATA;
    std::memcpy(out, data, dataSize);
  }
  // Taken only after the check has passed, so a damaged page 1 cannot change which zero pages are
  // accepted.
  NotePageOne(f, pageNo, out);
  return SQLITE_OK;
}

int ReadPage(VfsFile* f, sqlite3_int64 pageIndex, std::uint8_t* out) {
  const int ps = f->pageSize;
  std::uint8_t* raw = f->raw.data();
  // With 4096-byte pages and the header at byte 0, page index 2 is read from 380 + 8192 = 8572.
  const int rc = RealRead(f, raw, ps, f->dataOffset + pageIndex * ps);
  // SQLite's VFS rules have a short read fill the rest of the buffer with zeros. A zero header
  // here thus means that the file ends before this page, and SQLite gets zeros and the short-read
  // code it expects.
  if (rc == SQLITE_IOERR_SHORT_READ && AllZero(raw, Container::kPageHeaderSize)) {
    std::memset(out, 0, ps);
    return SQLITE_IOERR_SHORT_READ;
  }
  if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) return rc;
  const bool pageOne = pageIndex == 0 && rc == SQLITE_OK;
  // A match skips the decoding and NotePageOne. committedPages still fits, because a write or
  // truncation clears the kept copy and forces the next read through DecodePage.
  if (pageOne && !f->pageOneRaw.empty() && std::memcmp(raw, f->pageOneRaw.data(), ps) == 0) {
    std::memcpy(out, f->pageOneImage.data(), ps);
    return SQLITE_OK;
  }
  const int decoded = DecodePage(f, raw, static_cast<std::uint32_t>(pageIndex + 1), out);
  if (pageOne && decoded == SQLITE_OK) {
    f->pageOneRaw.assign(raw, raw + ps);
    f->pageOneImage.assign(out, out + ps);
  }
  return decoded;
}

int MainRead(VfsFile* f, void* buffer, int amount, sqlite3_int64 offset) {
  const int ps = f->pageSize;
  auto* dst = static_cast<std::uint8_t*>(buffer);
  bool shortRead = false;
  while (amount > 0) {
    const sqlite3_int64 pageIndex = offset / ps;
    const int inPage = static_cast<int>(offset % ps);
    const int n = std::min(amount, ps - inPage);
    // A whole page is decoded straight into SQLite's buffer. A smaller request, such as the
    // 100-byte database header, needs the full page decoded elsewhere first, since the check
    // covers the page as a whole.
    std::uint8_t* target = (inPage == 0 && n == ps) ? dst : f->page.data();
    const int rc = ReadPage(f, pageIndex, target);
    // Not an end to the loop: ReadPage has zeroed the target, so the remaining bytes are still
    // delivered and the code is reported at the end.
    if (rc == SQLITE_IOERR_SHORT_READ)
      shortRead = true;
    else if (rc != SQLITE_OK)
      return rc;
    if (target != dst) std::memcpy(dst, target + inPage, n);
    dst += n;
    offset += n;
    amount -= n;
  }
  return shortRead ? SQLITE_IOERR_SHORT_READ : SQLITE_OK;
}

int MainWrite(VfsFile* f, const void* buffer, int amount, sqlite3_int64 offset) {
  const int ps = f->pageSize;
  auto* src = static_cast<const std::uint8_t*>(buffer);
  while (amount > 0) {
    const sqlite3_int64 pageIndex = offset / ps;
    const int inPage = static_cast<int>(offset % ps);
    const int n = std::min(amount, ps - inPage);
    const std::uint8_t* image = src;
    if (inPage != 0 || n != ps) {  // partial page: read, patch, write whole
      const int rc = ReadPage(f, pageIndex, f->page.data());
      // A short read is fine here, because the page then starts out as zeros and is patched like
      // an existing one.
      if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) return rc;
      std::memcpy(f->page.data() + inPage, src, n);
      image = f->page.data();
    }
    EncodePage(f, image, static_cast<std::uint32_t>(pageIndex + 1), f->raw.data());
    const int rc = RealWrite(f, f->raw.data(), ps, f->dataOffset + pageIndex * ps);
    if (rc != SQLITE_OK) return rc;
    // Follows the successful write, so the noted size never runs ahead of what was handed to the
    // real file.
    NotePageOne(f, static_cast<std::uint32_t>(pageIndex + 1), image);
    if (pageIndex == 0) f->pageOneRaw.clear();
    src += n;
    offset += n;
    amount -= n;
  }
  return SQLITE_OK;
}

// --- journal page images -------------------------------------------------------
// A journal record is the page number, the page image and a checksum. Writes
// and reads of exactly one page size are page images; their data part is
// enciphered and the IV and tag go into the reserved tail, which SQLite
// always keeps zero.

int JournalWrite(VfsFile* f, const void* buffer, int amount, sqlite3_int64 offset) {
  // Page numbers, checksums and headers have other lengths and go through as they are. JournalRead
  // has to make the same choice by the same test.
  if (!f->cipher || amount != f->pageSize) return RealWrite(f, buffer, amount, offset);
  const int dataSize = f->pageSize - Container::kPageHeaderSize;
  std::uint8_t* raw = f->raw.data();
  std::uint8_t* tail = raw + dataSize;
  std::memset(tail, 0, Container::kPageHeaderSize);
  std::memcpy(tail, kJournalMagic, 4);
  // The output goes to `raw`, which leaves SQLite's own buffer untouched. The tail then holds 4
  // bytes of magic, the IV and the tag.
  if (!f->cipher->Encrypt(static_cast<const std::uint8_t*>(buffer), dataSize, kJournalMagic, 4, raw,
                          tail + 4, tail + 4 + PageCipher::kIvSize))
    return SQLITE_IOERR_WRITE;
  return RealWrite(f, raw, amount, offset);
}

int JournalRead(VfsFile* f, void* buffer, int amount, sqlite3_int64 offset) {
  if (!f->cipher || amount != f->pageSize) return RealRead(f, buffer, amount, offset);
  const int dataSize = f->pageSize - Container::kPageHeaderSize;
  std::uint8_t* raw = f->raw.data();
  const int rc = RealRead(f, raw, amount, offset);
  if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) return rc;
  auto* out = static_cast<std::uint8_t*>(buffer);
  const std::uint8_t* tail = raw + dataSize;
  if (std::memcmp(tail, kJournalMagic, 4) != 0) {
    std::memcpy(out, raw, amount);  // not a page image (zeroed or short): SQLite checks it itself
    return rc;
  }
  if (!f->cipher->Decrypt(raw, dataSize, kJournalMagic, 4, tail + 4, tail + 4 + PageCipher::kIvSize, out))
    return SQLITE_IOERR_DATA;
  // Restores the image exactly as SQLite passed it in, so that the checksum SQLite keeps in the
  // journal record matches again.
  std::memset(out + dataSize, 0, Container::kPageHeaderSize);
  return rc;
}

// --- io methods ----------------------------------------------------------------

int xClose(sqlite3_file* file) {
  VfsFile* f = Self(file);
  int rc = SQLITE_OK;
  if (f->real) {
    // The real file has to be closed before its memory is freed, and only if its open set the
    // methods.
    if (f->real->pMethods) rc = f->real->pMethods->xClose(f->real);
    sqlite3_free(f->real);
  }
  if (f->kind == Kind::Main) {
    std::lock_guard lock(gSharedMutex);
    auto it = gShared.find(f->path);
    if (it != gShared.end() && --it->second.refs == 0) gShared.erase(it);
  }
  // Ends the object but not its memory, which belongs to SQLite. It comes last because the path is
  // needed for the lookup above.
  f->~VfsFile();
  return rc;
}

int xRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
  VfsFile* f = Self(file);
  switch (f->kind) {
    case Kind::Main: return MainRead(f, buffer, amount, offset);
    case Kind::Journal: return JournalRead(f, buffer, amount, offset);
    case Kind::Other: break;
  }
  return RealRead(f, buffer, amount, offset);
}

int xWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
  VfsFile* f = Self(file);
  switch (f->kind) {
    case Kind::Main: return MainWrite(f, buffer, amount, offset);
    case Kind::Journal: return JournalWrite(f, buffer, amount, offset);
    case Kind::Other: break;
  }
  return RealWrite(f, buffer, amount, offset);
}

int xTruncate(sqlite3_file* file, sqlite3_int64 size) {
  VfsFile* f = Self(file);
  // Page 1 itself may be cut off, so its kept copy must not answer the next read.
  f->pageOneRaw.clear();
  // SQLite counts from page 1: three pages of 4096 become 12288 + 380 = 12668 bytes when the
  // header is at byte 0.
  return f->real->pMethods->xTruncate(f->real, size + f->dataOffset);
}

int xSync(sqlite3_file* file, int flags) { return Self(file)->real->pMethods->xSync(Self(file)->real, flags); }

int xFileSize(sqlite3_file* file, sqlite3_int64* size) {
  VfsFile* f = Self(file);
  sqlite3_int64 realSize = 0;
  const int rc = f->real->pMethods->xFileSize(f->real, &realSize);
  if (rc != SQLITE_OK) return rc;
  *size = std::max<sqlite3_int64>(0, realSize - f->dataOffset);
  // With 4096-byte pages, 10000 bytes after the prefix are reported as 8192.
  if (f->kind == Kind::Main) *size -= *size % f->pageSize;  // a torn last page does not count
  return SQLITE_OK;
}

int xLock(sqlite3_file* file, int level) { return Self(file)->real->pMethods->xLock(Self(file)->real, level); }
int xUnlock(sqlite3_file* file, int level) {
  return Self(file)->real->pMethods->xUnlock(Self(file)->real, level);
}
int xCheckReservedLock(sqlite3_file* file, int* out) {
  return Self(file)->real->pMethods->xCheckReservedLock(Self(file)->real, out);
}

int xFileControl(sqlite3_file* file, int op, void* arg) {
  VfsFile* f = Self(file);
  switch (op) {
    case SQLITE_FCNTL_SIZE_HINT:   // sizes would be taken without our offset
    case SQLITE_FCNTL_CHUNK_SIZE:
    case SQLITE_FCNTL_MMAP_SIZE:   // pages must always pass through the codec
      // Tells SQLite that the request is not supported, and it carries on without it.
      return SQLITE_NOTFOUND;
    default:
      return f->real->pMethods->xFileControl(f->real, op, arg);
  }
}

int xSectorSize(sqlite3_file*) { return kSectorSize; }
// Promises nothing about atomic or ordered writes, so SQLite takes no shortcuts in its
// journalling.
int xDeviceCharacteristics(sqlite3_file*) { return 0; }

const sqlite3_io_methods kMethods = {
    1,  // version 1: no shared memory (no WAL) and no memory mapping
    xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock, xCheckReservedLock,
    xFileControl, xSectorSize, xDeviceCharacteristics,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

// --- opening ---------------------------------------------------------------------

int OpenMain(VfsFile* f) {
  sqlite3_int64 size = 0;
  if (f->real->pMethods->xFileSize(f->real, &size) != SQLITE_OK) return SQLITE_IOERR;
  const Container::ReadAt read = [f, size](char* data, qint64 want, qint64 offset) -> qint64 {
    // Cut to the file's size, so that the count returned is right even though xRead reports a
    // short read without saying how much it got.
    const qint64 n = std::min<qint64>(want, size - offset);
    if (n <= 0) return 0;
    const int rc = RealRead(f, data, static_cast<int>(n), offset);
    return (rc == SQLITE_OK || rc == SQLITE_IOERR_SHORT_READ) ? n : 0;
  };
  const qint64 headerOffset = Container::FindHeader(read, size);
  QByteArray prefix(Container::kFirstPageOffset, '\0');
  const qint64 got = read(prefix.data(), prefix.size(), std::max<qint64>(headerOffset, 0));
  prefix.truncate(static_cast<int>(std::max<qint64>(got, 0)));
  Container::Prefix decoded;
  Container::ContainerError error;
  if (headerOffset < 0 || !Container::DecodePrefix(prefix, decoded, error)) {
    // Sixteen bytes are too few for DecodePrefix, which is certain to fail and so fills `error`
    // with the bytes found at the start of the file.
    if (headerOffset < 0) Container::DecodePrefix(prefix.left(Container::kSignatureSize), decoded, error);
    // SQLite's caller only sees a result code; the message is kept aside for TakeLastError.
    SetLastError(error.code, error.message);
    return SQLITE_NOTADB;
  }
  f->dataOffset = headerOffset + Container::kFirstPageOffset;
  f->pageSize = decoded.header.pageSize;
  if (decoded.header.encrypted == Container::kEncryptedFlag) {
    // Without a PasswordScope on this thread an empty password is tried.
    const QByteArray password = tPassword ? *tPassword : QByteArray();
    f->cipher = PageCipher::OpenWith(password, decoded.crypto);
    if (!f->cipher) {
      SetLastError(30445, QStringLiteral("Cannot open database - incorrect password"));
      return SQLITE_AUTH;
    }
  }
  std::lock_guard lock(gSharedMutex);
  SharedInfo& info = gShared[f->path];
  // The first opener's cipher stays in place while the file is open elsewhere; later openers only
  // add to the count.
  if (info.refs == 0) info.cipher = f->cipher;
  info.pageSize = f->pageSize;
  // Last step of the open, so a refused file is never counted and needs no undoing in xOpen.
  ++info.refs;
  return SQLITE_OK;
}

int OpenJournal(VfsFile* f) {
  const std::string suffix = kJournalSuffix;
  if (f->path.size() <= suffix.size()) return SQLITE_OK;
  const std::string mainPath = f->path.substr(0, f->path.size() - suffix.size());
  std::lock_guard lock(gSharedMutex);
  auto it = gShared.find(mainPath);
  // The key is only known while the main file is open, so the main file must be opened before its
  // journal.
  if (it == gShared.end()) return SQLITE_OK;
  f->cipher = it->second.cipher;
  f->pageSize = it->second.pageSize;
  return SQLITE_OK;
}

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  sqlite3_vfs* real = RealVfs();
  VfsFile* f = new (file) VfsFile;
  // SQLite calls xClose only when the methods are set. Until the last step they stay null, and
  // each failing path here has to clean up by itself.
  f->base.pMethods = nullptr;
  f->real = static_cast<sqlite3_file*>(sqlite3_malloc(real->szOsFile));
  if (!f->real) {
    f->~VfsFile();
    return SQLITE_NOMEM;
  }
  // Zeroed so that pMethods reads as null if the real open fails before setting it.
  std::memset(f->real, 0, real->szOsFile);
  if (name) f->path = name;
  if (flags & SQLITE_OPEN_MAIN_DB) f->kind = Kind::Main;
  else if (flags & SQLITE_OPEN_MAIN_JOURNAL) f->kind = Kind::Journal;

  // The original pointer is passed on, not the copy in f->path, because SQLite keeps URI
  // parameters in the memory behind the name.
  int rc = real->xOpen(real, name, f->real, flags, outFlags);
  if (rc == SQLITE_OK) {
    if (f->kind == Kind::Main) rc = OpenMain(f);
    else if (f->kind == Kind::Journal) rc = OpenJournal(f);
  }
  if (rc != SQLITE_OK) {
    if (f->real->pMethods) f->real->pMethods->xClose(f->real);
    sqlite3_free(f->real);
    f->kind = Kind::Other;  // nothing was registered
    f->~VfsFile();
    return rc;
  }
  // Zero for other files, which never use the page buffers.
  if (f->pageSize > 0) {
    f->raw.resize(f->pageSize);
    f->page.resize(f->pageSize);
  }
  f->base.pMethods = &kMethods;
  return SQLITE_OK;
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
  return RealVfs()->xDelete(RealVfs(), name, syncDir);
}
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
  return RealVfs()->xAccess(RealVfs(), name, flags, out);
}
int xFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  return RealVfs()->xFullPathname(RealVfs(), name, size, out);
}
// Refuses every library, so extensions cannot be loaded through this VFS; xDlError supplies the
// message.
void* xDlOpen(sqlite3_vfs*, const char*) { return nullptr; }
void xDlError(sqlite3_vfs*, int size, char* out) {
  if (size > 0) std::snprintf(out, size, "extensions are not loaded");
}
void (*xDlSym(sqlite3_vfs*, void*, const char*))(void) { return nullptr; }
void xDlClose(sqlite3_vfs*, void*) {}
int xRandomness(sqlite3_vfs*, int size, char* out) { return RealVfs()->xRandomness(RealVfs(), size, out); }
int xSleep(sqlite3_vfs*, int micro) { return RealVfs()->xSleep(RealVfs(), micro); }
int xCurrentTime(sqlite3_vfs*, double* out) { return RealVfs()->xCurrentTime(RealVfs(), out); }
int xGetLastError(sqlite3_vfs*, int size, char* out) {
  return RealVfs()->xGetLastError(RealVfs(), size, out);
}
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
  return RealVfs()->xCurrentTimeInt64(RealVfs(), out);
}

sqlite3_vfs* MakeVfs() {
  // Static because SQLite keeps the pointer after registration.
  static sqlite3_vfs vfs{};
  sqlite3_vfs* real = RealVfs();
  // Version 2 is what makes SQLite look at xCurrentTimeInt64.
  vfs.iVersion = 2;
  // The amount of memory SQLite sets aside per file, which must hold the whole VfsFile that xOpen
  // constructs there.
  vfs.szOsFile = sizeof(VfsFile);
  vfs.mxPathname = real->mxPathname;
  vfs.zName = kVfsName;
  vfs.xOpen = xOpen;
  vfs.xDelete = xDelete;
  vfs.xAccess = xAccess;
  vfs.xFullPathname = xFullPathname;
  vfs.xDlOpen = xDlOpen;
  vfs.xDlError = xDlError;
  vfs.xDlSym = xDlSym;
  vfs.xDlClose = xDlClose;
  vfs.xRandomness = xRandomness;
  vfs.xSleep = xSleep;
  vfs.xCurrentTime = xCurrentTime;
  vfs.xGetLastError = xGetLastError;
  vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
  return &vfs;
}

}  // namespace

const char* Name() {
  // A local static is initialised once even when threads race, so registration happens on the
  // first call only.
  static const bool registered = [] {
    sqlite3_initialize();
    // The 0 keeps this from becoming the default VFS; a connection must ask for it by the returned
    // name.
    return sqlite3_vfs_register(MakeVfs(), 0) == SQLITE_OK;
  }();
  (void)registered;
  return kVfsName;
}

// Remembers the outer scope's password, so scopes can be nested as long as they end in reverse
// order on the same thread.
PasswordScope::PasswordScope(const QByteArray& password) : FPrevious(tPassword) { tPassword = &password; }
PasswordScope::~PasswordScope() { tPassword = FPrevious; }

bool TakeLastError(Container::ContainerError& error) {
  if (!tHasLastError) return false;
  error = tLastError;
  // Each error is handed out once. One that nobody takes stays until a later error on this thread
  // replaces it.
  tHasLastError = false;
  return true;
}

// Reads the prefix with plain file access, without SQLite or a password. `headerOffset` is -1 when
// no header was found, and is left alone when the file cannot be opened.
bool ReadPrefix(const QString& path, Container::Prefix& prefix, qint64& headerOffset,
                Container::ContainerError& error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    error = {30364, QStringLiteral("Cannot open file:'%1' Error code: %2. ErrorMessage: %3").arg(path).arg(int(file.error())).arg(file.errorString())};
    return false;
  }
  const qint64 size = file.size();
  const Container::ReadAt read = [&file](char* data, qint64 want, qint64 offset) -> qint64 {
    if (!file.seek(offset)) return 0;
    return std::max<qint64>(0, file.read(data, want));
  };
  headerOffset = Container::FindHeader(read, size);
  QByteArray bytes(Container::kFirstPageOffset, '\0');
  bytes.truncate(static_cast<int>(read(bytes.data(), bytes.size(), std::max<qint64>(headerOffset, 0))));
  // Too short to pass, so DecodePrefix reports what the file starts with instead of a signature.
  if (headerOffset < 0) bytes.truncate(Container::kSignatureSize);
  return Container::DecodePrefix(bytes, prefix, error);
}

bool WriteHeader(const QString& path, qint64 headerOffset, const Container::FileHeader& header) {
  QFile file(path);
  // ReadWrite keeps the existing content, where WriteOnly alone would empty the file.
  if (!file.open(QIODevice::ReadWrite)) return false;
  Container::Prefix prefix;
  prefix.header = header;
  // The crypto part of this prefix holds only defaults. Cutting the result to 76 bytes keeps the
  // crypto header and object counter in the file from being overwritten.
  const QByteArray encoded = Container::EncodePrefix(prefix).left(Container::kHeaderSize);
  return file.seek(headerOffset) && file.write(encoded) == encoded.size() && file.flush();
}

}  // namespace ContainerVfs
