// qlxtool commands for item links: the link of an item, and what a link
// target leads to in a notes file.
#include <QFileInfo>

#include "QlxTool.h"
#include "common/GuidText.h"
#include "common/SqlText.h"
#include "links/LinkTarget.h"
#include "links/LinkTexts.h"
#include "store/Tdm.h"

namespace {

[[noreturn]] void Fail(int code, const QString& message) { throw ToolError{code, message}; }

}  // namespace

void QlxTool::ItemLink(const QStringList& a) {
  QStringList args = a;
  const bool external = args.removeAll(QStringLiteral("--external")) > 0;
  if (args.size() != 3) Fail(Usage, QStringLiteral("usage: item-link FILE NOTE_ID ITEM_ID [--external]"));
  const int noteID = ParseId(args[1], "NOTE_ID");
  const int itemID = ParseId(args[2], "ITEM_ID");
  Tdm store;
  OpenNotes(store, args[0]);
  RequireItem(store, noteID, itemID);
  // Items of older files have no GUID until a link needs one.
  if (store.GetGuid(noteID, itemID).isNull()) RequireWritable(store, args[0]);
  const QUuid guid = store.EnsureGuid(noteID, itemID);
  FOut << (external ? qlx::ExternalItemLinkTarget(args[0], guid) : qlx::ItemLinkTarget(guid)) << "\n";
  store.CloseFile();
}

// Prints where a link target in a page of FILE leads: "item NOTE ITEM TITLE",
// "attachment ID", "bookmark NAME", "file PATH" (another notes file or an
// e-book), "web URL", "local PATH", or "other TARGET".
void QlxTool::ResolveLink(const QStringList& a) {
  const QString& target = a[1];
  const QString folder = QFileInfo(a[0]).absolutePath();
  qlx::TLinkTarget link;
  if (!qlx::ParseLinkTarget(target, folder, link)) {
    if (qlx::IsWebAddress(target)) FOut << "web\t" << qlx::WebAddressUrl(target) << "\n";
    else if (const QString path = qlx::LocalPathOfTarget(target, folder); !path.isEmpty()) FOut << "local\t" << path << "\n";
    else FOut << "other\t" << target << "\n";
    return;
  }
  if (!link.File.isEmpty()) {
    FOut << "file\t" << link.File << "\n";
    return;
  }
  Tdm store;
  OpenNotes(store, a[0]);
  if (link.AttachID >= 0) FOut << "attachment\t" << link.AttachID << "\n";
  int noteID = link.NoteID, itemID = link.ItemID;
  if ((noteID < 0 || itemID < 0) && !link.Guid.isNull() && !store.GetIDByGuid(link.Guid, noteID, itemID))
    Fail(Failure, QStringLiteral("no item has the GUID %1").arg(qlx::GuidToText(link.Guid)));
  if (noteID >= 0 && itemID >= 0) {
    RequireItem(store, noteID, itemID);
    int icon = 0;
    FOut << "item\t" << noteID << "\t" << itemID << "\t"
         << qlx::UnescapeText(store.GetCaptionByGuid(store.GetGuid(noteID, itemID), icon)) << "\n";
  }
  if (!link.Bookmark.isEmpty()) FOut << "bookmark\t" << link.Bookmark << "\n";
  store.CloseFile();
}
