#pragma once

#include <QByteArray>
#include <QVariant>

namespace qlx {

// The picture file bytes of one image resource of a document: a byte array
// as it is when it is a picture file, an image or pixmap as PNG, nothing for
// anything else. The document may fetch a resource it was not given from a
// file; a name that turns out to be some other kind of file gives nothing.
QByteArray ImageResourceBytes(const QVariant& AResource);

}  // namespace qlx
