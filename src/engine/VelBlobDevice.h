#pragma once

#include <QIODevice>
#include <QString>
#include <sqlite3.h>

class TVelDatabase;

// Incremental access to one stored value of an uncompressed BLOB column,
// addressed by the row ID of its table (the automatic key). Reading and
// writing go page by page through the engine, so a large value never has to
// fit in memory. Writing overwrites bytes inside the value and never changes
// its length: Reserve gives the value its final size first.
//
// A device must be closed (or destroyed) before the transaction that wrote
// through it is committed.
class TVelBlobDevice : public QIODevice {
 public:
  // Opens the value of `column` in row `rowId` of `table` in the database's
  // main file. Raises EVelException when the row does not exist, the column
  // is compressed by the engine, or the connection refuses (read-only file).
  TVelBlobDevice(TVelDatabase& database, const QString& table, const QString& column, qint64 rowId,
                 QIODevice::OpenMode mode);
  ~TVelBlobDevice() override;
  TVelBlobDevice(const TVelBlobDevice&) = delete;
  TVelBlobDevice& operator=(const TVelBlobDevice&) = delete;

  // The largest value the engine stores in one column.
  static qint64 MaxValueSize(TVelDatabase& database);
  // Sets the value to `size` zero bytes, ready to be written. Raises, before
  // anything is written, when `size` is larger than MaxValueSize.
  static void Reserve(TVelDatabase& database, const QString& table, const QString& column, qint64 rowId,
                      qint64 size);

  bool isSequential() const override { return false; }
  qint64 size() const override { return FSize; }
  void close() override;

 protected:
  qint64 readData(char* data, qint64 maxSize) override;
  qint64 writeData(const char* data, qint64 size) override;

 private:
  sqlite3* FDb = nullptr;
  sqlite3_blob* FBlob = nullptr;
  qint64 FSize = 0;
};
