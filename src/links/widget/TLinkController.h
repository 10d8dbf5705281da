#pragma once

#include <QObject>
#include <QUuid>
#include <functional>

class QMenu;
class QMimeData;
class QPoint;
class QTextCursor;
class TPageEditor;

// The link behaviour of a page editor: a Ctrl+click on a link (or a double
// click, when that setting is on) follows it, hovering shows its tooltip or
// target (an item link shows the item's title), typing next to a link does
// not extend it, the context menu opens, copies and removes the link under
// the caret, a pasted item link becomes a link, and files dropped on the page
// are handed on to become links.
class TLinkController : public QObject {
  Q_OBJECT

 public:
  explicit TLinkController(TPageEditor* AEditor);

  std::function<QString(const QUuid&)> CaptionOf;  // titles for link hints
  std::function<bool()> DblClickFollows;  // whether a double click follows a link

  // The link at the caret (the selection widened to whole links).
  QString TargetAtCaret() const;
  void OpenAtCaret();
  void CopyAtCaret();
  void RemoveAtCaret();
  // The menu for a right click at APos (viewport coordinates).
  QMenu* ContextMenu(const QPoint& APos);

 signals:
  void LinkActivated(const QString& ATarget);
  void FilesDropped(const QStringList& APaths);

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  bool ViewportEvent(QEvent* AEvent);
  QString HintAt(const QPoint& APos) const;
  // Runs AWork on the caret's selection widened to whole links, then puts
  // the previous selection back.
  void WithWidenedSelection(const std::function<void(QTextCursor&)>& AWork);
  static bool InsertItemLink(const QMimeData& ASource, QTextCursor& ACursor);

  TPageEditor* FEditor;
};
