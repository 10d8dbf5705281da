// "Go to Anything" in the main window: runs the finder over the open file and
// jumps to the chosen tab, item or attachment.
#include "app/window/TMainActions.h"
#include "app/window/TfM.h"
#include "attachments/widget/TAttachPane.h"
#include "config/TGlobalCfg.h"
#include "search/widget/TfrmAllItems.h"
#include "config/TQLXSetting.h"
#include "store/Tdm.h"
#include "tree/TIconList.h"

void TfM::BindGoToCommands() {
  FActions->Bind(u"ViewGoToAnything", [this] { GoToAnything(); });
}

void TfM::GoToAnything() {
  if (OpenFileName().isEmpty()) return;
  QList<int> visible;
  for (const TNoteRecord& note : FDm.GetNoteRecords(false, false, false)) visible << note.ID;
  TfrmAllItems window(OpenFileName(), FOpenPassword, visible, FDm.BuiltInIconCount, this);
  window.ApplyBounds(FCfg);
  if (FSetting.AtIcon) window.SetIconProvider([](int AIcon) { return qlx::TIconList::Program().Icon(AIcon); });
  if (window.exec() != QDialog::Accepted || !window.Chosen()) return;
  const TItemData target = *window.Chosen();
  if (!JumpToItem(target.TabID, target.ID)) return;
  if (target.ResultType == rtAttachment) {
    FAttachPane->show();
    FAttachPane->SelectID(target.AttachID);
  }
}
