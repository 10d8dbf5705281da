// Item looks: titles from elsewhere, lock, title styles, icons, properties
// and batches of items.

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>

#include "app/window/DateTimeTitle.h"
#include "app/window/ItemBatchPlan.h"
#include "app/window/TDateTimeTitleDialog.h"
#include "app/window/TItemBatchDialog.h"
#include "app/window/TItemIconDialog.h"
#include "app/window/TItemPropDialog.h"
#include "app/window/TMainActions.h"
#include "app/window/TMainStatusBar.h"
#include "app/window/StatusImages.h"
#include "app/window/TTreeStyleDialog.h"
#include "app/window/TfM.h"
#include "config/DateFormats.h"
#include "config/SettingKeys.h"
#include "config/TGlobalCfg.h"
#include "config/TQLXSetting.h"
#include "editor/widget/TPageEditor.h"
#include "store/Schema.h"
#include "store/StoreSql.h"
#include "store/Tdm.h"
#include "tree/ItemIcons.h"
#include "tree/TIconList.h"
#include "tree/TItemTreeModel.h"
#include "tree/TItemTreeView.h"

namespace keys = qlx::keys;
namespace images = qlx::StatusImageNumber;

namespace {

constexpr int kClipboardScan = 60;  // characters searched for a line end

// Yields the bare word True or False for the unquoted "Lock = %s" in the update statements, passed
// as already escaped text.
StoreSql::TEscaped BooleanLiteral(bool AValue) { return StoreSql::Esc(AValue ? u"True" : u"False"); }

// The clipboard's text as a title: leading blanks dropped, cut before the
// first control character among the first characters, trimmed.
QString TitleFromClipboardText(QString AText) {
  // Line breaks count as blanks here, so a text that starts with empty lines still gives its first
  // written line. "  Plan\nB" starts at 2, becomes "Plan\nB", is cut at index 4 and returns
  // "Plan".
  int start = 0;
  while (start < AText.size() && AText[start].isSpace()) ++start;
  AText = AText.mid(start);
  for (int i = 0; i < std::min<qsizetype>(AText.size(), kClipboardScan); ++i) {
    // Codes below 32 include the tab as well as CR and LF, so a copied table row gives only its
    // first cell.
    if (AText[i].unicode() < 32) {
      AText.truncate(i);
      break;
    }
  }
  return AText.trimmed();
}

// The date formats of the settings, or the system's when there are none.
QStringList RenameDateFormats(const qlx::TGlobalCfg& ACfg, const qlx::TQLXSetting& ASetting) {
  // Only entry 0 is looked for: when it exists, the whole list comes from the settings, otherwise
  // none of it does.
  if (ACfg.ValueExists(keys::Options::kSection, keys::Options::DatePrefix.toString() + QLatin1Char('0')))
    return ASetting.DateFormats;
  const QStringList system = qlx::SystemDateFormats(QLocale::system());  // long date, short date, long time, short time
  // Reordered to short date, long date, short time, long time. The choice saved by
  // AskDateTimeTitle is an index, so another order would make a saved number point at a different
  // format.
  return {system.value(1), system.value(0), system.value(3), system.value(2)};
}

// The item's record with what the dialog shows from its row; the size is
// what the page takes in the file.
TItemProp ReadItemProp(Tdm& ADm, int ANoteID, const TItemInfo& AInfo) {
  TItemProp prop;
  prop.Caption = AInfo.Caption;
  prop.Guid = AInfo.Guid;
  prop.Readonly = AInfo.ReadOnly;
  prop.IsRecycle = ANoteID == Schema::kRecycleBinNoteID;
  // A first value from the tree's own record, kept if the query finds no row; the stored style
  // replaces it below.
  prop.LiveSpell = LiveSpellOfStyle(AInfo.TextFontStyle);
  // DelDate is asked for only in the recycle bin's table. The reading of that field below hangs on
  // the same flag, so the two must change together.
  ADm.OpenQuery(StoreSql::Format(prop.IsRecycle ? "select TextFontStyle, RVFData, CDate, MDate, Tags, DelDate "
                                                  "from Table%d where ID = %d"
                                                : "select TextFontStyle, RVFData, CDate, MDate, Tags from Table%d "
                                                  "where ID = %d",
                                 {ANoteID, AInfo.ID}));
  TVelQuery& query = ADm.VelQuery;
  if (!query.Eof()) {
    prop.LiveSpell = LiveSpellOfStyle(query.FieldByName(QStringLiteral("TextFontStyle")).AsInteger());
    prop.Created = query.FieldByName(QStringLiteral("CDate")).AsDateTime();
    prop.Modified = query.FieldByName(QStringLiteral("MDate")).AsDateTime();
    prop.Tags = qlx::UnescapeText(query.FieldByName(QStringLiteral("Tags")).AsString());
    if (prop.IsRecycle) prop.Deleted = query.FieldByName(QStringLiteral("DelDate")).AsDateTime();
    // The stream hangs on the open query's field, so it is released before the query is closed.
    auto blob = query.CreateBlobStream(query.FieldByName(QStringLiteral("RVFData")), bmRead);
    prop.Size = blob->GetCompressedSize();
    blob.reset();
  }
  query.Close();
  return prop;
}

}  // namespace

