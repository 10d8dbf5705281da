#pragma once

#include <QString>

#include <vector>

#include "importexport/DocxModel.h"

class QTextDocument;

namespace qlx {

class TZipPackage;
struct TDocxReadOptions;

// Builds the page from the tree of a Word document into ADocument (empty):
// styles resolved, lists numbered as Word numbers them, merged table cells,
// pictures read from the package. False with a message in AError when a
// table is larger than the options allow.
bool BuildDocxPage(const std::vector<TDocxItem>& AItems, TZipPackage& APackage, const TDocxStyles& AStyles,
                   const TDocxReadOptions& AOptions, QTextDocument& ADocument, QString* AError);

}  // namespace qlx
