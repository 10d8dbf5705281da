#pragma once

#include <QString>
#include <stdexcept>

// An item clipboard operation that could not be done: a payload that cannot
// be read, a paste into a place that takes no items, a copy whose item
// password was not given. The message is for the user.
class EClipBrdError : public std::runtime_error {
 public:
  explicit EClipBrdError(const QString& message) : std::runtime_error(message.toStdString()), FMessage(message) {}
  const QString& Message() const { return FMessage; }

 private:
  QString FMessage;
};
