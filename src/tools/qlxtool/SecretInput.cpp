/*
 * Gets a password from an environment variable or, failing that, from a prompt on the terminal
 * with echo turned off. Both public functions try the sources in that order, so a set variable,
 * even an empty one, means no prompt. The prompt goes to stderr, which keeps it out of the results
 * on stdout.
 */
#include "SecretInput.h"

#include <cstdio>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace SecretInput {
namespace {

bool Interactive() { return ::isatty(STDIN_FILENO) != 0; }

QString Prompt(const QString& prompt) {
  std::fputs(prompt.toLocal8Bit().constData(), stderr);
  std::fflush(stderr);
  termios saved{};
  const bool canHide = ::tcgetattr(STDIN_FILENO, &saved) == 0;
  if (canHide) {
    termios hidden = saved;
    hidden.c_lflag &= ~tcflag_t(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
  }
  std::string line;
  // End of input ends the line like Enter does, so the result may be empty.
  for (int c = std::fgetc(stdin); c != EOF && c != '\n'; c = std::fgetc(stdin)) line.push_back(char(c));
  if (canHide) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
  std::fputc('\n', stderr);
  const QString value = QString::fromLocal8Bit(line.data(), qsizetype(line.size()));
  std::fill(line.begin(), line.end(), '\0');
  return value;
}

}  // namespace

std::optional<QString> Read(const char* variable, const QString& prompt) {
  if (qEnvironmentVariableIsSet(variable)) return qEnvironmentVariable(variable);
  if (!Interactive()) return std::nullopt;
  return Prompt(prompt);
}

TConfirmed ReadConfirmed(const char* variable, const QString& prompt, QString& value) {
  if (qEnvironmentVariableIsSet(variable)) {
    value = qEnvironmentVariable(variable);
    return TConfirmed::Given;
  }
  if (!Interactive()) return TConfirmed::Missing;
  // Stored before the second prompt, so after Differ the caller's value holds the first entry.
  value = Prompt(prompt);
  return Prompt(QStringLiteral("Retype it: ")) == value ? TConfirmed::Given : TConfirmed::Differ;
}

}  // namespace SecretInput
