#include "importexport/OutlineImporter.h"

#include "common/ColorValue.h"
#include "common/GuidText.h"
#include "common/IconNumbers.h"
#include "importexport/EImportError.h"
#include "importexport/ImportPageMaker.h"
#include "store/Tdm.h"

namespace qlx {

namespace {

// The deepest item above the next node, and the number of children each
// open level has so far.
class TLevelStack {
 public:
  // The parent and sibling index of a node at ALevel.
  std::pair<int, int> Place(int ALevel) {
    while (!FOpen.empty() && FOpen.back().Level >= ALevel) FOpen.pop_back();
    const int parent = FOpen.empty() ? 0 : FOpen.back().ItemID;
    int& children = FOpen.empty() ? FTopCount : FOpen.back().Children;
    return {parent, children++};
  }
  void Push(int ALevel, int AItemID) { FOpen.push_back({ALevel, AItemID, 0}); }

 private:
  struct TOpen {
    int Level;
    int ItemID;
    int Children;
  };
  std::vector<TOpen> FOpen;
  int FTopCount = 0;
};

}  // namespace

TOutlineImporter::TOutlineImporter(Tdm& ADm, int ATreeWidth) : FDm(ADm), FTreeWidth(ATreeWidth) {}

std::vector<TNoteRecord> TOutlineImporter::Import(const TImportFile& AFile) {
  if (!FDm.SetModifyMode()) throw EImportError(QStringLiteral("Nothing was imported: the notes file is read-only."));
  FWritten.clear();
  FDone = 0;
  FTotal = 0;
  // Every node's GUID is chosen first: a page may link to a node that comes
  // later in the file, or in another note of it.
  std::vector<QUuid> guids;
  QHash<QString, QUuid> links;
  for (const TImportNote& note : AFile.Notes)
    for (const TImportNode& node : note.Nodes) {
      guids.push_back(NewGuid());
      if (!node.SourceKey.isEmpty()) links.insert(node.SourceKey, guids.back());
    }
  FTotal = int(guids.size());
  TImportPageMaker pages(AFile, links);
  size_t firstNode = 0;
  for (const TImportNote& note : AFile.Notes) {
    ImportNote(note, pages, guids, firstNode);
    firstNode += note.Nodes.size();
  }
  return FWritten;
}

void TOutlineImporter::ImportNote(const TImportNote& ANote, TImportPageMaker& APages,
                                  const std::vector<QUuid>& AGuids, size_t AFirstNode) {
  const TNoteRecord record(FDm.GenerateNoteID(), ANote.Caption, FTreeWidth, kNewNoteIcon);
  FDm.RunInTransaction([&] {
    FDm.AddNote(record);
    TLevelStack levels;
    for (size_t i = 0; i < ANote.Nodes.size(); ++i) {
      const TImportNode& node = ANote.Nodes[i];
      const auto [parent, order] = levels.Place(node.Level);
      const int itemID = FDm.AddItemWithGuid(record.ID, parent, order, node.Caption, 0, 1, kNoColor, kNoColor, 0,
                                             AGuids[AFirstNode + i], APages.PageOf(node));
      levels.Push(node.Level, itemID);
      ++FDone;
      if (OnProgress && !OnProgress(FDone, FTotal)) throw EImportError(QStringLiteral("The import was stopped."));
    }
  });
  FWritten.push_back(record);
}

}  // namespace qlx
