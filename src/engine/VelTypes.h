/*
 * Defines the integer codes for column types, compression, ciphers, stream modes and index options
 * that engine code passes around.
 */
#pragma once

#include <cstdint>

// Enumerations of the embedded database engine. The ordinal values are part
// of the engine's interface and are stored in files; never renumber them.

enum TVelAdvancedFieldType : int {
  aftUnknown = 0,
  aftChar = 1,
  aftString = 2,
  aftWideChar = 3,
  aftWideString = 4,
  aftShortint = 5,
  aftSmallint = 6,
  aftInteger = 7,
  aftLargeint = 8,
  aftByte = 9,
  aftWord = 10,
  aftCardinal = 11,
  // The type LoadCurrentFieldDefs gives an AUTOINCREMENT key, whose declared type in SQLite is
  // plain INTEGER.
  aftAutoInc = 12,
  aftAutoIncShortint = 13,
  aftAutoIncSmallint = 14,
  aftAutoIncInteger = 15,
  aftAutoIncLargeint = 16,
  aftAutoIncByte = 17,
  aftAutoIncWord = 18,
  aftAutoIncCardinal = 19,
  aftSingle = 20,
  aftDouble = 21,
  aftExtended = 22,
  aftBoolean = 23,
  aftCurrency = 24,
  aftDate = 25,
  aftTime = 26,
  aftDateTime = 27,
  aftTimeStamp = 28,
  aftBytes = 29,
  aftVarBytes = 30,
  aftBlob = 31,
  aftGraphic = 32,
  aftMemo = 33,
  aftFormattedMemo = 34,
  aftWideMemo = 35,
  aftGuid = 36,
};

enum TCompressionAlgorithm : int { caNone = 0, caZLIB = 1, caBZIP = 2, caPPM = 3 };

enum TVelCryptoAlgorithm : int {
  craRijndael_128 = 0,
  craRijndael_256 = 1,
  craDES_Single = 2,
  craDES_Triple = 3,
  craBlowfish = 4,
  craTwofish_128 = 5,
  craTwofish_256 = 6,
  craSquare = 7,
};

enum TBlobStreamMode { bmRead, bmWrite };

// Bit flags combined in TVelIndexDef::Options, so each is a separate power of two: a unique
// descending index has 2 + 8 = 10. With ixPrimary set, CreateTable uses the columns as the key and
// creates no separate index.
enum TIndexOption { ixPrimary = 1, ixUnique = 2, ixCaseInsensitive = 4, ixDescending = 8 };
