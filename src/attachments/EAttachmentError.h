#pragma once

#include <QString>
#include <stdexcept>

// A failed attachment operation, with a message for the user.
class EAttachmentError : public std::runtime_error {
 public:
  explicit EAttachmentError(const QString& message) : std::runtime_error(message.toStdString()), FMessage(message) {}
  const QString& Message() const { return FMessage; }
  // The message of any error an attachment operation may raise.
  static QString MessageOf(const std::exception& AError) {
    if (const auto* attachError = dynamic_cast<const EAttachmentError*>(&AError)) return attachError->Message();
    return QString::fromUtf8(AError.what());
  }

 private:
  QString FMessage;
};
