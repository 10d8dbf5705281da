#pragma once

#include <QString>
#include <QStringView>
#include <QUuid>
#include <initializer_list>

// Builds the store's SQL texts from templates in which "%d" stands for a
// decimal integer and "%s" for text that goes inside a string literal. Only
// integers, escaped text and GUIDs can fill the slots, and the template is
// filled in one pass, so nothing a value holds is ever read as a slot or as
// SQL. A slot that gets the wrong kind of value is a programming error.
namespace StoreSql {

// Text already in the stored escaped form (or a LIKE pattern built from it).
struct TEscaped {
  QString Value;
};

// Escapes plain text for a "%s" slot.
TEscaped Esc(QStringView text);

class TArg {
 public:
  TArg(int value);          // for "%d"
  TArg(const QUuid& guid);  // for "%s": the braced registry form
  TArg(TEscaped text);      // for "%s"
  template <class T>
  TArg(T) = delete;  // no other type may reach SQL

  bool IsInteger() const { return FInteger; }
  const QString& Text() const { return FText; }

 private:
  bool FInteger;
  QString FText;
};

QString Format(const char* sqlTemplate, std::initializer_list<TArg> args = {});

}  // namespace StoreSql
