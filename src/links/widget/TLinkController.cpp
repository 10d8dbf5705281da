/*
 * Turns raw Qt events on a page editor into link actions, by filtering both the editor and its
 * viewport. Key presses come from the editor and adjust the typing format; mouse, menu, tooltip
 * and drop events come from the viewport and go to ViewportEvent. Opening a link and accepting
 * dropped files end in signals, so the receiver decides what following or inserting means. The
 * menu commands work from the editor's caret rather than from a mouse position, so the caret has
 * to be moved before the menu is built.
 */
#include "links/widget/TLinkController.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QToolTip>

#include "clipboard/ClipBrdCodec.h"
#include "clipboard/widget/SystemClipboard.h"
#include "editor/widget/TPageEditor.h"
#include "links/LinkEditing.h"
#include "links/LinkTexts.h"

TLinkController::TLinkController(TPageEditor* AEditor) : QObject(AEditor), FEditor(AEditor) {
  FEditor->installEventFilter(this);
  FEditor->viewport()->installEventFilter(this);
  // Without tracking, move events arrive only while a button is held, and the pointer could not
  // change over a link on a plain hover.
  FEditor->viewport()->setMouseTracking(true);
  FEditor->setContextMenuPolicy(Qt::DefaultContextMenu);
  FEditor->AddMimeReader(&TLinkController::InsertItemLink);
}

// The item-link payload ("Copy Item Link") pasted as a link with its text.
bool TLinkController::InsertItemLink(const QMimeData& ASource, QTextCursor& ACursor) {
  // False means the format is absent. A payload that cannot be decoded, or has an empty link,
  // beeps and still returns true, with the cursor untouched.
  const QString type = QString::fromLatin1(SystemClipboard::kLinkMimeType);
  if (!ASource.hasFormat(type)) return false;
  TQLXClipBrdLink link;
  if (!qlx::DecodeClipBrdLink(ASource.data(type), link) || link.Link.isEmpty()) {
    QApplication::beep();
    return true;
  }
  // A link without text shows its own target as the text.
  qlx::InsertLink(ACursor, link.Text.isEmpty() ? link.Link : link.Text, link.Link);
  return true;
}

QString TLinkController::TargetAtCaret() const {
  // textCursor() returns a copy, so widening it leaves the visible selection alone.
  QTextCursor cursor = FEditor->textCursor();
  qlx::WidenToLinks(cursor);
  return qlx::LinkTargetAt(cursor);
}

void TLinkController::OpenAtCaret() {
  if (const QString target = TargetAtCaret(); !target.isEmpty()) emit LinkActivated(target);
}

void TLinkController::CopyAtCaret() {
  if (const QString target = TargetAtCaret(); !target.isEmpty()) QApplication::clipboard()->setText(target);
}

void TLinkController::RemoveAtCaret() {
  if (FEditor->isReadOnly()) return;
  // The widened range makes the command remove whole links even when the caret merely stands
  // inside one.
  WithWidenedSelection([](QTextCursor& ACursor) { qlx::RemoveLinks(ACursor); });
}

void TLinkController::WithWidenedSelection(const std::function<void(QTextCursor&)>& AWork) {
  // A QTextCursor follows edits of its document, so this copy is still valid after AWork has
  // changed the text.
  const QTextCursor previous = FEditor->textCursor();
  QTextCursor cursor = previous;
  qlx::WidenToLinks(cursor);
  AWork(cursor);
  FEditor->setTextCursor(previous);
}

QMenu* TLinkController::ContextMenu(const QPoint& APos) {
  QMenu* menu = FEditor->createStandardContextMenu(FEditor->viewport()->mapToGlobal(APos));
  // Read from the caret, not from APos: a caller that wants the link under the mouse moves the
  // caret there first, as ViewportEvent does. The caller also takes care of deleting the menu.
  const bool onLink = !TargetAtCaret().isEmpty();
  menu->addSeparator();
  QAction* open = menu->addAction(tr("Open HyperLink"), this, &TLinkController::OpenAtCaret);
  QAction* copy = menu->addAction(tr("Copy HyperLink"), this, &TLinkController::CopyAtCaret);
  QAction* remove = menu->addAction(tr("Remove HyperLink"), this, &TLinkController::RemoveAtCaret);
  open->setEnabled(onLink);
  copy->setEnabled(onLink);
  remove->setEnabled(onLink && !FEditor->isReadOnly());
  return menu;
}

