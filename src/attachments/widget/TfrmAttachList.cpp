/*
 * Searches the attachments and lets the user pick one. A change to a filter runs Reload, which
 * queries FAttachments, keeps the result in FEntries and gives the model its items. The model may
 * then be sorted, so its rows and FEntries are matched by AID and not by position. A pick sets
 * FChosen and ends in done, which stores the window's bounds; the caller reads the entry through
 * Chosen. The name column's delegate asks the dialog which parts to mark.
 */
#include "attachments/widget/TfrmAttachList.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

#include "attachments/widget/TAttachListModel.h"
#include "config/IniFile.h"
#include "config/LanguageFile.h"

namespace {

constexpr QStringView kSection = u"AttachList";

// Draws a name with the parts the search matched on a highlight background.
class THighlightDelegate : public QStyledItemDelegate {
 public:
  // The dialog is held by reference and asked at each paint, so the marks follow the search box
  // without a copy of its state. The delegate belongs to the list, a child of the dialog.
  THighlightDelegate(const TfrmAttachList& ADialog, QObject* AParent)
      : QStyledItemDelegate(AParent), FDialog(ADialog) {}

  // Has the style draw the cell without its text, then fills a band behind each match and writes
  // the text over it in pieces. Names without a match take the ordinary path.
  void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override {
    QStyleOptionViewItem option(AOption);
    initStyleOption(&option, AIndex);
    const QString text = option.text;
    const QList<QPair<int, int>> ranges = FDialog.HighlightRanges(text);
    if (ranges.isEmpty()) {
      QStyledItemDelegate::paint(APainter, AOption, AIndex);
      return;
    }
    // The style still draws the background, selection and icon; with the text left in, it would be
    // drawn twice.
    option.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &option, APainter, widget);
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &option, widget).adjusted(2, 0, -2, 0);
    const QFontMetrics metrics(option.font);
    const bool selected = option.state & QStyle::State_Selected;
    APainter->save();
    APainter->setClipRect(textRect);
    // Centers the line: with a height of 20, ascent 12 and descent 4 the baseline lies at (20 + 12
    // - 4) / 2 = 14 below the top, so the glyphs span 2 to 18.
    const int baseline = textRect.top() + (textRect.height() + metrics.ascent() - metrics.descent()) / 2;
    // All bands come before the text, so that no band covers a letter reaching over from the part
    // beside it.
    for (const auto& [start, length] : ranges) {
      const int x = textRect.left() + metrics.horizontalAdvance(text.left(start));
      const int width = metrics.horizontalAdvance(text.mid(start, length));
      APainter->fillRect(QRect(x, textRect.top() + 1, width, textRect.height() - 2), QColor(255, 230, 120));
    }
    int x = textRect.left();
    int next = 0;
    // Each call moves x on by the width it drew, so the parts must come from left to right without
    // gaps.
    auto drawPart = [&](int from, int length, bool highlighted) {
      const QString part = text.mid(from, length);
      // Black on the band even in a selected row, whose own text color may be too light for it.
      APainter->setPen(highlighted ? QColor(Qt::black)
                                   : option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
      APainter->drawText(x, baseline, part);
      x += metrics.horizontalAdvance(part);
    };
    // Needs ranges in ascending order without overlap, as HighlightRanges gives them. For
    // "report.txt" with the range (2, 4) it draws "re" plain and "port" marked, sets next to 6,
    // and the line after the loop adds ".txt".
    for (const auto& [start, length] : ranges) {
      if (start > next) drawPart(next, start - next, false);
      drawPart(start, length, true);
      next = start + length;
    }
    if (next < text.size()) drawPart(next, int(text.size()) - next, false);
    APainter->restore();
  }

 private:
  const TfrmAttachList& FDialog;
};

}  // namespace

