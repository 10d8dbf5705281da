#pragma once

#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/HeadTagList.h"
#include "common/IconNumbers.h"
#include "engine/VelBlobStream.h"
#include "engine/VelDatabase.h"
#include "engine/VelQuery.h"
#include "engine/VelTable.h"
#include "store/StoreRecords.h"

// The notes file store: the one connection to the open notes file and every
// operation that reads or writes its tables. One object per program, used on
// the user-interface thread.
//
// The connection is opened read-only; the first writing operation switches it
// to writable (SetModifyMode). Writing operations do nothing, and report
// nothing, when the file cannot be written. Engine errors reach the caller.
class Tdm {
 public:
  static constexpr const char* kDatabaseName = "db";
  static constexpr const char* kSessionName = "Default";
  static constexpr const char* kMemoryDatabaseName = "MEMORY";

  Tdm();
  ~Tdm();
  Tdm(const Tdm&) = delete;
  Tdm& operator=(const Tdm&) = delete;

  // Components. Datasets of other subsystems reach the file through the
  // database name "db" of the default session.
  TVelDatabase VelDatabase;
  TVelQuery VelQuery;   // shared by most operations
  TVelTable tblRemind;  // the in-memory reminder table

  // Built-in category icons of this program (the reader has fewer); decides
  // how stored icon numbers of custom icons are read and written.
  int BuiltInIconCount = qlx::kMainBuiltInIcons;

  // --- Callbacks set by the user interface --------------------------------
  // Asks for the file password of AFileName; true with APassword set on OK.
  // AWasWrong: the password tried before was refused.
  std::function<bool(const QString& AFileName, bool AWasWrong, QString& APassword)> OnAskFilePassword;
  // Asks for the item password; returns the accepted password (UTF-8) or
  // empty for Cancel.
  std::function<QByteArray()> OnAskItemPassword;
  // Compaction and repair: a wait message at the start, progress (return
  // false to stop), and the end.
  std::function<void(const QString& AMessage)> OnMaintenanceStart;
  std::function<bool(int APercentDone)> OnMaintenanceProgress;
  std::function<void()> OnMaintenanceEnd;

  // --- Opening, creating and closing a file -------------------------------
  // Opens read-only; an encrypted file asks through OnAskFilePassword when
  // APassword does not fit. Loads the reminders into memory.
  void OpenFile(const QString& AFileName, const QString& APassword);
  // A new file holding only the head record, open for writing.
  void CreateFile(const QString& AFileName, const QString& APassword);
  // Saves the reminders, forgets the item password and closes the file.
  void CloseFile();

  // --- Connection helpers -------------------------------------------------
  bool SetModifyMode();
  // Runs AWork in one transaction (inside the open one, if any): all of it
  // is written or, when it raises, none of it.
  void RunInTransaction(const std::function<void()>& AWork);
  void ExecSQL(const QString& ASql);
  void OpenQuery(const QString& ASql);
  bool OpenEditQuery(const QString& ASql);
  void PostEditQuery();
  bool TableExists(const QString& ATableName);
  QString GetDatabaseFileName() const;
  bool CheckSpecialTable(const QString& ATable, bool ACreate);

  // --- Table creation -----------------------------------------------------
  static void CreateHeadTable(TVelTable& ATable);
  static void CreateNoteTable(TVelTable& ATable);
  static void CreateItemTable(TVelTable& ATable);
  static void CreateRecycleTable(TVelTable& ATable);
  static void CreateAttachTable(TVelTable& ATable);
  static void CreateRemindTable(TVelTable& ATable, bool InMemory);
  static void CreateImageTable(TVelTable& ATable);
  static void CreateHeadTableAndRecord(const QString& ADatabaseName, const QString& ATags);
  void DropItemTable(int ANoteID);

  // --- Head record and version --------------------------------------------
  THeadRecord GetHeadRecord();
  int GetTableStructVer();
  // Raises an older file (version AVer) step by step to the current table
  // structure, writing the version after each step; needs write access.
  bool UpgradeTable(int AVer);

