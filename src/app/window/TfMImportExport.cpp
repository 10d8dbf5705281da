// The import commands of the File menu: TreePad and KeyNote files become new
// tabs, other files new items after the focused one. The work is done by
// TQLXImportExport; the window shows what it wrote.

#include "app/window/TMainActions.h"
#include "app/window/TfM.h"
#include "config/TQLXSetting.h"
#include "config/TGlobalCfg.h"
#include "importexport/widget/TQLXImportExport.h"
#include "store/Schema.h"
#include "tree/TItemTreeModel.h"
#include "tree/TItemTreeView.h"

void TfM::BindImportCommands() {
  FActions->Bind(u"ActionImportTreePad", [this] { ImportExport().TreepadImport(); });
  FActions->Bind(u"ActionImportKeyNote", [this] { ImportExport().KeynoteImport(); });
  FActions->Bind(u"ActionImportFiles", [this] {
    TNoteView* note = ActiveNote();
    if (!note || note->Note.ID == Schema::kRecycleBinNoteID || !SwitchNodeConfirm(note)) return;
    FLastImportedItem = FocusedNode();
    if (ImportExport().FileImport() && FLastImportedItem.isValid()) note->View->SetFocusedNode(FLastImportedItem);
  });
}

TQLXImportExport& TfM::ImportExport() {
  if (!FImportExport) {
    FImportExport = std::make_unique<TQLXImportExport>(this, FDm, FCfg);
    FImportExport->NoteImported = [this](const TNoteRecord& ANote) { ShowImportedNote(ANote); };
    FImportExport->AddFileItem = [this](const QString& ATitle, const QByteArray& APage) {
      return AddImportedFileItem(ATitle, APage);
    };
  }
  FImportExport->TreeWidth = FSetting.DefaultTreeWidth;
  return *FImportExport;
}

// A new tab after the others, its tree filled, expanded and on its first item.
void TfM::ShowImportedNote(const TNoteRecord& ANote) {
  FTabBar->setVisible(true);
  TNoteView* note = AddNoteTab(ANote, InsertIndexForNote(), true);
  note->View->ExpandAll();
  const QModelIndex first = note->Model->index(0, 0);
  if (first.isValid()) note->View->SetFocusedNode(first);
}

// Each file goes after the one imported before it, the first after the
// focused item (at the end of the top level when nothing is focused).
bool TfM::AddImportedFileItem(const QString& ATitle, const QByteArray& APage) {
  TNoteView* note = ActiveNote();
  if (!note) return false;
  const QModelIndex node = FTreeOps.AddItem(*note->Model, TAddItemType::atAfter, ATitle, FLastImportedItem,
                                            FSetting.WordWrap, APage);
  if (!node.isValid()) return false;
  FLastImportedItem = node;
  return true;
}
