/*
 * Converts engine field types to the type text of a column declaration and back, with one table as
 * the source for both directions. DeclaredType builds the text from a FieldTypeInfo;
 * ParseDeclaredType answers from a per-thread cache and hands new texts to ParseDeclaredTypeText,
 * which looks names up in a hash made from the same table. Autoincrement types do not survive the
 * round trip: they are written as INTEGER and read back as aftInteger.
 */
#include "engine/FieldTypes.h"

#include <QHash>

#include <cstring>

namespace {

struct TypeName {
  TVelAdvancedFieldType type;
  const char* declared;
  const char* name;
};

// Declared names must be in upper case, because parsing upper-cases the text before the lookup,
// and unique among the types that are not autoincrement.
constexpr TypeName kNames[] = {
    {aftUnknown, "UNKNOWNBLOB", "aftUnknown"},
    {aftChar, "FIXEDCHAR", "aftChar"},
    {aftString, "ANSICHAR", "aftString"},
    {aftWideChar, "FIXEDWIDECHAR", "aftWideChar"},
    {aftWideString, "WIDECHAR", "aftWideString"},
    {aftShortint, "SHORTINT", "aftShortint"},
    {aftSmallint, "SMALLINT", "aftSmallint"},
    {aftInteger, "INTEGER", "aftInteger"},
    {aftLargeint, "LARGEINT", "aftLargeint"},
    {aftByte, "BYTEINT", "aftByte"},
    {aftWord, "WORDINT", "aftWord"},
    {aftCardinal, "CARDINALINT", "aftCardinal"},
    {aftAutoInc, "INTEGER", "aftAutoInc"},
    {aftAutoIncShortint, "INTEGER", "aftAutoIncShortint"},
    {aftAutoIncSmallint, "INTEGER", "aftAutoIncSmallint"},
    {aftAutoIncInteger, "INTEGER", "aftAutoIncInteger"},
    {aftAutoIncLargeint, "INTEGER", "aftAutoIncLargeint"},
    {aftAutoIncByte, "INTEGER", "aftAutoIncByte"},
    {aftAutoIncWord, "INTEGER", "aftAutoIncWord"},
    {aftAutoIncCardinal, "INTEGER", "aftAutoIncCardinal"},
    {aftSingle, "SINGLEREAL", "aftSingle"},
    {aftDouble, "DOUBLE", "aftDouble"},
    {aftExtended, "EXTENDEDREAL", "aftExtended"},
    {aftBoolean, "BOOLINT", "aftBoolean"},
    {aftCurrency, "CURRENCYREAL", "aftCurrency"},
    {aftDate, "DATETEXT", "aftDate"},
    {aftTime, "TIMETEXT", "aftTime"},
    {aftDateTime, "DATETIMETEXT", "aftDateTime"},
    {aftTimeStamp, "TIMESTAMPTEXT", "aftTimeStamp"},
    {aftBytes, "BYTESBLOB", "aftBytes"},
    {aftVarBytes, "VARBYTESBLOB", "aftVarBytes"},
    {aftBlob, "BLOB", "aftBlob"},
    {aftGraphic, "GRAPHICBLOB", "aftGraphic"},
    {aftMemo, "MEMOTEXT", "aftMemo"},
    {aftFormattedMemo, "FMTMEMOTEXT", "aftFormattedMemo"},
    {aftWideMemo, "WIDEMEMOTEXT", "aftWideMemo"},
    {aftGuid, "GUIDTEXT", "aftGuid"},
};

// Built on first use. Autoincrement rows are left out since they also say INTEGER: each insert
// would replace the one before, and INTEGER would end up as aftAutoIncCardinal.
const QHash<QString, TVelAdvancedFieldType>& TypesByDeclaredName() {
  static const QHash<QString, TVelAdvancedFieldType> map = [] {
    QHash<QString, TVelAdvancedFieldType> m;
    for (const TypeName& n : kNames)
      if (!IsAutoInc(n.type)) m.insert(QString::fromLatin1(n.declared), n.type);
    return m;
  }();
  return map;
}

}  // namespace

FieldTypeInfo ParseDeclaredTypeText(const char* declared);

// Relies on the enum keeping the autoincrement types in one unbroken run.
bool IsAutoInc(TVelAdvancedFieldType type) { return type >= aftAutoInc && type <= aftAutoIncCardinal; }