  // --- Rebuilding a closed file -------------------------------------------
  // Compaction (free space dropped) and repair (rows that cannot be read are
  // left out and listed in ALog) of AFileName while no connection is open.
  // The rebuild replaces the file only when it finished: a stopped one
  // (OnMaintenanceProgress returned false) or a failed one leaves it as it
  // was. Compaction raises its failures; repair reports them in ALog and
  // gives Stopped. Neither starts when the volume has less free space than
  // the file takes.
  enum class TRebuildResult { Done, Stopped, NoDiskSpace };
  TRebuildResult CompactFile(const QString& AFileName, const QString& APassword);
  TRebuildResult RepairFile(const QString& AFileName, const QString& APassword, QString& ALog);
  // Rebuilds the closed file under ANewPassword (empty: none); false with
  // the reason in ALog when it could not.
  bool ChangeFilePassword(const QString& AFileName, const QString& APassword, const QString& ANewPassword,
                          QString& ALog);

  // --- Notes --------------------------------------------------------------
  int GenerateNoteID();
  void AddNoteRecord(const TNoteRecord& ARecord);
  // The note record and its (empty) item table, in one transaction.
  void AddNote(const TNoteRecord& ARecord);
  std::vector<TNoteRecord> GetNoteRecords(bool AWithHide, bool ATemplates, bool ARecycleBin,
                                          const QString& ADBName = QString::fromLatin1(kDatabaseName));
  std::optional<TNoteRecord> GetNoteRecord(int AID, const QString& ADBName = QString::fromLatin1(kDatabaseName));
  void GetTabIDList(QList<int>& AList, bool SpecialTab);
  bool NoteIDExisted(int ANoteID);
  int GetTabCount(int ATabId);
  quint32 GetEditorBGColor(int ATabID);

  // --- Items --------------------------------------------------------------
  // Inserts one item and returns its ID (0 when the file cannot be written).
  // Icons are in-program numbers; AGuid receives the new item's GUID. A
  // non-empty APage (a page in the editor's format) is the item's first
  // page, written in the same transaction as the row: the item never exists
  // without it.
  int AddItem(int ANoteID, int AParentID, int AItemOrder, const QString& ACaption, int AImageIndex, int ASelectedIndex,
              quint32 ATextColor, quint32 ATextBGColor, int ATextFontStyle, QUuid* AGuid = nullptr,
              const QByteArray& APage = QByteArray());
  // AddItem with a GUID chosen by the caller (imports that link items to
  // each other need the GUIDs before the rows exist).
  int AddItemWithGuid(int ANoteID, int AParentID, int AItemOrder, const QString& ACaption, int AImageIndex,
                      int ASelectedIndex, quint32 ATextColor, quint32 ATextBGColor, int ATextFontStyle,
                      const QUuid& AGuid, const QByteArray& APage = QByteArray());
  bool ItemIDExisted(int ANoteID, int AItemID);
  int GetItemLastAutoinc(int ANoteID);
  QUuid GetGuid(int ANoteID, int AItemID);
  // The item's GUID, made and stored first when it has none (rows of older
  // files); null when there is no such item.
  QUuid EnsureGuid(int ANoteID, int AItemID);
  void GetGuidList(int ANoteID, QStringList& AGuidList);
  bool GetIDByGuid(const QUuid& AGuid, int& ANoteID, int& AItemID);
  QString GetCaptionByGuid(const QUuid& AGuid, int& AImageIndex);
  bool GuidInNote(const QUuid& AGuid, int ANoteID);
  bool TplIDExist(int ATplID);
  int GetEncryptItemCount(int ATabID);
  // ASql may name the item table as "Table#T"; "#T" becomes the note ID.
  std::vector<TItemRecord> GetItemRecords(int ATabID, const QString& ASql);
  void GetItemRecords(int ATabID, const QString& ASql, std::vector<TItemRecord>& AResult);
  std::vector<TItemRecord> GetItemRecords(const QString& ASql);  // every ordinary note
  std::vector<TItemRecord> GetChildItems(int ATabID, int AParentID);
  int GetItemCount(int ATabID, const QString& ASql);
  int GetItemCount(const QString& ASql);
  // Copies or moves an item with its subtree under AParentID of ADestNoteID;
  // returns the new ID of the item (0 when the file cannot be written).
  int CopyItems(bool IsMove, int ASrcNoteID, int ADestNoteID, int ASrcItemID, int AParentID);
  void DeleteItem(int ANoteID, int AItemID);

