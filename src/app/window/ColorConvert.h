#pragma once

#include <QColor>

// Stored colour values (0x00BBGGRR, "none", or a system colour index with the
// top bit set) as colours of this desktop.
QColor ColorFromValue(quint32 AValue, const QColor& AFallback);
quint32 ValueFromColor(const QColor& AColor);
