#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace qlx {

// What an outline file (TreePad, KeyNote) holds, read into memory before
// anything is written: one note per file or per note of the file, each a
// list of nodes in file order with their levels.

enum class TImportPageKind { Text, Rtf };

struct TImportNode {
  int Level = 0;  // 0: top level; a jump deeper than one level is allowed
  QString Caption;
  TImportPageKind PageKind = TImportPageKind::Text;
  QString Text;    // the page of a Text node
  QByteArray Rtf;  // the page of an Rtf node, as the file holds it
  QStringList Tags;
  // The node's identity inside its file, as the file's own links name it;
  // empty when nothing can link to it.
  QString SourceKey;
};

struct TImportNote {
  QString Caption;
  std::vector<TImportNode> Nodes;
};

struct TImportFile {
  std::vector<TImportNote> Notes;
  // Pictures that the pages refer to by number (KeyNote keeps them after
  // the notes).
  QHash<int, QByteArray> Pictures;
};

}  // namespace qlx