  // --- Page contents ------------------------------------------------------
  // Leaves VelQuery open; release with FreeBLOBStream.
  std::unique_ptr<TVelBLOBStream> GetRVFData(int ANoteID, int AItemID);
  void EditRVFData(int ANoteID, int AItemID, QIODevice& AMemStream);
  void EditRVFDataWithEncrypt(int ANoteID, int AItemID, QIODevice& AMemStream, bool AEncrypt);
  bool LoadRVFFromItem(int AItemID, int ANoteID, QIODevice& AStream);
  void FreeBLOBStream(std::unique_ptr<TVelBLOBStream> ABlob);

  // --- Attachments --------------------------------------------------------
  int GetAttachCount(int ANoteID, int AItemID);
  std::vector<TNoteAttachCount> GetAttachCount();
  int GetAttachTotalCount();
  int GetAttachLastAutoinc();
  bool AttachIsEncrypt(int AID);
  void GetAttachIDList(int ANoteID, int AItemID, QList<int>& AIDList);
  TAttachRecord GetAttachRecord(int AAttachID);
  std::vector<TAttachRecord> GetAttachRecords(int ANoteID, int AItemID);
  // Every attachment of one note, or of every note when ANoteID is 0.
  std::vector<TAttachRecord> GetAllAttachRecords(int ANoteID);
  bool ItemIsEncrypt(int ANoteID, int AItemID);
  // The stored bytes of an attachment, read piece by piece from the file as
  // they are asked for; nullptr when the row is missing or holds no data (a
  // link). Close it before the transaction it belongs to is committed.
  std::unique_ptr<QIODevice> GetAttachData(int AAttachID);
  // Stores ASource, from its current position to its end, as the data of an
  // attachment, piece by piece: nothing of it has to fit in memory. Raises,
  // before anything is written, when the data is larger than a value of the
  // engine can be.
  void EditAttachData(int AAttachID, QIODevice& ASource);
  // Runs ASql, an UPDATE of columns other than Data of the one attachment
  // AAttachID. SQLite rewrites a whole row on every change and reads each of
  // its values into memory to do so: a large stored value is first parked in
  // a private temporary file and written back after the change, so memory
  // use stays bounded whatever the attachment's size.
  void UpdateAttachRow(int AAttachID, const QString& ASql);
  // Deciphers the stored data of an attachment with AOldPass and enciphers
  // it with ANewPass, in place (an empty password: plain).
  void RecodeAttachment(int AAttachID, const QByteArray& AOldPass, const QByteArray& ANewPass);

  // --- Tags and bookmarks -------------------------------------------------
  // Tag names compare without regard to case. Items are first found with
  // the SQL pattern "%,tag,%" and then checked against their split tag
  // list, so a "%" inside a tag never makes other tags match.
  qlx::THeadTagList GetTagsInHeadTable(const QString& ADBName = QString::fromLatin1(kDatabaseName));
  QStringList GetTagList(const QString& AFilterStr = QString());
  void AddToTagList(const QString& ATag);
  void AddToTagList(const QStringList& AList);
  // Replaces the tags of one item; the file's tag list gains the new ones.
  void SetItemTags(int ANoteID, int AItemID, const QStringList& ATags);
  void DeleteTag(const QString& ATag);
  void RenameTag(const QString& AOldTag, const QString& ANewTag);
  QList<int> GetTagCount(const QStringList& ATagList);  // one count per tag
  QStringList GetItemTagList(int ANoteID, int AItemID);
  std::vector<TItemRecord> GetItemsWithTag(const QString& ATag);
  std::vector<TItemRecord> GetItemsWithTags(const QStringList& ATags);
  void AddBookmark(const QUuid& AGuid, const QString& ABKName);
  bool EditBookmark(const QUuid& AGuid, const QString& AOldBKName, const QString& ANewBKName);
  void DelBookmark(const QUuid& AGuid, const QString& ABKName);
  void DeleteItemBookmark(const QUuid& AGuid);
  QList<qlx::THeadTagList::TBookmark> GetBookmarkList();

