#include "importexport/OutlineImporter.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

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

// Converts the pages of every node of a file, in file order, on a thread of
// its own while the caller writes the rows: the store and the conversion
// each keep one core busy. At most kAhead pages wait to be taken.
class TPagePipeline {
 public:
  TPagePipeline(const TImportFile& AFile, const QHash<QString, QUuid>& ALinks)
      : FThread([this, &AFile, &ALinks] { Convert(AFile, ALinks); }) {}

  ~TPagePipeline() {
    {
      std::lock_guard lock(FMutex);
      FStopped = true;
    }
    FChanged.notify_all();
    FThread.join();
  }

  // The next node's page; rethrows the error its conversion raised.
  QByteArray Next() {
    std::unique_lock lock(FMutex);
    FChanged.wait(lock, [this] { return !FReady.empty(); });
    TPage page = std::move(FReady.front());
    FReady.pop_front();
    lock.unlock();
    FChanged.notify_all();
    if (page.Error) std::rethrow_exception(page.Error);
    return page.Bytes;
  }

 private:
  static constexpr size_t kAhead = 64;
  struct TPage {
    QByteArray Bytes;
    std::exception_ptr Error;
  };

  void Convert(const TImportFile& AFile, const QHash<QString, QUuid>& ALinks) {
    TImportPageMaker pages(AFile, ALinks);  // its document lives on this thread
    for (const TImportNote& note : AFile.Notes)
      for (const TImportNode& node : note.Nodes) {
        TPage page;
        try {
          page.Bytes = pages.PageOf(node);
        } catch (...) {
          page.Error = std::current_exception();
        }
        std::unique_lock lock(FMutex);
        FChanged.wait(lock, [this] { return FStopped || FReady.size() < kAhead; });
        if (FStopped) return;
        FReady.push_back(std::move(page));
        lock.unlock();
        FChanged.notify_all();
      }
  }

  std::mutex FMutex;
  std::condition_variable FChanged;
  std::deque<TPage> FReady;
  bool FStopped = false;
  std::thread FThread;  // last: it starts once the members it uses exist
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
  TPagePipeline pages(AFile, links);
  size_t firstNode = 0;
  for (const TImportNote& note : AFile.Notes) {
    ImportNote(note, [&pages] { return pages.Next(); }, guids, firstNode);
    firstNode += note.Nodes.size();
  }
  return FWritten;
}

void TOutlineImporter::ImportNote(const TImportNote& ANote, const std::function<QByteArray()>& ANextPage,
                                  const std::vector<QUuid>& AGuids, size_t AFirstNode) {
  const TNoteRecord record(FDm.GenerateNoteID(), ANote.Caption, FTreeWidth, kNewNoteIcon);
  FDm.RunInTransaction([&] {
    FDm.AddNote(record);
    TLevelStack levels;
    for (size_t i = 0; i < ANote.Nodes.size(); ++i) {
      const TImportNode& node = ANote.Nodes[i];
      const auto [parent, order] = levels.Place(node.Level);
      const int itemID = FDm.AddItemWithGuid(record.ID, parent, order, node.Caption, 0, 1, kNoColor, kNoColor, 0,
                                             AGuids[AFirstNode + i], ANextPage());
      if (!node.Tags.isEmpty()) FDm.SetItemTags(record.ID, itemID, node.Tags);
      levels.Push(node.Level, itemID);
      ++FDone;
      if (OnProgress && !OnProgress(FDone, FTotal)) throw EImportError(QStringLiteral("The import was stopped."));
    }
  });
  FWritten.push_back(record);
}

}  // namespace qlx
