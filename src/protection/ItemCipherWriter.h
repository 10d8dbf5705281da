#pragma once

#include <QByteArray>
#include <QIODevice>

namespace qlx {

// A write-only device that enciphers what is written to it with the item
// cipher and passes it on to another device, so data can be enciphered as
// it is produced. Whole 16-byte blocks go out enciphered as they fill; the
// final incomplete block goes out plain when the device is closed, exactly
// as EncryptStream would have written the whole data.
class ItemCipherWriter : public QIODevice {
 public:
  ItemCipherWriter(QIODevice& ADest, const QByteArray& APasswordUtf8);
  ~ItemCipherWriter() override;
  // Writes the plain tail; false when the destination refused it.
  bool Finish();
  bool isSequential() const override { return true; }
  void close() override;

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* AData, qint64 ASize) override;

 private:
  QIODevice& FDest;
  QByteArray FPassword;
  QByteArray FPending;  // less than one block, plain
  bool FFinished = false;
};

}  // namespace qlx
