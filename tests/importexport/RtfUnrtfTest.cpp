// An independent RTF reader, unrtf, reads what the writer writes. unrtf
// breaks its HTML paragraphs in odd places, so words are looked for one by
// one.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

#include "RtfTestDocuments.h"
#include "importexport/RtfWriter.h"

namespace {

// unrtf writes characters beyond ASCII as numeric character references.
QString WithReferencesResolved(QString AHtml) {
  static const QRegularExpression reference(QStringLiteral("&#(\\d+);"));
  QString result;
  qsizetype last = 0;
  for (const QRegularExpressionMatch& match : reference.globalMatch(AHtml)) {
    result += QStringView(AHtml).sliced(last, match.capturedStart() - last);
    const char32_t code = match.captured(1).toUInt();
    result += QString::fromUcs4(&code, 1);
    last = match.capturedEnd();
  }
  return result + AHtml.sliced(last);
}

TEST(RtfUnrtfTest, UnrtfReadsOurOutput) {
  const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
  if (unrtf.isEmpty()) GTEST_SKIP() << "unrtf is not installed";
  QTextDocument document;
  qlx::rtftest::BuildRichDocument(document);
  QTemporaryDir folder;  // unrtf saves the pictures it finds into its working folder
  ASSERT_TRUE(folder.isValid());
  QFile file(folder.filePath(QStringLiteral("page.rtf")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(qlx::RtfWriter::Write(document));
  file.close();

  QProcess process;
  process.setWorkingDirectory(folder.path());
  process.start(unrtf, {QStringLiteral("--html"), file.fileName()});
  ASSERT_TRUE(process.waitForFinished(30000));
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
  const QString html = WithReferencesResolved(QString::fromUtf8(process.readAllStandardOutput()));
  for (const char* words : {"Quarterly notes", "italic underlined", "Привет", ", мир", "漢字かな", "a web link",
                            "back to the top", "first a", "roman one", "paragraphs", "The end."})
    EXPECT_TRUE(html.contains(QString::fromUtf8(words))) << words << "\n" << html.toStdString();
  EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("pict001.png"))));
  EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("pict002.jpg"))));
}

}  // namespace
