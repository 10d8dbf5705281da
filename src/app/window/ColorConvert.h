#pragma once

#include <QColor>

// Stored colour values (0x00BBGGRR, "none", or a system colour index with the
// top bit set) as colours of this desktop's palette; AFallback for "none" and
// for system colours without a matching palette role.
QColor ColorFromValue(quint32 AValue, const QColor& AFallback);
quint32 ValueFromColor(const QColor& AColor);
