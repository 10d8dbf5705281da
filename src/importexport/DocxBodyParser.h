#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

#include "importexport/DocxModel.h"

namespace qlx {

struct TDocxReadOptions;

// The relationships of a part (its .rels XML) by id; lenient.
TRelationships ReadRelationships(const QByteArray& AXml);

// Reads word/document.xml into the tree; false with a message in AError
// when the XML is damaged or goes beyond the limits of the options.
bool ParseDocxBody(const QByteArray& AXml, const TDocxStyles& AStyles, const TRelationships& ARelationships,
                   const TDocxReadOptions& AOptions, std::vector<TDocxItem>& AItems, QString* AError);

}  // namespace qlx
