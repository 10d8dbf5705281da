#pragma once

#include "engine/VelTypes.h"

#include <QString>

// How an engine field type is declared in SQLite. The declared type names
// carry the engine type, its size and its BLOB compression, so the schema
// stored in the file describes every column completely, and each name gives
// the SQLite column affinity the type needs (text types contain "CHAR" or
// "TEXT", integer types "INT", binary types "BLOB", floating types "REAL").
struct FieldTypeInfo {
  TVelAdvancedFieldType type = aftUnknown;
  int size = 0;
  TCompressionAlgorithm compression = caNone;
  int compressionMode = 0;
};

enum class ValueClass { Integer, Real, Boolean, DateTime, Guid, Text, Binary };

QString DeclaredType(const FieldTypeInfo& info);
// Parses a declared type; an unknown or empty one gives aftUnknown.
FieldTypeInfo ParseDeclaredType(const char* declared);
ValueClass ClassOf(TVelAdvancedFieldType type);
bool IsAutoInc(TVelAdvancedFieldType type);
QString FieldTypeName(TVelAdvancedFieldType type);
