#pragma once

// The big notes file of the benchmarks: 100 000 items in 10 notes. Item k
// (from 1) of a note hangs under item (k - 2) / kFanOut + 1: one root with
// every other item of the note below it, ten children to a parent.
#include <QBuffer>
#include <QList>
#include <functional>

#include "common/ColorValue.h"
#include "engine/VelTable.h"
#include "store/Schema.h"
#include "store/Tdm.h"

namespace bench {

constexpr int kNotes = 10;
constexpr int kItemsPerNote = 10000;
constexpr int kFanOut = 10;

// Creates the file at `path` in one transaction and leaves it open in
// `store`. `pageOf(n, k)` gives the page of item k of the n-th note (from 0);
// `onItem(n, k, id)` learns each item's ID. Returns the note IDs.
inline QList<int> BuildBigFile(Tdm& store, const QString& path, const std::function<QByteArray(int n, int k)>& pageOf,
                               const std::function<void(int n, int k, int id)>& onItem = {}) {
  QList<int> notes;
  store.CreateFile(path, QString());
  store.VelDatabase.StartTransaction();
  for (int n = 0; n < kNotes; ++n) {
    const int noteID = store.GenerateNoteID();
    store.AddNoteRecord(TNoteRecord(noteID, QStringLiteral("Note %1").arg(noteID), 0, 16));
    TVelTable items;
    items.SetDatabaseName(QString::fromLatin1(Tdm::kDatabaseName));
    items.SetTableName(Schema::ItemTableName(noteID));
    Tdm::CreateItemTable(items);
    notes << noteID;
    for (int k = 1; k <= kItemsPerNote; ++k) {
      const int parent = k == 1 ? 0 : (k - 2) / kFanOut + 1;
      const int order = k == 1 ? 0 : (k - 2) % kFanOut;
      const int id = store.AddItem(noteID, parent, order, QStringLiteral("Item %1").arg(k), 0, 1, qlx::kNoColor,
                                   qlx::kNoColor, 0);
      QBuffer page;
      page.setData(pageOf(n, k));
      page.open(QIODevice::ReadOnly);
      store.EditRVFData(noteID, id, page);
      if (onItem) onItem(n, k, id);
    }
  }
  store.VelDatabase.Commit();
  return notes;
}

}  // namespace bench
