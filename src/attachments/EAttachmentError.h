#pragma once

#include <QString>
#include <stdexcept>

// A failed attachment operation, with a message for the user.
class EAttachmentError : public std::runtime_error {
 public:
  explicit EAttachmentError(const QString& message) : std::runtime_error(message.toStdString()), FMessage(message) {}
  const QString& Message() const { return FMessage; }

 private:
  QString FMessage;
};
