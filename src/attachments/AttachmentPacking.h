#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>

// Stored attachment data: the file packed with zlib (default level, zlib
// stream format), then, for an enciphered item, enciphered with the item
// cipher. Both directions work piece by piece, so no file is ever held whole
// in memory.
namespace AttachmentPacking {

// Bytes copied per piece.
constexpr qint64 kPieceSize = 16534;

// Called after each piece with the bytes done; return false to stop.
using TProgress = std::function<bool(qint64 ADone)>;

// Packs ASource (from its current position to its end) into ADest. Returns
// the number of bytes written. Raises EAttachmentError on a read or write
// error, or when AProgress stops it.
qint64 Pack(QIODevice& ASource, QIODevice& ADest, const TProgress& AProgress = {});

// Unpacks AStored (stored bytes, from its current position to its end;
// deciphered first when APassword is not empty) into ADest. The stored data
// must be one complete zlib stream that unpacks to exactly APlainSize bytes:
// a damaged or crafted value raises EAttachmentError as soon as it would
// unpack to more, and never expands beyond APlainSize.
void Unpack(QIODevice& AStored, const QByteArray& APassword, qint64 APlainSize, QIODevice& ADest,
            const TProgress& AProgress = {});

// Whether AStored is a complete zlib stream that unpacks to exactly
// APlainSize bytes (checked without keeping the result).
bool IsIntact(const QByteArray& AStored, qint64 APlainSize);

}  // namespace AttachmentPacking
