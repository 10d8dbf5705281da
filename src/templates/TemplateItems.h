#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

#include "tree/TItemInfo.h"

class Tdm;
class QTextDocument;

namespace qlx {

// A template item: a top-level item of the templates note.
struct TTemplateItem {
  int ID = 0;
  QString Caption;     // as shown
  int ImageIndex = 0;  // stored icon numbering
};

// The template items in their order; none when the templates note has no
// item table (or no file is open).
std::vector<TTemplateItem> TemplateItems(Tdm& ADm);

// Copies template item ATemplateID with its whole subtree (pages, tags,
// attachments; fresh IDs and GUIDs) into note ANoteID: after or before
// AFocusedID among its siblings, or as the last child of AFocusedID
// (AFocusedID 0: at the end, or for atBefore the start, of the top level).
// The siblings are renumbered so that ItemOrder stays the row. Everything
// is written in one transaction. Returns the new item's ID; 0 when the
// template does not exist or the file cannot be written.
int AddItemTemplate(Tdm& ADm, int ANoteID, TAddItemType AType, int AFocusedID, int ATemplateID);

// The page of a template item, ready to insert.
struct TTemplatePage {
  enum TStatus {
    Ready,     // Document holds the page
    Empty,     // the item has no page: nothing to insert
    Locked,    // enciphered, and no right item password was given
    Damaged,   // the page cannot be read; Error says why
    Missing,   // no such template item
  };
  TStatus Status = Missing;
  QString Error;
};

// Reads the stored page of template item ATemplateID into ADocument. An
// enciphered page is deciphered with the session's item password; when the
// session has none, AAskPassword is asked (it returns the password as UTF-8,
// empty for Cancel) and a password the file's verifier rejects is refused.
// The page is checked by the page reader before anything reaches
// ADocument, so a damaged or wrongly deciphered page is never inserted.
TTemplatePage ReadTemplatePage(Tdm& ADm, int ATemplateID, QTextDocument& ADocument,
                               const std::function<QByteArray()>& AAskPassword);

}  // namespace qlx