void TfM::BindLookCommands() {
  // The three paste commands share one handler; each lambda keeps its own copy of the name, by
  // which PasteNodeName picks the source of the title.
  for (const char16_t* name : {u"TreePasteClip", u"TreePasteDateTime", u"TreePasteSelect"}) {
    const QString item = QString::fromUtf16(name);
    FActions->Bind(item, [this, item] { PasteNodeName(item); });
  }
  // The new check state is ignored: LockItems works out the direction from the selected items and
  // sets the check itself afterwards.
  FActions->Bind(u"TreeLock", [this](bool) { LockItems(); });
  FActions->Bind(u"TreeStyleBold", [this] { ToggleTitleStyleBit(ItemStyle::kBold); });
  FActions->Bind(u"TreeStyleStrikethrough", [this] { ToggleTitleStyleBit(ItemStyle::kStrikeOut); });
  FActions->Bind(u"TreeStyleClear", [this] { ClearTitleStyle(); });
  FActions->Bind(u"TreeStyleDialog", [this] { TreeStyleCommand(); });
  FActions->Bind(u"TreeIcons", [this] { SetTreeNodeCustomImage(); });
  FActions->Bind(u"TreeProperties", [this] { ItemPropertiesCommand(); });
  FActions->Bind(u"TreeAddItemBatch", [this] { AddItemBatchCommand(); });
  RebuildStyleMenu();
}

// --- Titles -------------------------------------------------------------------------------

void TfM::PasteNodeName(const QString& AMenuItem) {
  TNoteView* note = ActiveNote();
  const QModelIndex node = FocusedNode();
  if (!note || !node.isValid() || FFileIsReadonly) return;
  TItemInfo& info = note->Model->Info(node);
  QString title;
  if (AMenuItem == u"TreePasteClip") {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasText()) return;
    title = TitleFromClipboardText(data->text());
  } else if (AMenuItem == u"TreePasteDateTime") {
    if (!AskDateTimeTitle(info.Caption, title)) return;
  } else if (AMenuItem == u"TreePasteSelect") {
    title = FEditor->textCursor().selectedText();
    // Qt's selectedText marks paragraph and line breaks with these separators, not with newlines.
    // They are dropped without a space in their place, so "ab" and "cd" on two lines become
    // "abcd".
    title.remove(QChar::ParagraphSeparator).remove(QChar::LineSeparator);
    title.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
  }
  // An empty clipboard line, an empty selection or an unknown command name ends here, and the old
  // title stays.
  if (title.isEmpty()) return;
  // Cut before the database and the tree record are written, so that both hold the same title.
  title.truncate(TItemInfo::kMaxCaption);
  FDm.ExecSQL(StoreSql::Format("update table%d set Caption = '%s' where ID = %d",
                               {note->Note.ID, StoreSql::Esc(title), info.ID}));
  info.Caption = title;
  note->Model->InfoChanged(node);
}

