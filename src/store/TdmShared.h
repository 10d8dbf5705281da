#pragma once

#include <QIODevice>
#include <QString>
#include <memory>

#include "engine/VelBlobStream.h"
#include "engine/VelQuery.h"
#include "store/StoreRecords.h"

// Helpers shared by the translation units of Tdm.
namespace TdmShared {

inline QString DbName() { return QStringLiteral("db"); }

// Closes a query when the reading operation ends, also by an error, so the
// shared query is never left open by accident.
class TQueryCloser {
 public:
  explicit TQueryCloser(TVelQuery& query) : FQuery(query) {}
  ~TQueryCloser() { FQuery.Close(); }
  TQueryCloser(const TQueryCloser&) = delete;
  TQueryCloser& operator=(const TQueryCloser&) = delete;

 private:
  TVelQuery& FQuery;
};

// Empties a query's statement text when a scope ends, also by an error.
class TSqlTextClearer {
 public:
  explicit TSqlTextClearer(TVelQuery& query) : FQuery(query) {}
  ~TSqlTextClearer() { FQuery.SQL().clear(); }
  TSqlTextClearer(const TSqlTextClearer&) = delete;
  TSqlTextClearer& operator=(const TSqlTextClearer&) = delete;

 private:
  TVelQuery& FQuery;
};

// Points a query at another database for the length of a scope and puts the
// previous name back afterwards.
class TDatabaseNameSwitch {
 public:
  TDatabaseNameSwitch(TVelQuery& query, const QString& databaseName) : FQuery(query), FPrevious(query.DatabaseName()) {
    FQuery.SetDatabaseName(databaseName);
  }
  ~TDatabaseNameSwitch() { FQuery.SetDatabaseName(FPrevious); }
  TDatabaseNameSwitch(const TDatabaseNameSwitch&) = delete;
  TDatabaseNameSwitch& operator=(const TDatabaseNameSwitch&) = delete;

 private:
  TVelQuery& FQuery;
  QString FPrevious;
};

// A fresh query on the store's database.
inline void BindFresh(TVelQuery& query, const QString& sql) {
  query.SetDatabaseName(DbName());
  query.SQL() << sql;
}

// Replaces the value of a BLOB field of the row being edited by all of
// `source`, read from position 0.
inline void WriteBlob(TVelDataSet& dataSet, TVelField& field, QIODevice& source) {
  std::unique_ptr<TVelBLOBStream> blob = dataSet.CreateBlobStream(field, bmWrite);
  source.seek(0);
  blob->write(source.readAll());
  blob->close();
}

// The columns of an item row, found once per query.
class TItemColumns {
 public:
  explicit TItemColumns(TVelDataSet& row)
      : FID(Find(row, "ID")),
        FCaption(Find(row, "Caption")),
        FImageIndex(Find(row, "ImageIndex")),
        FSelectedIndex(Find(row, "SelectedIndex")),
        FTextColor(Find(row, "TextColor")),
        FTextBGColor(Find(row, "TextBGColor")),
        FTextFontStyle(Find(row, "TextFontStyle")),
        FLock(Find(row, "Lock")),
        FGuid(Find(row, "Guid")),
        FEncrypt(Find(row, "Encrypt")),
        FCDate(Find(row, "CDate")),
        FMDate(Find(row, "MDate")) {}

  TItemRecord Read(int noteID) const {
    TItemRecord item;
    item.NoteID = noteID;
    if (FID) item.ID = FID->AsInteger();
    if (FCaption) {
      item.Caption = FCaption->AsString();
      item.Caption.remove(u'\r');
      item.Caption.remove(u'\n');
    }
    if (FImageIndex) item.ImageIndex = FImageIndex->AsInteger();
    if (FSelectedIndex) item.SelectedIndex = FSelectedIndex->AsInteger();
    if (FTextColor && !FTextColor->IsNull()) item.TextColor = quint32(FTextColor->AsInteger());
    if (FTextBGColor && !FTextBGColor->IsNull()) item.TextBGColor = quint32(FTextBGColor->AsInteger());
    if (FTextFontStyle) item.TextFontStyle = FTextFontStyle->AsInteger();
    if (FLock) item.ReadOnly = FLock->AsBoolean();
    if (FGuid) item.Guid = FGuid->AsGuid();
    if (FEncrypt) item.Encrypt = FEncrypt->AsBoolean();
    if (FCDate) item.CDate = FCDate->AsDateTime();
    if (FMDate) item.MDate = FMDate->AsDateTime();
    return item;
  }

 private:
  static TVelField* Find(TVelDataSet& row, const char* name) { return row.FindField(QString::fromLatin1(name)); }

  TVelField *FID, *FCaption, *FImageIndex, *FSelectedIndex, *FTextColor, *FTextBGColor, *FTextFontStyle, *FLock, *FGuid,
      *FEncrypt, *FCDate, *FMDate;
};

}  // namespace TdmShared
