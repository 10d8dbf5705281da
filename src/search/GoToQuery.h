#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "search/GoToTerms.h"
#include "search/TItemData.h"

class TVelDatabase;
class TVelSession;

// What the "Go to Anything" box asks for.
struct TGoToRequest {
  QString Text;
  TResultType Type = rtAll;
  TGoToMatch Match;
};

// Lists the items, attachments and tabs of one notes file whose titles match
// the box's words, through a read-only connection of its own session, so it
// can run on a worker thread while the program keeps its own connection. The
// connection is opened on the first run and belongs to the thread that runs.
class TGoToQuery {
 public:
  // ANoteIDs: the visible notes in tab order (hidden notes, templates and the
  // recycle bin left out); only they are searched and listed as tabs.
  TGoToQuery(const QString& AFileName, const QString& APassword, const QList<int>& ANoteIDs,
             int ABuiltInIconCount);
  ~TGoToQuery();
  TGoToQuery(const TGoToQuery&) = delete;
  TGoToQuery& operator=(const TGoToQuery&) = delete;

  // Entries in the order items (note by note), attachments, tabs. No words:
  // nothing. AStopped is asked between rows; when it answers true the run ends
  // with what it has. Engine failures are raised as EDatabaseError.
  std::vector<TItemData> Run(const TGoToRequest& ARequest, const std::function<bool()>& AStopped = {});

 private:
  void Open();
  void ForEachRow(const QString& ASql, const std::function<bool()>& AStopped,
                  const std::function<void(class TVelQuery&)>& ARow);

  QString FFileName;
  QString FPassword;
  QList<int> FNoteIDs;
  int FBuiltInIconCount;
  std::unique_ptr<TVelSession> FSession;
  std::unique_ptr<TVelDatabase> FDatabase;
  bool FHasAttach = false;
  QList<int> FNotesWithTable;
};

// The icon of an attachment entry and of a tab entry.
inline constexpr int kGoToAttachmentIcon = 32;
inline constexpr int kGoToTabIcon = 0;
