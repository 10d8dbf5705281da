/*
 * Shows a start page with command buttons and a list of recent files. Every time the panel is
 * shown, Refresh() rebuilds the list from the settings, so it need not be kept current while
 * hidden. A click and the Enter key both lead to Choose(), which emits FileChosen and leaves the
 * opening to the receiver. After a command or a choice the list is rebuilt if the panel is still
 * visible.
 */
#include "app/window/TStartPanel.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>

#include "app/WindowTexts.h"
#include "app/window/StatusImages.h"
#include "config/TMRUList.h"

namespace {

// Holds the full path of an entry; its display text is just the file name.
constexpr int kPathRole = Qt::UserRole;
constexpr int kColumnWidth = 620;

// A recent file on two lines: its name, and below it the folder in the
// dimmer text colour. A file that no longer exists is drawn greyed out.
class TRecentFileDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QSize sizeHint(const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override {
    const QSize base = QStyledItemDelegate::sizeHint(AOption, AIndex);
    // Room for two lines and 10 pixels of air: a font height of 16 without leading gives 42. The
    // base height still wins when it is larger.
    const int lines = AOption.fontMetrics.height() * 2 + AOption.fontMetrics.leading() + 10;
    return {base.width(), std::max(base.height(), lines)};
  }

  void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override {
    QStyleOptionViewItem option = AOption;
    initStyleOption(&option, AIndex);
    const QString path = AIndex.data(kPathRole).toString();
    // The disk is asked on each paint, so a file that has been deleted turns grey at the next
    // repaint.
    const QFileInfo info(path);
    const bool exists = info.exists();
    // The style draws the row's background over the whole row; the icon and
    // the two lines are drawn here, so that the icon lies on that background.
    const QIcon icon = option.icon;
    // Without its text and icon the style draws just the background and the selection; otherwise
    // both would appear twice. Clearing HasDecoration also stops the style from reserving room for
    // an icon when the text area is computed below.
    option.text.clear();
    option.icon = QIcon();
    option.features &= ~QStyleOptionViewItem::HasDecoration;
    const QWidget* view = option.widget;
    QStyle* style = view ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &option, APainter, view);
    const QSize iconSize = option.decorationSize;
    const QRect iconRect(option.rect.left() + 6, option.rect.center().y() - iconSize.height() / 2, iconSize.width(),
                         iconSize.height());
    icon.paint(APainter, iconRect, Qt::AlignCenter, exists ? QIcon::Normal : QIcon::Disabled);
    // Moves the left edge past the icon before the style is asked for the text area. In a row that
    // starts at 0, a 24 pixel icon covers 6 to 29 and the area begins at 35.
    option.rect.setLeft(iconRect.right() + 6);

    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = exists ? QPalette::Normal : QPalette::Disabled;
    const QColor nameColor = option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    QColor folderColor = nameColor;
    // On a selected row the folder keeps the colour of the name, as the dim colour is meant for
    // the normal background.
    if (!selected) folderColor = option.palette.color(QPalette::Disabled, QPalette::Text);

    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &option, view).adjusted(4, 0, -4, 0);
    const int lineHeight = option.fontMetrics.height();
    // Centres the pair of lines: with an area of 42 pixels and lines of 16, the first starts 5
    // pixels down.
    const int top = text.top() + (text.height() - 2 * lineHeight) / 2;
    // The view uses the same painter for the other rows, so font and pen must be put back
    // afterwards.
    APainter->save();
    QFont nameFont = option.font;
    nameFont.setBold(exists);
    APainter->setFont(nameFont);
    APainter->setPen(nameColor);
    const QRect nameLine(text.left(), top, text.width(), lineHeight);
    // The name is measured with the bold font it is drawn in; the regular font is usually narrower
    // and would cut it too late.
    APainter->drawText(nameLine, Qt::AlignLeft | Qt::AlignVCenter,
                       QFontMetrics(nameFont).elidedText(info.fileName(), Qt::ElideRight, text.width()));
    APainter->setFont(option.font);
    APainter->setPen(folderColor);
    const QRect folderLine(text.left(), top + lineHeight, text.width(), lineHeight);
    // Cutting in the middle keeps both the start of the path and the last folder readable.
    APainter->drawText(folderLine, Qt::AlignLeft | Qt::AlignVCenter,
                       option.fontMetrics.elidedText(QDir::toNativeSeparators(info.absolutePath()), Qt::ElideMiddle,
                                                     text.width()));
    APainter->restore();
  }
};

// Scales the label's own font, so headings follow the font size of the application.
QLabel* Heading(const QString& AText, qreal AScale, QWidget* AParent) {
  auto* label = new QLabel(AText, AParent);
  QFont font = label->font();
  font.setPointSizeF(font.pointSizeF() * AScale);
  font.setBold(true);
  label->setFont(font);
  return label;
}

}  // namespace

