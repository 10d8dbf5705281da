/*
 * Builds a window around one read-only page editor and gives that editor a context menu that also
 * acts on the window. Copy and select-all go straight to the editor, transparency and stay-on-top
 * change this window, and refresh and go-to only emit signals with the stored IDs. ShowPage fills
 * the editor at construction and can be called again to replace its content.
 */
#include "editor/widget/TViewerWindow.h"

#include <QAction>
#include <QMenu>
#include <QVBoxLayout>

#include "config/LanguageFile.h"
#include "editor/widget/TPageEditor.h"

namespace {

constexpr QStringView kLanguageSection = u"TViewerWindow";

}  // namespace

TViewerWindow::TViewerWindow(int noteID, int itemID, const QString& title, QByteArrayView page,
                             QColor background)
    : QWidget(nullptr),
      FNoteID(noteID),
      FItemID(itemID),
      FViewer(new TPageEditor(this)),
      FMenu(new QMenu(this)) {
  setAttribute(Qt::WA_DeleteOnClose);
  resize(kInitialSize);
  const qlx::TLangSection texts(qlx::ProgramLanguage(), kLanguageSection.toString());
  // The limit applies to the title alone: one of 150 characters is cut to its first 101, and the
  // caption and dash are added to that.
  setWindowTitle(texts.Caption(QStringLiteral("Viewer")) + QStringLiteral(" - ") +
                 title.left(kMaxTitle));

  FViewer->setReadOnly(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FViewer);
  BuildContextMenu();
  ShowPage(page, background);
}

void TViewerWindow::ShowPage(QByteArrayView page, QColor background) {
  FViewer->SetPageBackground(background);
  FViewer->LoadPage(page);
}

// `name` is both the language file key and the object name, so renaming an action also changes
// which text is looked up for it.
QAction* TViewerWindow::AddAction(const char* name, const QString& englishText) {
  const qlx::TLangSection texts(qlx::ProgramLanguage(), kLanguageSection.toString());
  const QString key = QString::fromLatin1(name);
  QAction* action = FMenu->addAction(texts.Text(key, englishText));
  action->setObjectName(key);
  return action;
}

void TViewerWindow::BuildContextMenu() {
  QAction* copy = AddAction("miCopy", QStringLiteral("&Copy"));
  connect(copy, &QAction::triggered, FViewer, &TPageEditor::copy);
  connect(AddAction("miSelectAll", QStringLiteral("Select &All")), &QAction::triggered, FViewer,
          &TPageEditor::selectAll);
  FMenu->addSeparator();
  connect(AddAction("miRefresh", QStringLiteral("&Refresh")), &QAction::triggered, this,
          [this] { emit RefreshRequested(FNoteID, FItemID); });
  connect(AddAction("miGoTo", QStringLiteral("&Go To")), &QAction::triggered, this,
          [this] { emit GoToRequested(FNoteID, FItemID); });
  FMenu->addSeparator();
  QAction* transparent = AddAction("miTransparent", QStringLiteral("&Transparent"));
  transparent->setCheckable(true);
  connect(transparent, &QAction::toggled, this,
          [this](bool on) { setWindowOpacity(on ? kTransparentOpacity : 1.0); });
  QAction* onTop = AddAction("miStayOnTop", QStringLiteral("&Stay On Top"));
  onTop->setCheckable(true);
  connect(onTop, &QAction::toggled, this, &TViewerWindow::SetStayOnTop);

  // With this policy the editor emits customContextMenuRequested instead of opening its own menu.
  FViewer->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(FViewer, &QWidget::customContextMenuRequested, this, [this, copy](const QPoint& pos) {
    // Worked out at each opening, since the selection may have changed since the last one.
    copy->setEnabled(FViewer->HasSelection());
    // A scroll area reports this position in viewport coordinates, so the viewport has to do the
    // mapping.
    FMenu->popup(FViewer->viewport()->mapToGlobal(pos));
  });
}

void TViewerWindow::SetStayOnTop(bool on) {
  // Changing the window flags hides a shown window; show it again.
  const bool shown = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, on);
  if (shown) show();
}
