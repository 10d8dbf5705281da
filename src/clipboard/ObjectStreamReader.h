#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include "clipboard/ObjectStreamWriter.h"

namespace qlx {

// Reads the object stream that TObjectStreamWriter writes, from bytes that
// any program may have put on the clipboard. Every length and count is
// checked against the bytes that remain before anything is read or
// allocated, and collections may nest only kMaxDepth deep. Any fault raises
// EClipBrdError naming it and the offset where it was found.
class TObjectStreamReader {
 public:
  using TValueType = TObjectStreamWriter::TValueType;
  static constexpr int kMaxDepth = 4;

  explicit TObjectStreamReader(QByteArrayView ABytes) : FBytes(ABytes) {}

  // The signature, the class name (must be AClassName) and the object name.
  void ReadHeader(QByteArrayView AClassName);
  // The next property name of the current object or item; false at the
  // zero byte that ends its properties.
  bool NextProperty(QByteArray& AName);
  TValueType ReadType();

  // The value of a property whose type byte was AType; a type that does not
  // fit the value asked for is an error.
  qint64 ReadInteger(TValueType AType);
  qint32 ReadInteger32(TValueType AType);
  bool ReadBoolean(TValueType AType);
  QString ReadText(TValueType AType);
  QDateTime ReadDateTime(TValueType AType);
  QByteArray ReadBinary(TValueType AType);

  // After a collection's type byte: EnterCollection, then NextItem before
  // each item (false at the end, which also leaves the collection).
  void EnterCollection(TValueType AType);
  bool NextItem();

  // The end of the (empty) list of child objects, and nothing after it.
  void ReadEnd();

  [[noreturn]] void Fail(const QString& AWhat) const;

 private:
  QByteArrayView Take(qint64 ACount);
  quint8 Byte();
  qint32 Length();

  QByteArrayView FBytes;
  qint64 FPos = 0;
  int FDepth = 0;
};

}  // namespace qlx
