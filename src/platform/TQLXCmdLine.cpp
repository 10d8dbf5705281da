#include "platform/TQLXCmdLine.h"

#include "common/GuidText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace qlx {

namespace {

// A relative name typed in a shell is made absolute here, so the name means
// the same file when it is handed to an instance with another working folder
// and when it is compared with the path of an open file.
QString AbsoluteName(const QString& AName) {
  return QDir::toNativeSeparators(QFileInfo(AName).absoluteFilePath());
}

bool IsNewSwitch(const QString& AParam) {
  // ASCII upper-casing only: "/n" and "-n" are the switch as well.
  if (AParam.size() != 2 || (AParam[0] != u'/' && AParam[0] != u'-'))
    return false;
  return AParam[1] == u'N' || AParam[1] == u'n';
}

}  // namespace

void TQLXCmdLine::Clear() {
  IsNew = false;
  FileName.clear();
  Guid = QUuid();
  Bookmark.clear();
  Warning.reset();
}

bool TQLXCmdLine::ParseCmdLine() {
  return ParseCmdLine(QCoreApplication::arguments().mid(1));
}

bool TQLXCmdLine::ParseCmdLine(const QStringList& AParams) {
  Clear();
  if (AParams.isEmpty())
    return true;
  const QString& p1 = AParams[0];
  const QString p2 = AParams.size() > 1 ? AParams[1] : QString();

  if (IsNewSwitch(p1) && !p2.isEmpty()) {
    IsNew = true;
    FileName = AbsoluteName(p2);
    return true;
  }
  if (!p1.isEmpty() && QFileInfo(p1).isFile()) {
    FileName = AbsoluteName(p1);
    // A second parameter that is no braced GUID is ignored.
    if (!p2.isEmpty())
      TextToGuid(p2, Guid);
    return true;
  }
  if (ParseExternalLink(p1))
    return true;
  Warning = p1;
  return false;
}

bool TQLXCmdLine::ParseExternalLink(const QString& ALink) {
  if (!ALink.startsWith(kLinkScheme, Qt::CaseInsensitive))
    return false;

  // Only these three lower-case escapes are written by the link producers;
  // anything else stays as it is.
  QString text = ALink;
  text.replace(QStringLiteral("%20"), QStringLiteral(" "), Qt::CaseSensitive);
  text.replace(QStringLiteral("%7b"), QStringLiteral("{"), Qt::CaseSensitive);
  text.replace(QStringLiteral("%7d"), QStringLiteral("}"), Qt::CaseSensitive);

  const qsizetype schemeLength = kLinkScheme.size();
  IsNew = false;
  Guid = QUuid();
  Bookmark.clear();
  Warning.reset();

  const qsizetype guidMark = text.indexOf(u"/{");
  if (guidMark < 0) {
    FileName = text.mid(schemeLength);
    return true;
  }
  FileName = text.mid(schemeLength, std::max<qsizetype>(0, guidMark - schemeLength));
  TextToGuid(QStringView(text).mid(guidMark + 1, kGuidTextLength), Guid);

  // The bookmark follows the closing brace of the GUID; a "}/" inside the
  // file name must not be taken for it.
  const qsizetype bookmarkMark = text.indexOf(u"}/", guidMark + 1);
  if (bookmarkMark >= 0) {
    QString bookmark = text.mid(bookmarkMark + 2);
    // Written as "B", one separator, the name and one closing character.
    if (bookmark.startsWith(u'B'))
      bookmark = bookmark.size() > 3 ? bookmark.mid(2, bookmark.size() - 3) : QString();
    Bookmark = bookmark;
  }
  return true;
}

}  // namespace qlx
