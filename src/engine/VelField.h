#pragma once

#include "engine/FieldTypes.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUuid>
#include <QVariant>

class TVelDataSet;

// One column of a dataset's current row with typed access. Values are kept
// as stored; compressed BLOBs are unpacked when read and packed when set.
class TVelField {
 public:
  TVelField(TVelDataSet& dataSet, int index, const QString& name, const FieldTypeInfo& type);

  const QString& FieldName() const { return FName; }
  TVelAdvancedFieldType DataType() const { return FType.type; }
  int Size() const { return FType.size; }
  const FieldTypeInfo& TypeInfo() const { return FType; }

  bool IsNull() const;
  qint32 AsInteger() const;
  qint64 AsLargeInt() const;
  double AsFloat() const;
  bool AsBoolean() const;
  QDateTime AsDateTime() const;
  QString AsString() const;
  QUuid AsGuid() const;
  QByteArray AsBytes() const;   // raw data; a compressed BLOB unpacked
  QVariant AsVariant() const;   // typed by the column; null as QVariant()
  int DataSize() const;         // size of the value as stored

  void SetAsInteger(qint32 value);
  void SetAsLargeInt(qint64 value);
  void SetAsFloat(double value);
  void SetAsBoolean(bool value);
  void SetAsDateTime(const QDateTime& value);
  void SetAsString(const QString& value);
  void SetAsGuid(const QUuid& value);
  void SetAsBytes(const QByteArray& value);
  void SetAsVariant(const QVariant& value);
  void Clear();

  // The value as stored (for the engine's own copying).
  const QVariant& StoredValue() const;

 private:
  void Store(QVariant value);

  TVelDataSet& FDataSet;
  int FIndex;
  QString FName;
  FieldTypeInfo FType;
};
