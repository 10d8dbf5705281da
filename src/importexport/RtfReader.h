#pragma once

#include <QByteArrayView>
#include <QString>

#include <functional>

class QTextCursor;
class QTextDocument;

namespace qlx {

struct TRtfReadOptions {
  // Called for each run of hidden text (\v ... \v0, including the \'11...\'12 marker runs some
  // programs hide there) with the cursor where the text stood; without it hidden text is dropped.
  std::function<void(const QString& AHidden, QTextCursor& ACursor)> OnHiddenText;
};

// Reads RTF into a document: character and paragraph formats, lists, tables,
// pictures, links and bookmarks. Input that ends early keeps what was read
// up to there; input over a size or nesting limit is refused.
class RtfReader {
 public:
  explicit RtfReader(TRtfReadOptions AOptions = {});
  // Replaces ADocument's contents with the RTF. False with *AError set (a sentence a user can
  // read) and the document left empty when the input is not RTF or breaks a limit.
  bool Read(QByteArrayView ARtf, QTextDocument& ADocument, QString* AError);

  // The limits Read enforces.
  static constexpr int kMaxGroupDepth = 1000;
  static constexpr qsizetype kMaxInputBytes = qsizetype(256) * 1024 * 1024;
  static constexpr qsizetype kMaxPictureBytes = qsizetype(64) * 1024 * 1024;

 private:
  TRtfReadOptions options_;
};

}  // namespace qlx
