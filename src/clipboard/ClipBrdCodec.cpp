/*
 * Turns the item and link payloads of the clipboard into object streams and back. Writing goes
 * through the records in order and emits each property by name, after reserving roughly the final
 * size. Reading rests on one loop, ReadProperties, which takes a table of names and handlers for
 * the object at hand and is entered again for the items of nested collections. A fault raises
 * EClipBrdError at whatever depth it is found, and Decode turns it into a false result with a
 * message. The property names in the writing and reading halves must stay the same.
 */
#include "clipboard/ClipBrdCodec.h"

#include <QSet>
#include <functional>
#include <initializer_list>

#include "clipboard/EClipBrdError.h"
#include "clipboard/ObjectStreamReader.h"
#include "clipboard/ObjectStreamWriter.h"

namespace qlx {

namespace {

// Encoding and decoding share these constants, so the class name a stream is made with is the one
// asked for when it is read.
const QByteArray kDataClass = QByteArrayLiteral("TQLXClipBrdData");
const QByteArray kLinkClass = QByteArrayLiteral("TQLXClipBrdLink");

// --- Writing ---------------------------------------------------------------------

// Empty texts, zero dates and zero 64-bit integers are left out; integers,
// booleans and binary data are always written.
void OptionalText(TObjectStreamWriter& AWriter, const char* AName, const QString& AValue) {
  if (!AValue.isEmpty()) AWriter.Text(AName, AValue);
}

void OptionalDate(TObjectStreamWriter& AWriter, const char* AName, const QDateTime& AValue) {
  // The test is on the converted day number, so whatever converts to 0 is left out and comes back
  // as a default QDateTime.
  if (TObjectStreamWriter::DaysFromDateTime(AValue) != 0) AWriter.DateTime(AName, AValue);
}

void WriteAttachment(TObjectStreamWriter& AWriter, const TQLXClipBrdAttachment& AAttach) {
  AWriter.BeginItem();
  OptionalText(AWriter, "Name", AAttach.Name);
  OptionalText(AWriter, "Cmt", AAttach.Cmt);
  OptionalText(AWriter, "Target", AAttach.Target);
  // A size that was left out reads back as 0, the field's initial value, so nothing is lost.
  if (AAttach.Size != 0) AWriter.Integer("Size", AAttach.Size);
  OptionalDate(AWriter, "CreateDate", AAttach.CreateDate);
  OptionalDate(AWriter, "ModDate", AAttach.ModDate);
  AWriter.Integer("Flag", AAttach.Flag);
  // Written for links too, although theirs is empty, because ReadAttachment insists on it.
  AWriter.Binary("Data", AAttach.Data);
  AWriter.EndItem();
}

void WriteRecord(TObjectStreamWriter& AWriter, const TQLXClipBrdRecord& ARecord) {
  AWriter.BeginItem();
  AWriter.Boolean("IsRoot", ARecord.IsRoot);
  AWriter.Integer("NodeID", ARecord.NodeID);
  AWriter.Integer("ParentID", ARecord.ParentID);
  AWriter.Integer("ItemOrder", ARecord.ItemOrder);
  OptionalText(AWriter, "Caption", ARecord.Caption);
  AWriter.Integer("ImageIndex", ARecord.ImageIndex);
  AWriter.Integer("SelectedIndex", ARecord.SelectedIndex);
  AWriter.Integer("TextColor", ARecord.TextColor);
  AWriter.Integer("TextBGColor", ARecord.TextBGColor);
  AWriter.Integer("TextFontStyle", ARecord.TextFontStyle);
  // The collection is written even when it has no items; the reader would also accept its absence.
  AWriter.BeginCollection("Attachments");
  for (const TQLXClipBrdAttachment& attach : ARecord.Attachments) WriteAttachment(AWriter, attach);
  AWriter.EndCollection();
  AWriter.Binary("Data", ARecord.Data);
  AWriter.EndItem();
}

// --- Reading ---------------------------------------------------------------------

using TValueType = TObjectStreamReader::TValueType;

// Integer, boolean and binary properties are always written, so a reader
// can insist on them; that also gives every item a least size in the
// stream, which bounds the memory a payload of a given size can take.
enum TPresence { Optional, Written };

// One row of a property table. Read is called after the value's type has been taken from the
// stream and must consume the whole value, or the next name would be read from the middle of it.
struct TProperty {
  const char* Name;
  TPresence Presence;
  std::function<void(TValueType)> Read;
};

// Reads the properties of the current object or collection item up to the
// zero byte that ends them, each through the handler of its name.
void ReadProperties(TObjectStreamReader& AReader, std::initializer_list<TProperty> AProperties) {
  QSet<QByteArray> seen;
  QByteArray name;
  while (AReader.NextProperty(name)) {
    const TProperty* known = nullptr;
    for (const TProperty& property : AProperties)
      if (name == property.Name) known = &property;
    // The name comes from foreign bytes and may hold unprintable ones, hence the percent encoding.
    // Fail has to raise, as the lines below use the row that was found.
    if (!known) AReader.Fail(QStringLiteral("Unknown property %1").arg(QString::fromLatin1(name.toPercentEncoding())));
    // Without this a second Records or Attachments property would add its items to those of the
    // first, and a repeated plain value would silently replace the earlier one.
    if (seen.contains(name)) AReader.Fail(QStringLiteral("The property %1 is repeated").arg(QString::fromLatin1(name)));
    seen.insert(name);
    known->Read(AReader.ReadType());
  }
  // Since the order is free, a missing property can only be told once the whole object has been
  // read.
  for (const TProperty& property : AProperties)
    if (property.Presence == Written && !seen.contains(property.Name))
      AReader.Fail(QStringLiteral("The property %1 is missing").arg(QString::fromLatin1(property.Name)));
}

void ReadAttachment(TObjectStreamReader& AReader, TQLXClipBrdAttachment& AAttach) {
  ReadProperties(AReader, {
      {"Name", Optional, [&](TValueType t) { AAttach.Name = AReader.ReadText(t); }},
      {"Cmt", Optional, [&](TValueType t) { AAttach.Cmt = AReader.ReadText(t); }},
      {"Target", Optional, [&](TValueType t) { AAttach.Target = AReader.ReadText(t); }},
      {"Size", Optional, [&](TValueType t) { AAttach.Size = AReader.ReadInteger(t); }},
      {"CreateDate", Optional, [&](TValueType t) { AAttach.CreateDate = AReader.ReadDateTime(t); }},
      {"ModDate", Optional, [&](TValueType t) { AAttach.ModDate = AReader.ReadDateTime(t); }},
      {"Flag", Written, [&](TValueType t) { AAttach.Flag = AReader.ReadInteger32(t); }},
      {"Data", Written, [&](TValueType t) { AAttach.Data = AReader.ReadBinary(t); }},
  });
  // The paste treats every flag except 0 as a link and stores no contents for it, so an unknown
  // kind must not get that far.
  if (AAttach.Flag < 0 || AAttach.Flag > 2) AReader.Fail(QStringLiteral("Unknown attachment kind %1").arg(AAttach.Flag));
}

// Only the form of a record is checked here. Whether ParentID names another record of the payload
// is settled when it is pasted.
void ReadRecord(TObjectStreamReader& AReader, TQLXClipBrdRecord& ARecord) {
  ReadProperties(AReader, {
      {"IsRoot", Written, [&](TValueType t) { ARecord.IsRoot = AReader.ReadBoolean(t); }},
      {"NodeID", Written, [&](TValueType t) { ARecord.NodeID = AReader.ReadInteger32(t); }},
      {"ParentID", Written, [&](TValueType t) { ARecord.ParentID = AReader.ReadInteger32(t); }},
      {"ItemOrder", Written, [&](TValueType t) { ARecord.ItemOrder = AReader.ReadInteger32(t); }},
      {"Caption", Optional, [&](TValueType t) { ARecord.Caption = AReader.ReadText(t); }},
      {"ImageIndex", Written, [&](TValueType t) { ARecord.ImageIndex = AReader.ReadInteger32(t); }},
      {"SelectedIndex", Written, [&](TValueType t) { ARecord.SelectedIndex = AReader.ReadInteger32(t); }},
      {"TextColor", Written, [&](TValueType t) { ARecord.TextColor = AReader.ReadInteger32(t); }},
      {"TextBGColor", Written, [&](TValueType t) { ARecord.TextBGColor = AReader.ReadInteger32(t); }},
      {"TextFontStyle", Written, [&](TValueType t) { ARecord.TextFontStyle = AReader.ReadInteger32(t); }},
      {"Attachments", Optional,
       [&](TValueType t) {
         // Each attachment is appended empty and filled in place. The reference is used only until
         // the next one is appended, since growth of the vector can move its elements.
         AReader.EnterCollection(t);
         while (AReader.NextItem()) ReadAttachment(AReader, ARecord.Attachments.emplace_back());
       }},
      {"Data", Written, [&](TValueType t) { ARecord.Data = AReader.ReadBinary(t); }},
  });
}

// Runs AReadObject over a whole stream of AClassName; false with the reason
// when it raises.
template <class TObject>
bool Decode(QByteArrayView ABytes, const QByteArray& AClassName, TObject& AResult, QString* AError,
            const std::function<void(TObjectStreamReader&, TObject&)>& AReadObject) {
  // Filled apart from AResult, so records read before a fault never reach the caller.
  TObject object;
  try {
    TObjectStreamReader reader(ABytes);
    reader.ReadHeader(AClassName);
    AReadObject(reader, object);
    // Kept inside the try block: a fault at the end of the stream refuses the whole payload, even
    // though its object is complete by then.
    reader.ReadEnd();
  } catch (const EClipBrdError& error) {
    // This also clears whatever the caller's object held before the call.
    AResult = TObject();
    if (AError) *AError = error.Message();
    return false;
  }
  AResult = std::move(object);
  return true;
}

// About the size of a record in the stream: its binary data and texts and
// the names and values of its properties.
qsizetype EstimatedSize(const TQLXClipBrdRecord& ARecord) {
  // Texts count three bytes for each UTF-16 unit, the most that UTF-8 takes. A 1000-byte page with
  // a 10-letter caption and one 5000-byte attachment with an 8-letter name gives 160 + 1000 + 30 +
  // 100 + 5000 + 24 = 6314. The result is used for the reservation only, so it need not be exact.
  constexpr qsizetype kRecordProperties = 160, kAttachProperties = 100;
  qsizetype size = kRecordProperties + ARecord.Data.size() + 3 * ARecord.Caption.size();
  for (const TQLXClipBrdAttachment& attach : ARecord.Attachments)
    size += kAttachProperties + attach.Data.size() +
            3 * (attach.Name.size() + attach.Cmt.size() + attach.Target.size());
  return size;
}

}  // namespace

QByteArray EncodeClipBrdData(const TQLXClipBrdData& AData) {
  TObjectStreamWriter writer(kDataClass);
  qsizetype size = 0;
  for (const TQLXClipBrdRecord& record : AData.Records) size += EstimatedSize(record);
  // Pages and attachments can be large, so room for all of them is asked for before the first is
  // written.
  writer.Reserve(size);
  writer.BeginCollection("Records");
  // The order of the records is part of the payload: the paste finds a parent's new ID only when
  // the parent comes before its children.
  for (const TQLXClipBrdRecord& record : AData.Records) WriteRecord(writer, record);
  writer.EndCollection();
  return writer.Finish();
}

// A link with both texts empty gives a stream without properties, which decodes again to an empty
// link.
QByteArray EncodeClipBrdLink(const TQLXClipBrdLink& ALink) {
  TObjectStreamWriter writer(kLinkClass);
  OptionalText(writer, "Link", ALink.Link);
  OptionalText(writer, "Text", ALink.Text);
  return writer.Finish();
}

bool DecodeClipBrdData(QByteArrayView ABytes, TQLXClipBrdData& AResult, QString* AError) {
  return Decode<TQLXClipBrdData>(ABytes, kDataClass, AResult, AError,
                                 [](TObjectStreamReader& reader, TQLXClipBrdData& data) {
                                   // Records is optional, so a stream without it counts as a
                                   // success with no records.
                                   ReadProperties(reader, {{"Records", Optional, [&](TValueType t) {
                                                              reader.EnterCollection(t);
                                                              while (reader.NextItem())
                                                                ReadRecord(reader, data.Records.emplace_back());
                                                            }}});
                                 });
}

bool DecodeClipBrdLink(QByteArrayView ABytes, TQLXClipBrdLink& AResult, QString* AError) {
  return Decode<TQLXClipBrdLink>(ABytes, kLinkClass, AResult, AError,
                                 [](TObjectStreamReader& reader, TQLXClipBrdLink& link) {
                                   // Neither text is insisted on, because the writer leaves out
                                   // empty ones. What the link says, such as its prefix, is not
                                   // examined here.
                                   ReadProperties(reader, {
                                                              {"Link", Optional, [&](TValueType t) { link.Link = reader.ReadText(t); }},
                                                              {"Text", Optional, [&](TValueType t) { link.Text = reader.ReadText(t); }},
                                                          });
                                 });
}

}  // namespace qlx