  // --- Reminders ----------------------------------------------------------
  void CreateMemoryRemindTable();
  void LoadRemindData();
  void SaveRemindData();
  int GetRemindCount(int ATabID);
  TRemindRecord GetRemindRecord(const QUuid& AGuid);
  std::vector<TRemindRecord> GetRemindRecords();
  // ALimit live rows from the AOffset-th on, in table order, and their count.
  std::vector<TRemindRecord> GetRemindRecords(int AOffset, int ALimit);
  int GetLiveRemindCount();
  // Live rows whose next alert time lies before ABefore.
  std::vector<TRemindRecord> GetDueRemindRecords(const QDateTime& ABefore);
  // True when the in-memory copy holds changes that closing will write.
  bool HasRemindChanges();
  // Runs a statement on the in-memory copy; the file stays read-only.
  void ExecMemorySQL(const QString& ASql);

  // --- Custom icons (rows of ImageTable as stored bitmaps) ----------------
  QList<QByteArray> LoadCustomIconRows();
  void SaveCustomIconRows(const QList<QByteArray>& ARows);

  // --- Item password ------------------------------------------------------
  // Empty names mean the store's own database and session.
  static bool PassIsRight(const QByteArray& APass, const QString& ADatabaseName = QString(),
                          const QString& ASessionName = QString());
  static QString GetItemPassHint(const QString& ADatabaseName = QString(), const QString& ASessionName = QString());
  void SetNotePass(const QByteArray& APass, const QString& APassHint);
  bool HasNotePass();
  void ReEncryptDB(const QByteArray& AOldPass, const QByteArray& ANewPass);

  // The item password accepted in this session (UTF-8), empty while locked.
  // Handed out as an independent copy; wiping it is then the caller's care.
  QByteArray SessionItemPassword() const { return QByteArray(FItemPassword.constData(), FItemPassword.size()); }
  void SetSessionItemPassword(const QByteArray& APassword);
  void ForgetItemPassword();

  // --- Engine event handlers ----------------------------------------------
  void VelDatabasePassword(TVelDatabase& Sender, bool& Continue);
  void VelDatabaseBeforeRepair(TVelDatabase& Sender);
  void VelDatabaseRepairProgress(TVelDatabase& Sender, int PercentDone, bool& Continue);
  void VelDatabaseAfterRepair(TVelDatabase& Sender);
  void VelDatabaseBeforeCompact(TVelDatabase& Sender);
  void VelDatabaseCompactProgress(TVelDatabase& Sender, int PercentDone, bool& Continue);
  void VelDatabaseAfterCompact(TVelDatabase& Sender);

 private:
  void ResetConnectionState();
  QList<int> QueryIntColumn(const QString& ASql);
  int QueryInt(const QString& ASql);
  QList<int> OrdinaryNoteIDs();
  bool TableExistsIn(const QString& ADBName, const QString& ATableName);
  void WriteHeadTags(const qlx::THeadTagList& AList);
  void AppendTaggedItems(const QStringList& ATags, std::vector<TItemRecord>& AResult);
  using TChildMap = QHash<int, QList<int>>;
  TChildMap ChildMap(int ANoteID, int ARootID);
  // Copies or moves the row of one item (with its attachments) under
  // AParentID; returns its ID in the destination table.
  int CopyItemRow(bool IsMove, int ASrcNoteID, int ADestNoteID, int ASrcItemID, int AParentID, bool AHasAttach);
  // A copy of an attachment row for another item; the data is copied piece
  // by piece.
  void CopyAttachRow(int AAttachID, int ADestNoteID, int ADestItemID);
  void DeleteBookmarksOfItems(int ANoteID, const QList<int>& AItemIDs);
  void RecodeItem(int ANoteID, int AItemID, const QByteArray& AOldPass, const QByteArray& ANewPass);

  QByteArray FItemPassword;
};
