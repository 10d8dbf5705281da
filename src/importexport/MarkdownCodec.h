#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

#include "importexport/LinkResolver.h"
#include "importexport/PictureFiles.h"

class QTextDocument;

namespace qlx {

// Reads GitHub-flavoured Markdown into a page (the text decoded as DecodeText
// does). Pictures are read only from files inside ABaseFolder, as for HTML.
void ReadMarkdown(QByteArrayView AMarkdown, const QString& ABaseFolder, QTextDocument& ADocument);

// An exported Markdown page and the pictures to write beside it.
struct TMarkdownPage {
  QByteArray Markdown;
  std::vector<TPictureFile> Pictures;
};

// Writes a page as GitHub-flavoured Markdown in UTF-8, link targets passed
// through the resolver (a link it drops keeps its text) and pictures as files
// in APictureFolder (relative to the page).
TMarkdownPage WriteMarkdown(const QTextDocument& ADocument, const TLinkResolver& AResolver,
                            const QString& APictureFolder);

}  // namespace qlx
