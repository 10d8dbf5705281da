#pragma once

#include <QString>
#include <stdexcept>

// An error raised by the store itself (not by the engine), such as a file
// that already holds the largest number of notes.
class EStoreError : public std::runtime_error {
 public:
  explicit EStoreError(const QString& message) : std::runtime_error(message.toStdString()), FMessage(message) {}
  const QString& Message() const { return FMessage; }

 private:
  QString FMessage;
};