QString TLinkController::HintAt(const QPoint& APos) const {
  const QTextCursor cursor = FEditor->cursorForPosition(APos);
  const QString target = FEditor->anchorAt(APos);
  if (target.isEmpty()) return {};
  // charFormat() describes the character before a cursor. For position 5 the probe moves to 6, so
  // that it reads the character that follows position 5 and not the one before it.
  QTextCursor probe = cursor;
  // The tooltip of the link itself when it has one.
  if (!probe.atBlockEnd()) probe.movePosition(QTextCursor::NextCharacter);
  const QString own = probe.charFormat().toolTip();
  if (!own.isEmpty()) return own;
  // Without a CaptionOf callback the raw target is the hint.
  return CaptionOf ? qlx::LinkHint(target, CaptionOf) : target;
}

bool TLinkController::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AWatched == FEditor->viewport()) return ViewportEvent(AEvent);
  if (AWatched != FEditor) return false;
  if (AEvent->type() == QEvent::KeyPress) {
    // Text typed at the edge of a link is not part of it.
    const auto* key = static_cast<QKeyEvent*>(AEvent);
    // Arrow keys have no text and Ctrl+C gives a control character, so neither passes this test,
    // while "a" does. With a selection the format is left as it is. The key press itself goes on
    // to the editor, which types with the format set here.
    if (!key->text().isEmpty() && key->text().front().isPrint() && !FEditor->textCursor().hasSelection())
      FEditor->setCurrentCharFormat(qlx::TypingFormat(FEditor->textCursor()));
  }
  return false;
}

// True consumes the event; false lets the editor handle it as usual.
bool TLinkController::ViewportEvent(QEvent* AEvent) {
  switch (AEvent->type()) {
    case QEvent::ContextMenu: {
      // The editor's own menu with the link commands below it.
      const auto* context = static_cast<QContextMenuEvent*>(AEvent);
      // A right click moves the caret to the clicked place so that the link commands apply there.
      // An existing selection stays, and a menu opened by keyboard uses the caret where it is.
      if (context->reason() == QContextMenuEvent::Mouse && !FEditor->textCursor().hasSelection())
        FEditor->setTextCursor(FEditor->cursorForPosition(context->pos()));
      QMenu* menu = ContextMenu(context->pos());
      // popup() returns at once, so the menu has to delete itself when it closes.
      menu->setAttribute(Qt::WA_DeleteOnClose);
      menu->popup(context->globalPos());
      return true;
    }
    case QEvent::MouseButtonRelease: {
      const auto* mouse = static_cast<QMouseEvent*>(AEvent);
      const QString target = FEditor->anchorAt(mouse->position().toPoint());
      if (mouse->button() == Qt::LeftButton && (mouse->modifiers() & Qt::ControlModifier) && !target.isEmpty()) {
        emit LinkActivated(target);
        return true;
      }
      return false;
    }
    case QEvent::MouseButtonDblClick: {
      const auto* mouse = static_cast<QMouseEvent*>(AEvent);
      const QString target = FEditor->anchorAt(mouse->position().toPoint());
      // The callback is asked at each double click, so a changed setting counts immediately. When
      // it is unset or says no, the editor gets its normal double click.
      if (!DblClickFollows || !DblClickFollows() || mouse->button() != Qt::LeftButton || target.isEmpty()) return false;
      // Followed once the double click is over, as a page change may follow.
      QTimer::singleShot(0, this, [this, target] { emit LinkActivated(target); });
      return true;
    }
    case QEvent::MouseMove: {
      const auto* mouse = static_cast<QMouseEvent*>(AEvent);
      const bool overLink = (mouse->modifiers() & Qt::ControlModifier) &&
                            !FEditor->anchorAt(mouse->position().toPoint()).isEmpty();
      FEditor->viewport()->setCursor(overLink ? Qt::PointingHandCursor : Qt::IBeamCursor);
      // Passed on, as the editor needs the move to extend a selection.
      return false;
    }
    case QEvent::ToolTip: {
      const auto* help = static_cast<QHelpEvent*>(AEvent);
      const QString hint = HintAt(help->pos());
      if (hint.isEmpty()) return false;
      QToolTip::showText(help->globalPos(), hint, FEditor->viewport());
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(AEvent);
      QStringList paths;
      if (drop->mimeData()->hasUrls())
        for (const QUrl& url : drop->mimeData()->urls())
          if (url.isLocalFile()) paths << url.toLocalFile();
      // Drops without local files, such as dragged text, are left to the editor.
      if (paths.isEmpty() || FEditor->isReadOnly()) return false;
      // FilesDropped carries no position, so the caret marks the place of the drop.
      FEditor->setTextCursor(FEditor->cursorForPosition(drop->position().toPoint()));
      drop->acceptProposedAction();
      // Handled after the drop is over, as the source waits for it.
      QTimer::singleShot(0, this, [this, paths] { emit FilesDropped(paths); });
      return true;
    }
    default:
      return false;
  }
}
