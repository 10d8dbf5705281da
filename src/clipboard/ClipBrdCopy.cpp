#include "clipboard/ClipBrdCopy.h"

#include <openssl/crypto.h>

#include <QHash>
#include <QSet>

#include "clipboard/EClipBrdError.h"
#include "common/IconNumbers.h"
#include "common/SqlText.h"
#include "protection/ItemCipher.h"
#include "store/Schema.h"
#include "store/StoreSql.h"
#include "store/Tdm.h"

namespace qlx {

namespace {

// The shape of a note's tree, read in one pass: each item's parent, its
// children in sibling order and whether it is enciphered.
struct TTreeShape {
  QHash<int, QList<int>> Children;
  QHash<int, int> Parent;
  QHash<int, int> Position;  // among its siblings, from 0
  QSet<int> Encrypted;
};

TTreeShape ReadTreeShape(Tdm& ADm, int ANoteID) {
  TTreeShape shape;
  TVelQuery query;
  query.SetDatabaseName(QString::fromLatin1(Tdm::kDatabaseName));
  query.SQL() << StoreSql::Format("select ID, ParentID, Encrypt from Table%d order by ItemOrder, ID", {ANoteID});
  query.Open();
  for (; !query.Eof(); query.Next()) {
    const int id = query.Fields(0).AsInteger();
    const int parent = query.Fields(1).AsInteger();
    QList<int>& siblings = shape.Children[parent];
    shape.Parent.insert(id, parent);
    shape.Position.insert(id, int(siblings.size()));
    siblings.append(id);
    if (query.Fields(2).AsBoolean()) shape.Encrypted.insert(id);
  }
  return shape;
}

struct TVisit {
  int ItemID;
  bool IsRoot;
};

// The items to copy, depth first. An item is visited once, even when it is
// also below another selected item or a damaged file's parent links loop.
std::vector<TVisit> VisitOrder(const TTreeShape& AShape, const QList<int>& AItemIDs) {
  std::vector<TVisit> order;
  QSet<int> seen;
  for (int root : AItemIDs) {
    if (!AShape.Parent.contains(root) || seen.contains(root)) continue;
    std::vector<TVisit> pending{{root, true}};
    while (!pending.empty()) {
      const TVisit next = pending.back();
      pending.pop_back();
      if (seen.contains(next.ItemID)) continue;
      seen.insert(next.ItemID);
      order.push_back(next);
      const QList<int> children = AShape.Children.value(next.ItemID);
      for (auto child = children.crbegin(); child != children.crend(); ++child) pending.push_back({*child, false});
    }
  }
  return order;
}

// Wipes a copy of the item password when it goes out of scope, also when
// reading the store raises.
class TPasswordCopy {
 public:
  ~TPasswordCopy() {
    if (!Value.isEmpty()) OPENSSL_cleanse(Value.data(), size_t(Value.size()));
  }
  QByteArray Value;
};

// The session's item password, asked for when the session has none.
QByteArray ItemPassword(Tdm& ADm) {
  QByteArray password = ADm.SessionItemPassword();
  if (!password.isEmpty()) return password;
  if (ADm.OnAskItemPassword) password = ADm.OnAskItemPassword();
  if (password.isEmpty())
    throw EClipBrdError(QStringLiteral("The items were not copied: enciphered items need the item password."));
  if (!Tdm::PassIsRight(password)) {
    OPENSSL_cleanse(password.data(), size_t(password.size()));
    throw EClipBrdError(QStringLiteral("The items were not copied: the item password is not correct."));
  }
  ADm.SetSessionItemPassword(password);
  return password;
}

// readAll leaves room to spare in what it returns; a payload holds
// thousands of pages and attachments at once, so each keeps only its own
// bytes.
QByteArray ReadPage(Tdm& ADm, int ANoteID, int AItemID) {
  std::unique_ptr<TVelBLOBStream> page = ADm.GetRVFData(ANoteID, AItemID);
  QByteArray bytes = page->readAll();
  ADm.FreeBLOBStream(std::move(page));
  bytes.squeeze();
  return bytes;
}

QByteArray ReadAttachData(Tdm& ADm, int AAttachID) {
  const std::unique_ptr<QIODevice> data = ADm.GetAttachData(AAttachID);
  QByteArray bytes = data ? data->readAll() : QByteArray();
  bytes.squeeze();
  return bytes;
}

std::vector<TQLXClipBrdAttachment> ReadAttachments(Tdm& ADm, int ANoteID, int AItemID, const QByteArray& APassword) {
  std::vector<TQLXClipBrdAttachment> attachments;
  for (const TAttachRecord& row : ADm.GetAttachRecords(ANoteID, AItemID)) {
    TQLXClipBrdAttachment& attach = attachments.emplace_back();
    attach.Name = EscapeText(row.Name);
    attach.Cmt = EscapeText(row.Cmt);
    attach.Target = EscapeText(row.T);
    attach.Size = row.S;
    attach.CreateDate = row.CDate;
    attach.ModDate = row.MDate;
    attach.Flag = row.Flag;
    if (row.Flag != 0) continue;
    attach.Data = ReadAttachData(ADm, row.AID);
    if (!APassword.isEmpty()) attach.Data = DecryptBytes(attach.Data, APassword);
  }
  return attachments;
}

}  // namespace

TQLXClipBrdData BuildClipBrdData(Tdm& ADm, int ANoteID, const QList<int>& AItemIDs) {
  static const QByteArray kNoKey;
  const TTreeShape shape = ReadTreeShape(ADm, ANoteID);
  const std::vector<TVisit> order = VisitOrder(shape, AItemIDs);
  TPasswordCopy password;
  for (const TVisit& visit : order)
    if (shape.Encrypted.contains(visit.ItemID)) {
      password.Value = ItemPassword(ADm);
      break;
    }
  const bool hasAttach = ADm.TableExists(Schema::kAttachTable);

  TQLXClipBrdData data;
  data.Records.reserve(order.size());
  for (const TVisit& visit : order) {
    const std::vector<TItemRecord> rows =
        ADm.GetItemRecords(ANoteID, StoreSql::Format("select * from Table#T where ID = %d", {visit.ItemID}));
    if (rows.empty()) continue;
    const TItemRecord& row = rows.front();
    const QByteArray& key = shape.Encrypted.contains(visit.ItemID) ? password.Value : kNoKey;
    TQLXClipBrdRecord& record = data.Records.emplace_back();
    record.IsRoot = visit.IsRoot;
    record.NodeID = visit.ItemID;
    record.ParentID = shape.Parent.value(visit.ItemID);
    record.ItemOrder = shape.Position.value(visit.ItemID);
    record.Caption = UnescapeText(row.Caption);
    record.ImageIndex = IconFromStored(row.ImageIndex, ADm.BuiltInIconCount);
    record.SelectedIndex = IconFromStored(row.SelectedIndex, ADm.BuiltInIconCount);
    record.TextColor = qint32(row.TextColor);
    record.TextBGColor = qint32(row.TextBGColor);
    record.TextFontStyle = row.TextFontStyle;
    record.Data = ReadPage(ADm, ANoteID, visit.ItemID);
    if (!key.isEmpty()) record.Data = DecryptBytes(record.Data, key);
    if (hasAttach) record.Attachments = ReadAttachments(ADm, ANoteID, visit.ItemID, key);
  }
  return data;
}

}  // namespace qlx
