#pragma once

#include <QByteArray>

namespace bench {

// About 4 KiB of text that compresses the way prose does; different for
// every row.
inline QByteArray CompressiblePage(int row) {
  static const char* const kWords[] = {"note", "item", "tree", "page", "project", "meeting", "idea", "draft",
                                       "list", "plan", "quill", "nest", "review", "summary", "detail", "link"};
  QByteArray page;
  page.reserve(4200);
  quint32 x = quint32(row) * 2654435761u + 1;
  while (page.size() < 4096) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    page += kWords[x % 16];
    page += (x % 11 == 0) ? ". " : " ";
    if (x % 97 == 0) page += QByteArray::number(row) + ' ';
  }
  return page;
}

}  // namespace bench