bool TfM::AskDateTimeTitle(const QString& ATitle, QString& AResult) {
  QStringList patterns = FCfg.Read(keys::RenameDate::Formats);
  // The default patterns serve until a list has been saved; after the first accepted dialog the
  // saved list is used.
  if (patterns.isEmpty()) patterns = DefaultTitlePatterns();
  TDateTimeTitleDialog dialog(RenameDateFormats(FCfg, FSetting), patterns, FCfg.Read(keys::RenameDate::DateFmt),
                              FCfg.Read(keys::RenameDate::Format), ATitle, this);
  if (dialog.exec() != QDialog::Accepted) return false;
  // The choices are remembered only on acceptance. A cancelled dialog leaves both the settings and
  // AResult as they were.
  FCfg.WriteDefault(keys::RenameDate::DateFmt, dialog.FormatIndex());
  FCfg.WriteDefault(keys::RenameDate::Format, dialog.PatternIndex());
  FCfg.Write(keys::RenameDate::Formats, dialog.Patterns());
  AResult = dialog.Result();
  return true;
}

// --- Lock ---------------------------------------------------------------------------------

void TfM::UpdateLockCheck(const TItemInfo* AInfo) {
  // With no item at hand the command shows unchecked.
  FActions->Action(u"TreeLock")->setChecked(AInfo && AInfo->ReadOnly);
}

void TfM::LockItems() {
  TNoteView* note = ActiveNote();
  const QModelIndexList selected = note ? note->View->SelectedNodes() : QModelIndexList();
  if (selected.isEmpty() || FFileIsReadonly) {
    // Qt flips a checkable action before its handler runs, so when nothing can be locked the check
    // is set back to the focused item's real state.
    UpdateLockCheck(note && FocusedNode().isValid() ? &note->Model->Info(FocusedNode()) : nullptr);
    return;
  }
  // The first selected item decides for the whole selection. With locked, unlocked, locked, the
  // first and third are unlocked and the second is skipped, so all three end unlocked.
  const bool oldState = note->Model->Info(selected.first()).ReadOnly;
  QStringList script{QStringLiteral("START TRANSACTION;")};
  for (const QModelIndex& node : selected) {
    TItemInfo& info = note->Model->Info(node);
    if (info.ReadOnly != oldState) continue;
    info.ReadOnly = !oldState;
    script << StoreSql::Format("update table%d set Lock = %s where ID = %d;",
                               {note->Note.ID, BooleanLiteral(info.ReadOnly), info.ID});
    note->Model->InfoChanged(node);
  }
  script << QStringLiteral("COMMIT;");
  FDm.ExecSQL(script.join(QLatin1Char('\n')));
  // The editor follows the focused item, which need not be the first selected one, so its lock is
  // read again after the changes. No focused item means a read-only editor.
  const QModelIndex focused = FocusedNode();
  const TItemInfo* info = focused.isValid() ? &note->Model->Info(focused) : nullptr;
  FEditor->setReadOnly(FFileIsReadonly || !info || info->ReadOnly);
  UpdateReadOnlyPanel();
  UpdateEditorActions();
  UpdateLockCheck(info);
}

// --- Title styles -------------------------------------------------------------------------

QModelIndexList TfM::StyleTargets() const {
  // Unlike the toggle and clear commands, which need a selection, styles fall back on the focused
  // item. An empty list also stands for no note or a read-only file, and callers stop on it.
  TNoteView* note = ActiveNote();
  if (!note || FFileIsReadonly) return {};
  QModelIndexList nodes = note->View->SelectedNodes();
  if (nodes.isEmpty() && FocusedNode().isValid()) nodes << FocusedNode();
  return nodes;
}

