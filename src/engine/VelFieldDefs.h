#pragma once

#include "engine/VelTypes.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

// Column definition of a table: what CreateTable creates and what
// RestructureFieldDefs reports for an existing table.
struct TVelAdvFieldDef {
  QString Name;
  TVelAdvancedFieldType DataType = aftUnknown;
  int Size = 0;
  bool Required = false;
  TCompressionAlgorithm BLOBCompressionAlgorithm = caNone;
  int BLOBCompressionMode = 0;
  QVariant MinValue;  // null: no constraint
  QVariant MaxValue;
  bool AutoincCycled = false;
  qint64 AutoincIncrement = 1;
  qint64 AutoincInitialValue = 0;  // the first number given is this plus the increment
  bool PrimaryKey = false;         // filled when read from an existing table
};

class TVelAdvFieldDefs {
 public:
  void Clear() { FItems.clear(); }
  TVelAdvFieldDef& Add(const QString& Name, TVelAdvancedFieldType DataType, int Size = 0, bool Required = false,
                       TCompressionAlgorithm BLOBCompressionAlgorithm = caNone, int BLOBCompressionMode = 0);
  TVelAdvFieldDef& AddFieldDef();
  TVelAdvFieldDef* Find(const QString& Name);
  void Remove(const QString& Name);
  int Count() const { return int(FItems.size()); }
  TVelAdvFieldDef& operator[](int index) { return *FItems.at(index); }
  const TVelAdvFieldDef& operator[](int index) const { return *FItems.at(index); }

 private:
  std::vector<std::unique_ptr<TVelAdvFieldDef>> FItems;
};

struct TVelIndexDef {
  QString Name;
  QString Fields;  // column names separated by ";"
  int Options = 0; // TIndexOption flags
};

class TVelIndexDefs {
 public:
  void Clear() { FItems.clear(); }
  void Add(const QString& Name, const QString& Fields, int Options = 0) { FItems.push_back({Name, Fields, Options}); }
  int Count() const { return int(FItems.size()); }
  const TVelIndexDef& operator[](int index) const { return FItems.at(index); }

 private:
  std::vector<TVelIndexDef> FItems;
};
