#pragma once

#include <QTreeView>
#include <functional>

// The attachment list: whole rows, several selected at once. Dragging the
// selection out offers the attachments as files; files dropped on the list
// (from elsewhere) are handed on to be added. A drop of the list's own rows
// onto itself is refused.
class TAttachListView : public QTreeView {
  Q_OBJECT

 public:
  // The files to offer for the selected attachments, written out first when
  // they are embedded; empty to start no drag.
  using TDragFiles = std::function<QStringList()>;

  explicit TAttachListView(QWidget* AParent = nullptr);

  void SetDragFiles(TDragFiles AProvider) { FDragFiles = std::move(AProvider); }
  // Whether dropped files are taken (a focused item in a writable file).
  void SetAcceptFiles(bool AAccept) { FAcceptFiles = AAccept; }
  // The action a drop with these modifiers makes: a link with Shift+Ctrl,
  // else a copy.
  static Qt::DropAction DropActionFor(Qt::KeyboardModifiers AModifiers);

 signals:
  // Local paths dropped onto the list; ALink: add them as links.
  void FilesDropped(const QStringList& APaths, bool ALink);

 protected:
  void startDrag(Qt::DropActions ASupported) override;
  void dragEnterEvent(QDragEnterEvent* AEvent) override;
  void dragMoveEvent(QDragMoveEvent* AEvent) override;
  void dropEvent(QDropEvent* AEvent) override;

 private:
  bool Takes(const QDropEvent* AEvent) const;

  TDragFiles FDragFiles;
  bool FAcceptFiles = false;
};
