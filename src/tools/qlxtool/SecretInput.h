#pragma once

#include <QString>
#include <optional>

// Passwords never come from the command line, where a process listing would
// show them: they come from an environment variable or, on a terminal, from
// a prompt that does not echo.
namespace SecretInput {

// The value of `variable` when it is set (an empty value included); else,
// when standard input is a terminal, what the user types after `prompt`;
// else nothing: no password was given.
std::optional<QString> Read(const char* variable, const QString& prompt);

// Like Read, but a typed password is asked twice and must match.
enum class TConfirmed { Given, Differ, Missing };
TConfirmed ReadConfirmed(const char* variable, const QString& prompt, QString& value);

}  // namespace SecretInput
