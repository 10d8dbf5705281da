#pragma once

#include <QString>
#include <stdexcept>

// A file that cannot be imported, with a message for the user. Nothing of
// the file has been written when it is raised.
class EImportError : public std::runtime_error {
 public:
  explicit EImportError(const QString& message) : std::runtime_error(message.toStdString()), FMessage(message) {}
  const QString& Message() const { return FMessage; }
  // The message of any error an import may raise.
  static QString MessageOf(const std::exception& AError) {
    if (const auto* importError = dynamic_cast<const EImportError*>(&AError)) return importError->Message();
    return QString::fromUtf8(AError.what());
  }

 private:
  QString FMessage;
};
