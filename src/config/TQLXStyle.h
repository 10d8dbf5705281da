#pragma once

#include <QString>
#include <utility>
#include <vector>

namespace qlx {

// A named text and/or paragraph style (section QLXStyle<n>). Its character and
// paragraph formats are kept as the editor layer stored them: the values of
// the section's "Font<property>" and "Para<property>" keys, by property name,
// in file order; the editor layer turns them into formats.
struct TQLXStyle {
  QString Name;             // StyleName
  bool TextStyle = true;    // StyleType bit 0 (value 1)
  bool ParaStyle = false;   // StyleType bit 4 (value 16)
  bool ApplyToPara = false;
  int FontProps = -1;
  std::vector<std::pair<QString, QString>> FontValues;
  std::vector<std::pair<QString, QString>> ParaValues;

  int StyleType() const { return (TextStyle ? 1 : 0) | (ParaStyle ? 16 : 0); }

  friend bool operator==(const TQLXStyle&, const TQLXStyle&) = default;
};

}  // namespace qlx