// Runs AChange on each record, then writes all three look columns from the result in one
// transaction, whichever of them changed. It uses the active note unchecked, so callers must first
// make sure there is one, as their tests for an empty list do.
void TfM::WriteTitleLooks(const QModelIndexList& ANodes, const std::function<void(TItemInfo&)>& AChange) {
  TNoteView* note = ActiveNote();
  QStringList script{QStringLiteral("START TRANSACTION;")};
  for (const QModelIndex& node : ANodes) {
    TItemInfo& info = note->Model->Info(node);
    AChange(info);
    note->Model->InfoChanged(node);
    script << StoreSql::Format("update table%d set TextBGColor = %d where ID = %d;",
                               {note->Note.ID, int(info.TextBGColor), info.ID})
           << StoreSql::Format("update table%d set TextColor = %d where ID = %d;",
                               {note->Note.ID, int(info.TextColor), info.ID})
           << StoreSql::Format("update table%d set TextFontStyle = %d where ID = %d;",
                               {note->Note.ID, info.TextFontStyle, info.ID});
  }
  script << QStringLiteral("COMMIT;");
  FDm.ExecSQL(script.join(QLatin1Char('\n')));
}

void TfM::ToggleTitleStyleBit(qint32 ABit) {
  TNoteView* note = ActiveNote();
  const QModelIndexList selected = note && !FFileIsReadonly ? note->View->SelectedNodes() : QModelIndexList();
  if (selected.isEmpty()) return;
  // The first selected item sets the direction: if it is bold, bold is taken from every selected
  // item, otherwise all get it. Mixed selections thus become uniform instead of each item
  // flipping.
  const bool set = !(note->Model->Info(selected.first()).TextFontStyle & ABit);
  WriteTitleLooks(selected, [ABit, set](TItemInfo& info) {
    info.TextFontStyle = set ? info.TextFontStyle | ABit : info.TextFontStyle & ~ABit;
  });
}

// Both colours go and bits 1, 2, 4 and 8; the wrap and spelling bits stay.
void TfM::ClearTitleStyle() {
  TNoteView* note = ActiveNote();
  const QModelIndexList selected = note && !FFileIsReadonly ? note->View->SelectedNodes() : QModelIndexList();
  if (selected.isEmpty()) return;
  WriteTitleLooks(selected, [](TItemInfo& info) {
    info.TextBGColor = qlx::kNoColor;
    info.TextColor = qlx::kNoColor;
    info.TextFontStyle &= ~ItemStyle::kFontMask;
  });
}

void TfM::ApplyTreeStyle(const qlx::TTreeStyle& AStyle, const QModelIndexList& ANodes) {
  if (ANodes.isEmpty()) return;
  // The style is captured by reference, which holds because WriteTitleLooks calls the lambda
  // before it returns.
  WriteTitleLooks(ANodes, [&AStyle](TItemInfo& info) {
    info.TextBGColor = AStyle.BGColor;
    info.TextColor = AStyle.TextColor;
    // Both bits are cleared first so that a style without bold or strikethrough also removes them;
    // the other bits of the item stay.
    info.TextFontStyle &= ~(ItemStyle::kBold | ItemStyle::kStrikeOut);
    if (AStyle.Bold) info.TextFontStyle |= ItemStyle::kBold;
    if (AStyle.Strikethrough) info.TextFontStyle |= ItemStyle::kStrikeOut;
  });
}

void TfM::TreeStyleCommand() {
  const QModelIndexList nodes = StyleTargets();
  if (nodes.isEmpty()) return;
  // The dialog opens with the look of the first target only, but the accepted style goes to all of
  // them.
  const TItemInfo& first = ActiveNote()->Model->Info(nodes.first());
  const qlx::TTreeStyle current{QString(), bool(first.TextFontStyle & ItemStyle::kBold),
                                bool(first.TextFontStyle & ItemStyle::kStrikeOut), first.TextBGColor, first.TextColor};
  TTreeStyleDialog dialog(current, this);
  if (dialog.exec() != QDialog::Accepted) return;
  ApplyTreeStyle(dialog.Style(), nodes);
  // The style is already applied at this point; saving it under a name is an extra, and only then
  // does the menu need rebuilding.
  if (!dialog.SaveAs()) return;
  dialog.Style().SaveToIni(FCfg);
  RebuildStyleMenu();
}