TStartPanel::TStartPanel(qlx::IniFile& AIni, QAction* ANew, QAction* AOpen, QAction* AManage, QWidget* AParent)
    : QWidget(AParent), FIni(AIni), FRecent(new QListWidget(this)), FNoRecent(new QLabel(this)) {
  setObjectName(QStringLiteral("StartPanel"));
  setBackgroundRole(QPalette::Window);
  setAutoFillBackground(true);

  // One column in the middle of the area, as wide as a comfortable line.
  auto* column = new QWidget(this);
  column->setMaximumWidth(kColumnWidth);
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);

  auto* titleRow = new QHBoxLayout;
  auto* logo = new QLabel(column);
  // One and a half times the style's large icon: 32 pixels become 48.
  const int logoSize = style()->pixelMetric(QStyle::PM_LargeIconSize) * 3 / 2;
  logo->setPixmap(qlx::ApplicationIcon().pixmap(logoSize, logoSize));
  titleRow->addWidget(logo);
  titleRow->addWidget(Heading(qlx::kProgramName, 1.8, column), 1);
  layout->addLayout(titleRow);
  auto* intro = new QLabel(tr("No notes file is open. Create a new notes file, open one, or pick a recent file."), column);
  intro->setWordWrap(true);
  layout->addWidget(intro);
  layout->addSpacing(8);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(CommandButton(tr("New notes file..."), ANew));
  buttons->addWidget(CommandButton(tr("Open..."), AOpen));
  buttons->addStretch(1);
  layout->addLayout(buttons);
  layout->addSpacing(16);

  layout->addWidget(Heading(tr("Recent files"), 1.0, column));
  FRecent->setObjectName(QStringLiteral("RecentFiles"));
  FRecent->setItemDelegate(new TRecentFileDelegate(FRecent));
  FRecent->setIconSize(QSize(24, 24));
  // Lets the view measure one row and use that size for the rest, which holds as long as the
  // delegate gives all rows the same height.
  FRecent->setUniformItemSizes(true);
  FRecent->setMouseTracking(true);
  FRecent->viewport()->setCursor(Qt::PointingHandCursor);
  // The list would otherwise handle Enter itself; see eventFilter().
  FRecent->installEventFilter(this);
  // As tall as its entries, scrolling only when the area is too short for them.
  FRecent->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  FRecent->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
  layout->addWidget(FRecent);
  FNoRecent->setText(tr("Files you close appear here."));
  FNoRecent->setEnabled(false);
  layout->addWidget(FNoRecent);
  auto* manageRow = new QHBoxLayout;
  manageRow->addStretch(1);
  auto* manage = new QPushButton(tr("Manage Recents List..."), column);
  manage->setFlat(true);
  connect(manage, &QPushButton::clicked, this, [this, AManage] {
    // trigger() returns after the directly connected handlers have run, so the refresh sees their
    // changes. If the command hid the panel, the next showEvent() reads the list instead.
    AManage->trigger();
    if (isVisible()) Refresh();
  });
  manageRow->addWidget(manage);
  layout->addLayout(manageRow);
  layout->addStretch(1);
  connect(FRecent, &QListWidget::clicked, this, &TStartPanel::Choose);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(24, 24, 24, 24);
  outer->addStretch(1);
  outer->addWidget(column, 6, Qt::AlignHCenter);
  outer->addStretch(1);
  // Together with the maximum set above, this keeps the column between 420 and 620 pixels wide.
  column->setMinimumWidth(std::min(kColumnWidth, 420));
  column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// Makes a button that stands in for the action but has its own caption. Icon and tool tip are
// copied once, while the enabled state keeps following the action. The action is not owned here
// and must live as long as the button can be clicked.
QWidget* TStartPanel::CommandButton(const QString& AText, QAction* AAction) {
  auto* button = new QPushButton(AAction->icon(), AText, this);
  button->setObjectName(QStringLiteral("Start") + AAction->objectName());
  button->setToolTip(AAction->toolTip());
  // The signal connected below reports later changes only, so the present state has to be copied
  // first.
  button->setEnabled(AAction->isEnabled());
  connect(AAction, &QAction::enabledChanged, button, &QWidget::setEnabled);
  connect(button, &QPushButton::clicked, this, [this, AAction] {
    AAction->trigger();
    if (isVisible()) Refresh();
  });
  return button;
}

// Lists the pinned files first and then the other recent ones. Pinned folders are left out, and a
// pinned file that is also in the recent list appears once.
void TStartPanel::Refresh() {
  FRecent->clear();
  // Built anew from the settings on each call, so no copy of the lists is held between refreshes.
  const qlx::TMRUList lists(FIni);
  auto add = [this](const QString& path, bool pinned) {
    // Passing FRecent as parent appends the entry and gives the list ownership; clear() deletes it
    // at the next refresh.
    auto* entry = new QListWidgetItem(style()->standardIcon(pinned ? QStyle::SP_DialogApplyButton : QStyle::SP_FileIcon),
                                      QFileInfo(path).fileName(), FRecent);
    entry->setData(kPathRole, path);
    entry->setToolTip(QDir::toNativeSeparators(path));
  };
  for (const qlx::TMRUList::TPin& pin : lists.PinList())
    if (!pin.IsFolder) add(pin.Path, true);
  for (const QString& file : lists.FileList())
    if (!lists.IsPinned(file)) add(file, false);
  // Exactly one of the two is shown: the list, or the note that takes its place when it is empty.
  FRecent->setVisible(FRecent->count() > 0);
  FNoRecent->setVisible(FRecent->count() == 0);
}

void TStartPanel::showEvent(QShowEvent* AEvent) {
  QWidget::showEvent(AEvent);
  Refresh();
}

bool TStartPanel::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AWatched == FRecent && AEvent->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(AEvent)->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && FRecent->currentIndex().isValid()) {
      Choose(FRecent->currentIndex());
      // Consumes the key, so the list does not act on it a second time. Without a current entry
      // the key goes on as usual.
      return true;
    }
  }
  return QWidget::eventFilter(AWatched, AEvent);
}

void TStartPanel::Choose(const QModelIndex& AEntry) {
  // The path is copied out before the signal, because a receiver may cause a Refresh() that
  // deletes the entry behind AEntry. The index must not be used after the emit.
  const QString path = AEntry.data(kPathRole).toString();
  if (path.isEmpty()) return;
  emit FileChosen(path);
  if (isVisible()) Refresh();  // a missing file has left the lists
}