TfrmAttachList::TfrmAttachList(TAttachments& AAttachments, std::vector<TNoteChoice> ANotes, qlx::IniFile& ASettings,
                               bool AShowIcons, QWidget* AParent)
    : QDialog(AParent),
      FAttachments(AAttachments),
      FSettings(ASettings),
      FNoteBox(new QComboBox(this)),
      FSearch(new QLineEdit(this)),
      FMatch(new QComboBox(this)),
      FCase(new QCheckBox(tr("Match &case"), this)),
      FList(new QTreeView(this)),
      FModel(new TAttachListModel({}, this)),
      FHint(new QLabel(this)),
      FCount(new QLabel(this)) {
  setObjectName(QStringLiteral("TfrmAttachList"));
  setWindowTitle(QStringLiteral("Attachments List"));
  auto* layout = new QVBoxLayout(this);
  auto* filters = new QHBoxLayout;
  // Reload passes the entry's data on as the note ID; 0 is the entry for all notes.
  FNoteBox->addItem(qlx::LangText(u"strAll", QStringLiteral("<All>")), 0);
  for (const TNoteChoice& note : ANotes) FNoteBox->addItem(note.Icon, note.Caption, note.NoteID);
  FSearch->setPlaceholderText(tr("Search names"));
  FSearch->setClearButtonEnabled(true);
  FMatch->addItem(QStringLiteral("Match anywhere"));
  FMatch->addItem(QStringLiteral("Match only from the start"));
  filters->addWidget(FNoteBox);
  filters->addWidget(FSearch, 1);
  filters->addWidget(FMatch);
  filters->addWidget(FCase);
  layout->addLayout(filters);

  FModel->SetListCells(true);
  FModel->SetShowIcons(AShowIcons);
  FList->setModel(FModel);
  FList->setRootIsDecorated(false);
  FList->setUniformRowHeights(true);
  FList->setAllColumnsShowFocus(true);
  FList->setSelectionBehavior(QAbstractItemView::SelectRows);
  FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The view does not take ownership of a delegate, so FList is also made its parent.
  FList->setItemDelegateForColumn(TAttachListModel::colName, new THighlightDelegate(*this, FList));
  FList->header()->setSectionsClickable(true);
  FList->header()->setSortIndicatorShown(true);
  const int widths[TAttachListModel::kColumnCount] = {220, 120, 70, 70, 125, 125, 200};
  for (int column = 0; column < TAttachListModel::kColumnCount; ++column)
    FList->header()->resizeSection(column, widths[column]);
  // Enabling sorting sorts at once by the header's current section. The model is still empty here,
  // and -1 then removes the arrow, so the first result is not shown as sorted.
  FList->setSortingEnabled(true);
  FList->header()->setSortIndicator(-1, Qt::AscendingOrder);
  layout->addWidget(FList, 1);

  auto* status = new QStatusBar(this);
  status->setSizeGripEnabled(false);
  FHint->setText(QStringLiteral("Click on the column heading to sort"));
  status->addWidget(FHint, 1);
  status->addPermanentWidget(FCount);
  layout->addWidget(status);

  // Connected after the boxes are filled: adding the first item to a combo box changes its index
  // and would run Reload while the dialog is half built. The call at the end loads the list once.
  connect(FNoteBox, &QComboBox::currentIndexChanged, this, &TfrmAttachList::Reload);
  connect(FSearch, &QLineEdit::textChanged, this, &TfrmAttachList::Reload);
  connect(FMatch, &QComboBox::currentIndexChanged, this, &TfrmAttachList::Reload);
  connect(FCase, &QCheckBox::toggled, this, &TfrmAttachList::Reload);
  // Enter and a double-click on a row both activate it.
  connect(FList, &QAbstractItemView::activated, this, &TfrmAttachList::PickFocused);
  // Enter in the search box picks too; it is no reason to close otherwise.
  connect(FSearch, &QLineEdit::returnPressed, this, &TfrmAttachList::PickFocused);

  resize(FSettings.ReadInteger(kSection, u"Width", 900), FSettings.ReadInteger(kSection, u"Height", 420));
  const int left = FSettings.ReadInteger(kSection, u"Left", -1);
  const int top = FSettings.ReadInteger(kSection, u"Top", -1);
  // -1 stands for no saved position; the window is then placed by default.
  if (left >= 0 && top >= 0) move(left, top);
  Reload();
}