void TfM::RebuildStyleMenu() {
  QMenu* menu = FActions->Menu(u"TreeStyle");
  for (QAction* action : FStyleActions) {
    // Each style action was added to the menu and to the window, so it is taken out of both before
    // it is deleted.
    menu->removeAction(action);
    removeAction(action);
    delete action;
  }
  FStyleActions.clear();
  // With the old style actions gone, this is the first permanent entry. Inserting before it puts
  // the styles on top in section order; in an empty menu it is null and insertAction appends.
  QAction* fixed = menu->actions().value(0);
  const QString shortcut = FCfg.Read(keys::Options::TreeStyleShortcut);
  const QStringList sections = qlx::TTreeStyle::SectionNames(FCfg);
  for (int i = 0; i < sections.size(); ++i) {
    const QString section = sections[i];
    auto* action = new QAction(qlx::TTreeStyle::LoadFromIni(FCfg, section).Name, menu);
    // The first nine styles get the configured prefix plus a digit: with "Ctrl+Alt", index 0 gets
    // "Ctrl+Alt+1" and index 8 "Ctrl+Alt+9". Later ones have no shortcut.
    if (i < 9 && !shortcut.isEmpty()) action->setShortcut(QKeySequence(shortcut + QStringLiteral("+%1").arg(i + 1)));
    // Only the section name is captured. The style and its targets are looked up at the click, so
    // the current settings and selection count.
    connect(action, &QAction::triggered, this,
            [this, section] { ApplyTreeStyle(qlx::TTreeStyle::LoadFromIni(FCfg, section), StyleTargets()); });
    menu->insertAction(fixed, action);
    // Also added to the window, so that the shortcut works while the menu is closed.
    addAction(action);
    FStyleActions << action;
  }
}

// --- Icons --------------------------------------------------------------------------------

void TfM::LoadCustomIcons() {
  qlx::TIconList::Program().LoadStoredRows(FDm.LoadCustomIconRows());
  RefreshIcons();
}

void TfM::ForgetCustomIcons() {
  qlx::TIconList::Program().ClearCustom();
  RefreshIcons();
}

// Trees and tabs draw their icons again from the icon list.
void TfM::RefreshIcons() {
  for (auto& [id, note] : FNotes) {
    if (FCfg.TreeIcons) note->Model->SetIconProvider([](int number) { return qlx::ItemIcon(number); });
    note->View->viewport()->update();
    ApplyNoteLook(*note);
  }
}

void TfM::SetTreeNodeCustomImage() {
  TNoteView* note = ActiveNote();
  const QModelIndexList selected = note && !FFileIsReadonly ? note->View->SelectedNodes() : QModelIndexList();
  if (selected.isEmpty()) return;
  TItemIconDialog dialog(this);
  dialog.SelectIcons({note->Model->Info(selected.first()).ImageIndex});
  // Must be set before the dialog runs: a deletion inside it renumbers the items' icons at that
  // moment, whether or not the dialog is accepted later.
  dialog.OnDeletingIcon = [this](int number) { RenumberIconUse(number); };
  const bool accepted = dialog.exec() == QDialog::Accepted;
  // Changes to the icon list itself are stored and shown even after a cancel; only the assignment
  // to the selected items depends on acceptance.
  if (dialog.IconsChanged()) {
    if (FDm.SetModifyMode()) FDm.SaveCustomIconRows(qlx::TIconList::Program().StoredRows());
    RefreshIcons();
  }
  if (!accepted || (!dialog.RevertToDefault() && dialog.ChosenIcon() < 0)) return;
  SetItemIcons(selected, dialog.RevertToDefault() ? -1 : dialog.ChosenIcon(), dialog.ApplyToSubtree());
}

