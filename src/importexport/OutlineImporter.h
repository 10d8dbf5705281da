#pragma once

#include <functional>
#include <vector>

#include "importexport/ImportOutline.h"
#include "store/StoreRecords.h"

class Tdm;

namespace qlx {

// Writes the notes of an outline file into the open notes file, each note
// with all its items in one transaction: a failure or an abort leaves no
// half note, and the notes written before it stay.
//
// The pages are converted on a second thread while the rows are written.
// Items get our own IDs and new GUIDs, the tags the file gives them, creation and change dates now, no
// check, lock or encryption, and ItemOrder as the index among their
// siblings. A node deeper than one level below the node before it hangs
// below the deepest node above it, so a level jump never loses it.
class TOutlineImporter {
 public:
  TOutlineImporter(Tdm& ADm, int ATreeWidth);

  // Called after each item with the items done and the file's total; false
  // stops the import (the current note is not written).
  std::function<bool(int ADone, int ATotal)> OnProgress;

  // The new notes, in the file's order. Raises EImportError (a page that
  // cannot be read, an abort) and engine errors; the notes returned before
  // are kept in Written().
  std::vector<TNoteRecord> Import(const TImportFile& AFile);
  const std::vector<TNoteRecord>& Written() const { return FWritten; }

 private:
  void ImportNote(const TImportNote& ANote, const std::function<QByteArray()>& ANextPage,
                  const std::vector<QUuid>& AGuids, size_t AFirstNode);

  Tdm& FDm;
  int FTreeWidth;
  int FDone = 0;
  int FTotal = 0;
  std::vector<TNoteRecord> FWritten;
};

}  // namespace qlx
