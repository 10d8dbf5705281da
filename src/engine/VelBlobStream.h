#pragma once

#include "engine/VelTypes.h"

#include <QByteArray>
#include <QIODevice>

class TVelField;

// A stream over a BLOB value. Reading gives the unpacked bytes; writing
// replaces the value, which is kept when the record is posted. The new value
// reaches the field when the stream is closed or destroyed.
class TVelBLOBStream : public QIODevice {
 public:
  TVelBLOBStream(TVelField& field, TBlobStreamMode mode);
  ~TVelBLOBStream() override;

  qint64 GetCompressedSize() const;
  bool isSequential() const override { return false; }
  qint64 size() const override { return FData.size(); }
  void close() override;

 protected:
  qint64 readData(char* data, qint64 maxSize) override;
  qint64 writeData(const char* data, qint64 size) override;

 private:
  TVelField& FField;
  TBlobStreamMode FMode;
  QByteArray FData;
};