// AIcon -1 gives each item its default pair (folder or page); with
// ASubtree every descendant gets the pair of its selected ancestor.
void TfM::SetItemIcons(const QModelIndexList& ANodes, int AIcon, bool ASubtree) {
  TNoteView* note = ActiveNote();
  QStringList script{QStringLiteral("START TRANSACTION;")};
  // Updates the record and the tree at once and queues the statement. The records keep the
  // program's icon numbers, and StoredIconNumber converts them on the way to the file.
  auto setPair = [&](const QModelIndex& node, int image, int selected) {
    TItemInfo& info = note->Model->Info(node);
    info.ImageIndex = image;
    info.SelectedIndex = selected;
    note->Model->InfoChanged(node);
    script << StoreSql::Format("update Table%d set ImageIndex = %d, SelectedIndex = %d where ID = %d;",
                               {note->Note.ID, qlx::StoredIconNumber(image, FDm.BuiltInIconCount),
                                qlx::StoredIconNumber(selected, FDm.BuiltInIconCount), info.ID});
  };
  for (const QModelIndex& node : ANodes) {
    // Only the default pair depends on having children; a chosen icon serves for both the normal
    // and the selected state.
    const bool parent = note->Model->rowCount(node) > 0;
    const int image = AIcon >= 0 ? AIcon : parent ? ItemIcon::kParent : ItemIcon::kPlain;
    const int selected = AIcon >= 0 ? AIcon : parent ? ItemIcon::kParentSelected : ItemIcon::kPlainSelected;
    setPair(node, image, selected);
    // Descendants take the pair worked out for the node above them, not one for their own kind. An
    // item that is also selected itself is written twice, and the later pair wins.
    if (ASubtree)
      for (const QModelIndex& below : note->Model->Descendants(node)) setPair(below, image, selected);
  }
  script << QStringLiteral("COMMIT;");
  FDm.ExecSQL(script.join(QLatin1Char('\n')));
}

// Custom icon ADeleted is about to go: tab icons and items of the loaded
// trees that show it fall back to the default, those above it move down one.
void TfM::RenumberIconUse(int ADeleted) {
  const int builtIn = FDm.BuiltInIconCount;
  QStringList script{QStringLiteral("START TRANSACTION;")};
  for (auto& [id, note] : FNotes) {
    int& tabIcon = note->Note.ImageIndex;
    // With icon 40 deleted, a tab showing 40 gets 0, one showing 42 gets 41, and one showing 12 is
    // neither changed nor written.
    if (tabIcon >= ADeleted) {
      tabIcon = tabIcon == ADeleted ? 0 : tabIcon - 1;
      script << StoreSql::Format("update NoteTable set ImageIndex=%d where ID=%d;",
                                 {qlx::StoredIconNumber(tabIcon, builtIn), id});
    }
    for (QModelIndex node : note->Model->Descendants()) {
      TItemInfo& info = note->Model->Info(node);
      if (info.ImageIndex < ADeleted) continue;
      if (info.ImageIndex == ADeleted) {
        info.ImageIndex = ItemIcon::kPlain;
        info.SelectedIndex = ItemIcon::kPlainSelected;
      } else {
        // Both states take the same number, as SetItemIcons gives a chosen icon to both: with 40
        // deleted, 43 becomes 42 for each.
        info.SelectedIndex = info.ImageIndex = info.ImageIndex - 1;
      }
      script << StoreSql::Format("update table%d set ImageIndex = %d, SelectedIndex = %d where ID = %d;",
                                 {id, qlx::StoredIconNumber(info.ImageIndex, builtIn),
                                  qlx::StoredIconNumber(info.SelectedIndex, builtIn), info.ID});
      note->Model->InfoChanged(node);
    }
  }
  script << QStringLiteral("COMMIT;");
  FDm.ExecSQL(script.join(QLatin1Char('\n')));
}

// --- Properties ---------------------------------------------------------------------------

