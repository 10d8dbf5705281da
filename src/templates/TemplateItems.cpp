#include "templates/TemplateItems.h"

#include <QTextDocument>

#include <algorithm>

#include "common/SqlText.h"
#include "editor/PageFormat.h"
#include "engine/VelQuery.h"
#include "protection/ItemCipher.h"
#include "store/Schema.h"
#include "store/StoreSql.h"
#include "store/Tdm.h"

namespace qlx {

namespace {

bool TemplatesTableExists(Tdm& ADm) {
  return ADm.TableExists(Schema::ItemTableName(Schema::kTemplatesNoteID));
}

// The parent of an item; 0 at the top level or for an unknown item.
int ParentOf(int ANoteID, int AItemID) {
  TVelQuery query;
  query.SetDatabaseName(QStringLiteral("db"));
  query.SQL() << StoreSql::Format("select ParentID from Table%d where ID = %d", {ANoteID, AItemID});
  query.Open();
  const int parent = query.Eof() ? 0 : query.Fields(0).AsInteger();
  query.Close();
  return parent;
}

// The row the new item takes among ASiblings (IDs in their order).
qsizetype InsertRow(const QList<int>& ASiblings, TAddItemType AType, int AFocusedID) {
  const qsizetype focused = ASiblings.indexOf(AFocusedID);
  switch (AType) {
    case TAddItemType::atAfter: return focused < 0 ? ASiblings.size() : focused + 1;
    case TAddItemType::atBefore: return focused < 0 ? 0 : focused;
    case TAddItemType::atChild: return ASiblings.size();
  }
  return ASiblings.size();
}

// Wipes a password copy when it goes out of scope.
struct TWiped {
  QByteArray Bytes;
  ~TWiped() { Bytes.fill(0); }
};

// The item password to decipher with: the session's, else one asked for
// that the file's verifier accepts (then kept for the session, as unlocking
// an item does). Empty when there is none.
QByteArray ItemPassword(Tdm& ADm, const std::function<QByteArray()>& AAskPassword) {
  QByteArray password = ADm.SessionItemPassword();
  if (!password.isEmpty() || !AAskPassword) return password;
  password = AAskPassword();
  if (password.isEmpty()) return password;
  if (!Tdm::PassIsRight(password)) {
    password.fill(0);
    return {};
  }
  ADm.SetSessionItemPassword(password);
  return password;
}

}  // namespace

std::vector<TTemplateItem> TemplateItems(Tdm& ADm) {
  std::vector<TTemplateItem> items;
  if (!ADm.VelDatabase.Connected() || !TemplatesTableExists(ADm)) return items;
  for (const TItemRecord& record : ADm.GetChildItems(Schema::kTemplatesNoteID, 0))
    items.push_back({record.ID, UnescapeText(record.Caption), record.ImageIndex});
  return items;
}

int AddItemTemplate(Tdm& ADm, int ANoteID, TAddItemType AType, int AFocusedID, int ATemplateID) {
  if (ANoteID == Schema::kTemplatesNoteID || !ADm.TplIDExist(ATemplateID)) return 0;
  const int parentID = AType == TAddItemType::atChild ? AFocusedID : AFocusedID ? ParentOf(ANoteID, AFocusedID) : 0;
  QList<int> siblings;
  for (const TItemRecord& record : ADm.GetChildItems(ANoteID, parentID)) siblings << record.ID;
  const qsizetype row = InsertRow(siblings, AType, AFocusedID);
  // Made writable before the transaction: becoming writable opens the file
  // anew, which would end a transaction already begun.
  if (!ADm.SetModifyMode()) return 0;
  int newID = 0;
  ADm.RunInTransaction([&] {
    newID = ADm.CopyItems(false, Schema::kTemplatesNoteID, ANoteID, ATemplateID, parentID);
    if (newID == 0) return;
    siblings.insert(row, newID);
    for (qsizetype i = row; i < siblings.size(); ++i)
      ADm.ExecSQL(StoreSql::Format("update Table%d set ItemOrder = %d where ID = %d", {ANoteID, int(i), siblings[i]}));
  });
  return newID;
}

TTemplatePage ReadTemplatePage(Tdm& ADm, int ATemplateID, QTextDocument& ADocument,
                               const std::function<QByteArray()>& AAskPassword) {
  TTemplatePage result;
  if (!ADm.TplIDExist(ATemplateID)) return result;
  QByteArray page;
  if (auto blob = ADm.GetRVFData(Schema::kTemplatesNoteID, ATemplateID)) {
    page = blob->readAll();
    ADm.FreeBLOBStream(std::move(blob));
  }
  if (page.isEmpty()) {
    result.Status = TTemplatePage::Empty;
    return result;
  }
  if (ADm.ItemIsEncrypt(Schema::kTemplatesNoteID, ATemplateID)) {
    const TWiped password{ItemPassword(ADm, AAskPassword)};
    if (password.Bytes.isEmpty()) {
      result.Status = TTemplatePage::Locked;
      return result;
    }
    page = DecryptBytes(page, password.Bytes);
  }
  result.Status = ReadPage(page, ADocument, &result.Error) ? TTemplatePage::Ready : TTemplatePage::Damaged;
  return result;
}

}  // namespace qlx
