#pragma once

#include <QByteArrayView>
#include <QColor>
#include <QSize>
#include <QWidget>

class QAction;
class QMenu;
class TPageEditor;

// A separate top-level window showing a read-only copy of one item's page.
// It belongs to no other window (its own task-bar entry) and deletes itself
// when closed. It remembers the item it shows; refreshing the page and
// going to the item are left to whoever listens to its signals.
//
// Context menu: "&Copy", "Select &All", "&Refresh", "&Go To", "&Transparent"
// (half transparent, alpha 128 of 255) and "&Stay On Top". Its texts come
// from the language file section "TViewerWindow" (keys "Caption" and the
// names of the actions).
class TViewerWindow : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMaxTitle = 101;
  static constexpr qreal kTransparentOpacity = 128.0 / 255.0;
  static constexpr QSize kInitialSize{640, 480};

  TViewerWindow(int noteID, int itemID, const QString& title, QByteArrayView page,
                QColor background);

  // Shows `page` on `background` (invalid: the palette's base colour).
  void ShowPage(QByteArrayView page, QColor background);

  int NoteID() const { return FNoteID; }
  int ItemID() const { return FItemID; }
  // The read-only editor showing the page (for its default font).
  TPageEditor* Viewer() const { return FViewer; }

 signals:
  void RefreshRequested(int noteID, int itemID);
  void GoToRequested(int noteID, int itemID);

 private:
  QAction* AddAction(const char* name, const QString& englishText);
  void BuildContextMenu();
  void SetStayOnTop(bool on);

  const int FNoteID;
  const int FItemID;
  TPageEditor* FViewer;
  QMenu* FMenu;
};