void TfM::ItemPropertiesCommand() {
  TNoteView* note = ActiveNote();
  const QModelIndex node = FocusedNode();
  if (!note || !node.isValid()) return;
  TItemInfo& info = note->Model->Info(node);
  TItemPropDialog dialog(ReadItemProp(FDm, note->Note.ID, info), this);
  // The dialog also opens on a read-only file, to show the properties, but nothing from it is then
  // written.
  if (dialog.exec() != QDialog::Accepted || FFileIsReadonly) return;
  const TItemProp prop = dialog.Prop();
  const QString title = prop.Caption.left(TItemInfo::kMaxCaption);
  // The spelling choice is merged into the style bits, so one update can store it together with
  // the title and the lock.
  info.TextFontStyle = StyleWithLiveSpell(info.TextFontStyle, prop.LiveSpell);
  FDm.ExecSQL(StoreSql::Format("update Table%d set TextFontStyle = %d, Caption = '%s', Lock = %s where ID = %d",
                               {note->Note.ID, info.TextFontStyle, StoreSql::Esc(title),
                                BooleanLiteral(prop.Readonly), info.ID}));
  info.Caption = title;
  info.ReadOnly = prop.Readonly;
  note->Model->InfoChanged(node);
  FEditor->setReadOnly(FFileIsReadonly || info.ReadOnly);
  UpdateReadOnlyPanel();
  UpdateEditorActions();
  UpdateLockCheck(&info);
  // The item's own setting wins; only lvSystem defers to the program-wide one. An item set to
  // lvSystem therefore shows the "on" image just when FSetting.LiveSpell is true.
  const bool spellOn =
      prop.LiveSpell == TQLXLiveSpell::lvOn || (prop.LiveSpell == TQLXLiveSpell::lvSystem && FSetting.LiveSpell);
  FStatusBar->SetPanelImage(4, spellOn ? images::kSpellingOn : images::kSpellingOff);
}

// --- Adding many items --------------------------------------------------------------------

void TfM::AddItemBatchCommand() {
  TNoteView* note = ActiveNote();
  if (!note || FFileIsReadonly) return;
  TItemBatchDialog dialog(this);
  if (dialog.exec() != QDialog::Accepted) return;
  AddItemBatch(dialog.Text());
}

void TfM::AddItemBatch(const QString& AText) {
  TNoteView* note = ActiveNote();
  if (!note || FFileIsReadonly || note->Note.ID == Schema::kRecycleBinNoteID) return;
  // The current page has to be left before anything is added, and a refusal there cancels the
  // whole batch.
  if (!SwitchNodeConfirm(note)) return;
  // One entry per step, in step order, because a step names its target by the number of an earlier
  // step. The indexes are persistent since each insertion can shift the rows of items added
  // before.
  std::vector<QPersistentModelIndex> added;
  FSuppressLoading = true;
  RunWithTreeFrozen([&] {
    for (const TBatchStep& step : PlanItemBatch(AText)) {
      const QModelIndex target = step.Target >= 0 ? QModelIndex(added[step.Target]) : QModelIndex();
      // A step with no target, or one to be placed after it, uses atAfter; for a target of -1 the
      // index passed along is invalid.
      const bool child = step.Place == TBatchStep::TPlace::LastChild && target.isValid();
      const TAddItemType type = child ? TAddItemType::atChild : TAddItemType::atAfter;
      added.emplace_back(FTreeOps.AddItem(*note->Model, type, step.Title, target, FSetting.WordWrap));
      // Later steps may refer to this item by number, so the batch stops at the first failure.
      // Items added before it stay.
      if (!added.back().isValid()) break;
    }
  });
  FSuppressLoading = false;
  // After a failure the last entry is invalid and the focus is left alone. Otherwise the last new
  // item is focused and its page shown once, now that loading is allowed again.
  if (!added.empty() && added.back().isValid()) {
    note->View->SetFocusedNode(added.back());
    ShowItem(note, added.back());
  }
}
