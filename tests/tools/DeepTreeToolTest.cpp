// A chain of items far deeper than any call stack, as repeated add-item can
// build it: qlxtool walks it without recursion.

#include "engine/VelTable.h"
#include "store/Schema.h"
#include "store/Tdm.h"
#include "support/QtPrinters.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr int kDepth = 100000;

QString Tool(const QStringList& arguments, int& status) {
  QProcess tool;
  tool.setStandardInputFile(QProcess::nullDevice());
  tool.start(QStringLiteral(QLX_TOOL), arguments);
  EXPECT_TRUE(tool.waitForFinished(120000));
  status = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
  EXPECT_EQ(status, 0) << arguments.join(u' ').toStdString() << ": " << tool.readAllStandardError().toStdString();
  return QString::fromUtf8(tool.readAllStandardOutput());
}

TEST(DeepTreeToolTest, AChainOfAHundredThousandLevelsIsPrinted) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("deep.qlx"));
  int deepest = 0;
  {
    // Written through the store in one transaction: 100 000 add-item runs
    // would take minutes and build the same rows.
    Tdm store;
    store.CreateFile(file, QString());
    store.AddNoteRecord(TNoteRecord(1, QStringLiteral("Deep"), 200, 16));
    TVelTable table;
    table.SetDatabaseName(QStringLiteral("db"));
    table.SetTableName(Schema::ItemTableName(1));
    Tdm::CreateItemTable(table);
    store.RunInTransaction([&] {
      for (int level = 0; level < kDepth; ++level)
        deepest = store.AddItem(1, deepest, 0, QStringLiteral("L%1").arg(level), 0, 1, 0x1FFFFFFF, 0x1FFFFFFF, 0);
    });
    store.CloseFile();
  }
  int status = 0;
  const QString added =
      Tool({QStringLiteral("add-item"), file, QStringLiteral("1"), QString::number(deepest), QStringLiteral("Bottom"),
            QStringLiteral("--text"), QStringLiteral("at the bottom")},
           status)
          .trimmed();
  ASSERT_EQ(status, 0);
  const QString tree = Tool({QStringLiteral("tree"), file, QStringLiteral("1")}, status);
  ASSERT_EQ(status, 0);

  const QStringList lines = tree.split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), kDepth + 1);
  // Two spaces per level down to level 32; deeper lines keep that indent
  // and name their level.
  const QRegularExpression line(QStringLiteral("^( *)(?:\\(level (\\d+)\\) )?(\\S+)  \\[(\\d+)\\] \\{[0-9A-F-]{36}\\}$"));
  for (int level : {0, 1, 31, 32, 33, 34, 5000, kDepth - 1, kDepth}) {
    SCOPED_TRACE(level);
    const auto m = line.match(lines[level]);
    ASSERT_TRUE(m.hasMatch()) << lines[level].left(200).toStdString();
    EXPECT_EQ(m.captured(1).size(), std::min(level, 32) * 2);
    EXPECT_EQ(m.captured(2), level > 32 ? QString::number(level) : QString());
    EXPECT_EQ(m.captured(3), level == kDepth ? QStringLiteral("Bottom") : QStringLiteral("L%1").arg(level));
  }
  EXPECT_TRUE(lines.back().contains(QStringLiteral("[%1]").arg(added)));
  EXPECT_EQ(Tool({QStringLiteral("cat"), file, QStringLiteral("1"), added}, status), QStringLiteral("at the bottom\n"));
}

}  // namespace
