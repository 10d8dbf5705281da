/*
 * Handles template files on disk in both directions. For saving, TemplateFilePath passes a typed
 * name through SafeTemplateFileName and adds folder and ".rtf"; for loading, ListTemplateFiles
 * filters a folder by extension and ReadTemplateFile picks a reader by the same extension. Nothing
 * is kept between calls, so their order is free. Failures are reported as false plus a message,
 * through Fail.
 */
#include "templates/TemplateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextDocument>

#include "common/FileNames.h"
#include "editor/PageFormat.h"
#include "importexport/PageFileImport.h"
#include "importexport/TextDecoding.h"

namespace qlx {

namespace {

const QStringList kTemplateExtensions = {QStringLiteral("txt"), QStringLiteral("rtf"), QStringLiteral("htm"),
                                         QStringLiteral("html"), QStringLiteral("tpl"), QStringLiteral("rvf")};

// Longest safe name in UTF-8 bytes: with ".rtf" it stays under the 255 bytes
// a file name may have.
constexpr qsizetype kMaxNameBytes = 240;

bool Fail(QString* AError, const QString& AMessage) {
  // AError may be null when the caller wants no message.
  if (AError) *AError = AMessage;
  return false;
}

// The whole file, refused when larger than AMaxBytes.
bool ReadBytes(const QString& APath, qint64 AMaxBytes, QByteArray& ABytes, QString* AError) {
  QFile file(APath);
  if (!file.open(QIODevice::ReadOnly))
    return Fail(AError, QStringLiteral("\"%1\" cannot be read: %2").arg(APath, file.errorString()));
  if (file.size() > AMaxBytes)
    return Fail(AError, QStringLiteral("\"%1\" is larger than %2 MB.").arg(APath).arg(AMaxBytes >> 20));
  // Asks for one byte more than allowed, so a file that grew after the size check, or whose size
  // was reported too small, is refused instead of being silently cut.
  ABytes = file.read(AMaxBytes + 1);
  if (ABytes.size() > AMaxBytes)
    return Fail(AError, QStringLiteral("\"%1\" is larger than %2 MB.").arg(APath).arg(AMaxBytes >> 20));
  return true;
}

}  // namespace

bool EnsureTemplateFolder(const QString& AFolder) { return QDir().mkpath(AFolder); }

bool IsTemplateFileName(const QString& AFileName) {
  return kTemplateExtensions.contains(QFileInfo(AFileName).suffix().toLower());
}

QStringList ListTemplateFiles(const QString& AFolder) {
  const QDir folder(AFolder);
  QStringList paths;
  for (const QFileInfo& file : folder.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase))
    if (IsTemplateFileName(file.fileName())) paths << file.absoluteFilePath();
  return paths;
}

QString SafeTemplateFileName(const QString& AName) {
  // Separators must go before the dots: "../x" first becomes ".._x" and then "___x".
  QString name = ReplaceFileNameChars(AName.trimmed());
  for (QChar& c : name)
    if (c.category() == QChar::Other_Control) c = u'_';
  for (QChar& c : name) {
    if (c != u'.') break;
    c = u'_';
  }
  // The limit counts UTF-8 bytes while chop counts UTF-16 units, hence the new measurement on each
  // round. A surrogate pair is dropped whole, so no half character stays at the end.
  while (name.toUtf8().size() > kMaxNameBytes) {
    name.chop(name.size() >= 2 && name.back().isLowSurrogate() ? 2 : 1);
  }
  // Cutting can leave a space at the end, so the name is trimmed again.
  return name.trimmed();
}

QString TemplateFilePath(const QString& AFolder, const QString& AName) {
  const QString name = SafeTemplateFileName(AName);
  if (name.isEmpty()) return {};
  QString folder = AFolder;
  if (!folder.endsWith(u'/')) folder += u'/';
  return folder + name + QStringLiteral(".rtf");
}

bool ReadTemplateFile(const QString& APath, QTextDocument& ADocument, QString* AError) {
  const QString extension = QFileInfo(APath).suffix().toLower();
  if (extension == u"rtf" || extension == u"htm" || extension == u"html") return ReadPageFile(APath, ADocument, AError);
  QByteArray bytes;
  if (extension == u"tpl" || extension == u"rvf") {
    if (!ReadBytes(APath, kMaxImportBinaryBytes, bytes, AError)) return false;
    QString why;
    if (ReadPage(bytes, ADocument, &why)) return true;
    return Fail(AError, QStringLiteral("\"%1\" is not a page that can be read: %2").arg(APath, why));
  }
  // Other extensions, or none at all, end up here as text.
  if (!ReadBytes(APath, kMaxImportTextBytes, bytes, AError)) return false;
  ADocument.setPlainText(DecodeText(bytes));
  return true;
}

}  // namespace qlx