TfrmAttachList::~TfrmAttachList() = default;

// Runs at each keystroke and filter change and replaces FEntries as a whole, so a pointer from
// Chosen does not outlive it.
void TfrmAttachList::Reload() {
  const QStringList words = FSearch->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  FEntries = FAttachments.List(FNoteBox->currentData().toInt(), words, FMatch->currentIndex() == 1,
                               FCase->isChecked());
  std::vector<TAttachItem> items;
  items.reserve(FEntries.size());
  qint64 total = 0;
  for (const TAttachments::TListEntry& entry : FEntries) {
    items.push_back(entry.Item);
    // Links are counted as entries but add no size: two embedded items of 700000 and 500000 packed
    // bytes and one link give a count of 3 and a total of 1200000 bytes.
    if (!entry.Item.IsLink()) total += entry.Item.PackSize;
  }
  FModel->SetItems(std::move(items));
  FCount->setText(QStringLiteral("Count: %1, Size: %2").arg(FEntries.size()).arg(AttachCells::TotalSizeText(total)));
  // With the first row current, Enter in the search box picks the top result without a visit to
  // the list.
  if (FModel->rowCount() > 0) FList->setCurrentIndex(FModel->index(0, 0));
}

QString TfrmAttachList::CountText() const { return FCount->text(); }

QList<QPair<int, int>> TfrmAttachList::HighlightRanges(const QString& AName) const {
  const QStringList words = FSearch->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (words.isEmpty()) return {};
  // Only the first word is marked, though the query uses them all. It is never empty, because
  // empty parts are skipped, so the search loop below moves forward each time.
  const QString& word = words.first();
  const Qt::CaseSensitivity cs = FCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
  QList<QPair<int, int>> ranges;
  if (FMatch->currentIndex() == 1) {
    if (AName.startsWith(word, cs)) ranges.append({0, int(word.size())});
    return ranges;
  }
  // Continues behind each match, so ranges cannot overlap: "aa" in "aaaa" gives (0, 2) and (2, 2),
  // not a match at 1.
  for (qsizetype at = AName.indexOf(word, 0, cs); at >= 0; at = AName.indexOf(word, at + word.size(), cs))
    ranges.append({int(at), int(word.size())});
  return ranges;
}

void TfrmAttachList::PickFocused() {
  const QModelIndex current = FList->currentIndex();
  if (!current.isValid()) return;
  // The row is a position in the sorted model, so the entry is looked up by its ID.
  const int aid = FModel->Item(current.row()).AID;
  for (size_t i = 0; i < FEntries.size(); ++i)
    if (FEntries[i].Item.AID == aid) FChosen = int(i);
  if (FChosen >= 0) accept();
}

const TAttachments::TListEntry* TfrmAttachList::Chosen() const {
  return FChosen >= 0 && FChosen < int(FEntries.size()) ? &FEntries[FChosen] : nullptr;
}

void TfrmAttachList::done(int AResult) {
  // PickFocused sets FChosen and calls accept, which comes back here and then passes this test.
  // With no current row it does nothing, and the dialog stays open.
  if (AResult == Accepted && FChosen < 0) {  // Enter on the list itself
    PickFocused();
    return;
  }
  // Reached on cancel as well, so the size and position are kept however the dialog ends.
  const QRect bounds = geometry();
  FSettings.WriteInteger(kSection, u"Left", bounds.left());
  FSettings.WriteInteger(kSection, u"Top", bounds.top());
  FSettings.WriteInteger(kSection, u"Height", bounds.height());
  FSettings.WriteInteger(kSection, u"Width", bounds.width());
  QDialog::done(AResult);
}
