/*
 * Translates between RTF number formats and Qt list styles. Disc, circle and square all become
 * format 23, so the bullet character has to carry the difference; RtfListStyle recognises the
 * characters that RtfBulletCharacter gives.
 */
#include "importexport/RtfLists.h"

namespace qlx {

QTextListFormat::Style RtfListStyle(int ANumberFormat, const QString& ALevelText) {
  switch (ANumberFormat) {
    case 1: return QTextListFormat::ListUpperRoman;
    case 2: return QTextListFormat::ListLowerRoman;
    case 3: return QTextListFormat::ListUpperAlpha;
    case 4: return QTextListFormat::ListLowerAlpha;
    case 23:
    case 255: {
      // RTF level text starts with a length character, so the marker is at index 1. Shorter text
      // counts as a disc.
      const char16_t marker = ALevelText.size() > 1 ? ALevelText.at(1).unicode() : u'\x2022';
      if (marker == u'o' || marker == u'\x25E6' || marker == u'\xF06F') return QTextListFormat::ListCircle;
      if (marker == u'\xF0A7' || marker == u'\x25AA' || marker == u'\x25A0' || marker == u'\xF0A8')
        return QTextListFormat::ListSquare;
      return QTextListFormat::ListDisc;
    }
    // Format 0 and those without a Qt counterpart here become decimal, so the list stays numbered.
    default: return QTextListFormat::ListDecimal;
  }
}

int RtfNumberFormat(QTextListFormat::Style AStyle) {
  switch (AStyle) {
    case QTextListFormat::ListDecimal: return 0;
    case QTextListFormat::ListUpperRoman: return 1;
    case QTextListFormat::ListLowerRoman: return 2;
    case QTextListFormat::ListUpperAlpha: return 3;
    case QTextListFormat::ListLowerAlpha: return 4;
    default: return 23;
  }
}

char16_t RtfBulletCharacter(QTextListFormat::Style AStyle) {
  switch (AStyle) {
    case QTextListFormat::ListCircle: return 0x25E6;
    case QTextListFormat::ListSquare: return 0x25AA;
    default: return 0x2022;
  }
}

}  // namespace qlx
