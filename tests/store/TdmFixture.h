/*
 * Gives each store test its own Tdm and its own temporary folder. A test calls NewFile first;
 * NewNote then adds a note record and its item table, and Item, SetPage, SetItemTags and Attach
 * fill it. Column, Value, Int and Snapshot run their queries on the database named "db" instead of
 * asking the store's own getters, so a test can compare both views. They rely on dm having its
 * file open under that name, so call them between opening and closing.
 */
#pragma once

#include <gtest/gtest.h>

#include <QBuffer>
#include <QMap>
#include <QTemporaryDir>
#include <memory>

#include "common/ColorValue.h"
#include "common/SqlText.h"
#include "engine/VelQuery.h"
#include "engine/VelTable.h"
#include "store/Schema.h"
#include "store/StoreSql.h"
#include "store/Tdm.h"
#include "support/QtPrinters.h"

// A store with a real notes file in a temporary folder, and helpers that
// build notes, items and attachments and read the file back.
class TdmFixture : public ::testing::Test {
 protected:
  void SetUp() override { dm = std::make_unique<Tdm>(); }
  // Members are destroyed in reverse order, so FDir would go before dm. Dropping the store here
  // ends its use of the file while the folder still exists.
  void TearDown() override { dm.reset(); }

  QString Path(const QString& name) const { return FDir.filePath(name); }

  void NewFile(const QString& name = QStringLiteral("notes.qlx"), const QString& password = QString()) {
    dm->CreateFile(Path(name), password);
  }

  // Closes and opens the file again, read-only as after a fresh start.
  void Reopen(const QString& password = QString()) {
    // Fetched before CloseFile, so that reopening does not depend on what the store remembers once
    // closed.
    const QString file = dm->GetDatabaseFileName();
    dm->CloseFile();
    dm->OpenFile(file, password);
  }

  // A note with its item table, as the New Tab command makes it.
  int NewNote(const QString& caption) {
    const int id = dm->GenerateNoteID();
    dm->AddNoteRecord(TNoteRecord(id, caption, 200, 16));
    MakeTable(Tdm::CreateItemTable, Schema::ItemTableName(id));
    return id;
  }

  void MakeTable(void (*create)(TVelTable&), const QString& name) {
    // ASSERT_TRUE compiles only in a function returning void, and it leaves just this function:
    // after a failure NewNote still returns its id.
    ASSERT_TRUE(dm->SetModifyMode());
    TVelTable table;
    table.SetDatabaseName(QStringLiteral("db"));
    table.SetTableName(name);
    create(table);
  }

  int Item(int note, int parent, const QString& caption, QUuid* guid = nullptr) {
    return dm->AddItem(note, parent, 0, caption, 0, 1, qlx::kNoColor, qlx::kNoColor, 0, guid);
  }

  void SetPage(int note, int item, const QByteArray& bytes, bool encrypt = false) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    dm->EditRVFDataWithEncrypt(note, item, buffer, encrypt);
  }

  QByteArray Page(int note, int item) {
    std::unique_ptr<TVelBLOBStream> blob = dm->GetRVFData(note, item);
    const QByteArray bytes = blob->readAll();
    // The bytes are read out first, because the stream's ownership goes back to the store here.
    dm->FreeBLOBStream(std::move(blob));
    return bytes;
  }

  void SetItemTags(int note, int item, const QString& storedPlain) {
    dm->ExecSQL(
        StoreSql::Format("UPDATE Table%d SET Tags = '%s' where ID = %d", {note, StoreSql::Esc(storedPlain), item}));
  }

  // An attachment row written through a table object, as the attachment
  // pane adds one: texts escaped, contents as given.
  int Attach(int note, int item, const QString& name, const QByteArray& data = QByteArray(), int flag = 0,
             const QString& comment = QString(), const QString& target = QString()) {
    // EXPECT_TRUE, since this function returns a value. The call also creates the table when the
    // file has none yet.
    EXPECT_TRUE(dm->CheckSpecialTable(Schema::kAttachTable, true));
    TVelTable table;
    table.SetDatabaseName(QStringLiteral("db"));
    table.SetTableName(Schema::kAttachTable);
    table.Open();
    table.Append();
    auto field = [&](const char* n) -> TVelField& { return table.FieldByName(QString::fromLatin1(n)); };
    field("PID").SetAsInteger(note);
    field("NID").SetAsInteger(item);
    field("Name").SetAsString(qlx::EscapeText(name));
    field("Cmt").SetAsString(qlx::EscapeText(comment));
    field("T").SetAsString(qlx::EscapeText(target));
    field("S").SetAsLargeInt(data.size());
    field("PS").SetAsLargeInt(data.size());
    field("Flag").SetAsInteger(flag);
    field("Data").SetAsBytes(data);
    field("CDate").SetAsDateTime(QDateTime::currentDateTime());
    table.Post();
    table.Close();
    return dm->GetAttachLastAutoinc();
  }

  QByteArray AttachData(int aid) {
    std::unique_ptr<QIODevice> blob = dm->GetAttachData(aid);
    // A null stream and an empty attachment both give an empty array, so this cannot tell them
    // apart.
    return blob ? blob->readAll() : QByteArray();
  }

  static QStringList Column(const QString& sql) {
    TVelQuery q;
    q.SetDatabaseName(QStringLiteral("db"));
    q.SQL() << sql;
    q.Open();
    QStringList out;
    for (; !q.Eof(); q.Next()) out << q.Fields(0).AsString();
    return out;
  }

  static QString Value(const QString& sql) {
    const QStringList column = Column(sql);
    return column.isEmpty() ? QString() : column.front();
  }

  // No row, a null or text that is not a number all give 0, so an expected 0 does not prove that a
  // row was found.
  static qint64 Int(const QString& sql) { return Value(sql).toLongLong(); }

  // Every user table of the file with its rows as text, for checking that
  // an operation changed nothing it should not have.
  static QMap<QString, QStringList> Snapshot() {
    QMap<QString, QStringList> tables;
    // Skipping the sqlite tables also leaves out SQLite's autoincrement counters, which may move
    // without any row changing.
    const QStringList names = Column(QStringLiteral(
        "select name from sqlite_master where type = 'table' and name not like 'sqlite%' and name not like '__Vel%'"));
    for (const QString& name : names) {
      TVelQuery q;
      q.SetDatabaseName(QStringLiteral("db"));
      q.SQL() << QStringLiteral("select * from %1").arg(name);
      q.Open();
      QStringList rows;
      for (; !q.Eof(); q.Next()) {
        QStringList values;
        for (int i = 0; i < q.FieldCount(); ++i) {
          const QVariant& v = q.Fields(i).StoredValue();
          // Nulls are spelled out so that a null turning into an empty text shows as a change, and
          // bytes go to hex so that binary pages compare exactly.
          values << (v.isNull()                            ? QStringLiteral("<null>")
                     : v.typeId() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray().toHex())
                                                           : v.toString());
        }
        rows << values.join(u'|');
      }
      // Keys are lower case whatever the spelling in the file, so look tables up as "table1", not
      // "Table1".
      tables.insert(name.toLower(), rows);
    }
    return tables;
  }

  std::unique_ptr<Tdm> dm;

 private:
  QTemporaryDir FDir;
};
