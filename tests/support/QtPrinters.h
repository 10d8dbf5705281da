#pragma once

#include <QString>
#include <QStringList>
#include <ostream>

// Readable test failure output for Qt strings.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