QString FieldTypeName(TVelAdvancedFieldType type) {
  for (const TypeName& n : kNames)
    if (n.type == type) return QString::fromLatin1(n.name);
  return QStringLiteral("aftUnknown");
}

QString DeclaredType(const FieldTypeInfo& info) {
  // Stays in place for a type the table lacks, and reads back as aftUnknown.
  QString base = QStringLiteral("UNKNOWNBLOB");
  for (const TypeName& n : kNames)
    if (n.type == info.type) base = QString::fromLatin1(n.declared);
  if (IsAutoInc(info.type)) return base;  // must stay exactly INTEGER for the row key
  // Algorithm and mode share one number, so the mode has to stay within 0 to 99. With algorithm
  // value 1, mode 5 and size 0, aftMemo gives ZMEMOTEXT(0,105).
  if (info.compression != caNone)
    return QStringLiteral("Z%1(%2,%3)").arg(base).arg(info.size).arg(int(info.compression) * 100 + info.compressionMode);
  if (info.size > 0) return QStringLiteral("%1(%2)").arg(base).arg(info.size);
  return base;
}

FieldTypeInfo ParseDeclaredType(const char* declared) {
  if (!declared) return {};
  // Every query asks for the types of its columns, and a file uses only a few
  // distinct declarations: remember the parsed ones.
  thread_local QHash<QByteArray, FieldTypeInfo> parsed;
  // Wraps the caller's characters without copying, which is enough for the lookup; the insert
  // below makes a real copy, as the cached key outlives this call.
  const QByteArray key = QByteArray::fromRawData(declared, qsizetype(std::strlen(declared)));
  const auto it = parsed.constFind(key);
  if (it != parsed.constEnd()) return *it;
  const FieldTypeInfo info = ParseDeclaredTypeText(declared);
  parsed.insert(QByteArray(declared), info);
  return info;
}

FieldTypeInfo ParseDeclaredTypeText(const char* declared) {
  FieldTypeInfo info;
  QString text = QString::fromLatin1(declared).trimmed().toUpper();
  int size = 0, code = 0;
  const int paren = text.indexOf(u'(');
  if (paren >= 0) {
    // A missing closing parenthesis is tolerated, and an absent or non-numeric argument becomes 0.
    const QStringList args = text.mid(paren + 1).chopped(text.endsWith(u')') ? 1 : 0).split(u',');
    size = args.value(0).trimmed().toInt();
    code = args.value(1).trimmed().toInt();
    text.truncate(paren);
    text = text.trimmed();
  }
  const auto& names = TypesByDeclaredName();
  auto it = names.constFind(text);
  // Only when the full name is not found does a leading Z count as the compression mark.
  // ZMEMOTEXT(0,105) is found as MEMOTEXT, and 105 splits into algorithm 1 and mode 5.
  if (it == names.constEnd() && text.startsWith(u'Z')) {
    it = names.constFind(text.mid(1));
    if (it != names.constEnd()) {
      info.compression = static_cast<TCompressionAlgorithm>(code / 100);
      info.compressionMode = code % 100;
    }
  }
  // An unknown name drops its size too, so the caller gets a default FieldTypeInfo.
  if (it == names.constEnd()) return info;
  info.type = *it;
  info.size = size;
  return info;
}

ValueClass ClassOf(TVelAdvancedFieldType type) {
  switch (type) {
    case aftShortint: case aftSmallint: case aftInteger: case aftLargeint: case aftByte:
    case aftWord: case aftCardinal: case aftAutoInc: case aftAutoIncShortint:
    case aftAutoIncSmallint: case aftAutoIncInteger: case aftAutoIncLargeint:
    case aftAutoIncByte: case aftAutoIncWord: case aftAutoIncCardinal:
      return ValueClass::Integer;
    case aftSingle: case aftDouble: case aftExtended: case aftCurrency:
      return ValueClass::Real;
    case aftBoolean:
      return ValueClass::Boolean;
    case aftDate: case aftTime: case aftDateTime: case aftTimeStamp:
      return ValueClass::DateTime;
    case aftGuid:
      return ValueClass::Guid;
    case aftChar: case aftString: case aftWideChar: case aftWideString: case aftMemo:
    case aftFormattedMemo: case aftWideMemo:
      return ValueClass::Text;
    case aftUnknown: case aftBytes: case aftVarBytes: case aftBlob: case aftGraphic:
      return ValueClass::Binary;
  }
  // Reached only by a value outside the cases above.
  return ValueClass::Binary;
}
