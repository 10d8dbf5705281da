#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace qlx {

// Writes the binary object stream that carries clipboard payloads between
// programs: the signature "TPF0", the class name, an empty object name, the
// properties, and two zero bytes ending the properties and the (always
// empty) list of child objects.
//
// Every property is its name (length byte, ASCII) and one value that starts
// with a type byte. Integers take the shortest of 1, 2 or 4 bytes (or 8 when
// they do not fit 32 bits), texts the shortest of the four text encodings.
class TObjectStreamWriter {
 public:
  // Type bytes of the values.
  enum TValueType : quint8 {
    vaNull = 0,
    vaList = 1,
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaString = 6,
    vaFalse = 8,
    vaTrue = 9,
    vaBinary = 10,
    vaLString = 12,
    vaCollection = 14,
    vaDate = 17,
    vaWString = 18,
    vaInt64 = 19,
    vaUTF8String = 20,
  };

  // Starts the stream of one object of class AClassName (ASCII, at most 255).
  explicit TObjectStreamWriter(const QByteArray& AClassName);

  void Integer(const char* AName, qint64 AValue);
  void Boolean(const char* AName, bool AValue);
  void Text(const char* AName, const QString& AValue);
  // Date-times are written as days since 30 December 1899 (local time).
  void DateTime(const char* AName, const QDateTime& AValue);
  void Binary(const char* AName, const QByteArray& AValue);

  // A collection property: BeginCollection, then for each item BeginItem,
  // its properties and EndItem, then EndCollection.
  void BeginCollection(const char* AName);
  void BeginItem();
  void EndItem();
  void EndCollection();

  // Makes room for ABytes more bytes at once, so that a large stream is not
  // copied over and over while it grows.
  void Reserve(qsizetype ABytes) { FBytes.reserve(FBytes.size() + ABytes); }

  // Ends the object and hands out the whole stream.
  QByteArray Finish();

  // Days since 30 December 1899 of a local date-time, and back; an invalid
  // QDateTime is 0.
  static double DaysFromDateTime(const QDateTime& AValue);
  static QDateTime DateTimeFromDays(double ADays);

 private:
  void Name(const char* AName);
  void IntegerValue(qint64 AValue);
  void Raw32(qint32 AValue);

  QByteArray FBytes;
};

}  // namespace qlx
