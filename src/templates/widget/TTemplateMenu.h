#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QMenu;

// What a template menu offers: the template items (with their icons) and
// the template files, and whether they can be used now (a notes file is
// open, writable, and the editor takes text).
struct TTemplateMenuEntries {
  struct TItem {
    int ID = 0;
    QString Caption;
    QIcon Icon;
  };
  std::vector<TItem> Items;
  QStringList Files;  // full paths
  bool Enabled = false;
};

// Fills a template menu each time it opens. The entries it adds carry the
// object name "Dyn_" + a number counted program-wide; the menu's own fixed
// entries stay where they are.
class TTemplateMenu {
 public:
  using TItemHandler = std::function<void(int ATemplateID)>;
  using TFileHandler = std::function<void(const QString& APath)>;

  static constexpr QStringView kEntryPrefix = u"Dyn_";

  // Removes the entries an earlier build added, then inserts the items and
  // after them the files from AFirstPosition on: an item shows its title
  // (also as hint) and icon, a file its name with the full path as hint.
  static void Build(QMenu& AMenu, int AFirstPosition, const TTemplateMenuEntries& AEntries, TItemHandler AOnItem,
                    TFileHandler AOnFile);
};
