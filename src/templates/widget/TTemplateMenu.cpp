/*
 * Rebuilds the changing part of a menu. Build first deletes the entries whose object name starts
 * with the prefix, then inserts new ones and connects each to the handler for its kind. The name
 * prefix is the one mark that tells built entries from fixed ones.
 */
#include "templates/widget/TTemplateMenu.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

namespace {

// Numbers the entries of every template menu of the program.
int NextEntryNumber() {
  static int counter = 0;
  return ++counter;
}

// A caption shown as it is: "&" would mark an accelerator.
QString MenuText(QString AText) { return AText.replace(u'&', QStringLiteral("&&")); }

void RemoveBuiltEntries(QMenu& AMenu) {
  const QList<QAction*> actions = AMenu.actions();
  for (QAction* action : actions) {
    if (!action->objectName().startsWith(TTemplateMenu::kEntryPrefix)) continue;
    AMenu.removeAction(action);
    delete action;
  }
}

}  // namespace

void TTemplateMenu::Build(QMenu& AMenu, int AFirstPosition, const TTemplateMenuEntries& AEntries,
                          TItemHandler AOnItem, TFileHandler AOnFile) {
  RemoveBuiltEntries(AMenu);
  // Looked up after the removal, so the position counts fixed entries only. Past the end it is
  // null, and insertAction then appends. Inserting each entry before this same action keeps their
  // order.
  QAction* before = AMenu.actions().value(AFirstPosition, nullptr);
  auto insert = [&](const QIcon& icon, const QString& caption, const QString& hint) {
    auto* entry = new QAction(icon, MenuText(caption), &AMenu);
    entry->setObjectName(kEntryPrefix.toString() + QString::number(NextEntryNumber()));
    entry->setStatusTip(hint);
    entry->setToolTip(hint);
    entry->setEnabled(AEntries.Enabled);
    AMenu.insertAction(before, entry);
    return entry;
  };
  for (const TTemplateMenuEntries::TItem& item : AEntries.Items) {
    QAction* entry = insert(item.Icon, item.Caption, item.Caption);
    // The handler is copied into the connection because it runs after Build has returned.
    QObject::connect(entry, &QAction::triggered, entry, [AOnItem, id = item.ID] { AOnItem(id); });
  }
  for (const QString& path : AEntries.Files) {
    QAction* entry = insert(QIcon(), QFileInfo(path).fileName(), path);
    QObject::connect(entry, &QAction::triggered, entry, [AOnFile, path] { AOnFile(path); });
  }
}
