// Sorting the siblings of a tree, and the title folding of the sort.
#include <QHash>
#include <algorithm>

#include "tree/TItemTreeModel.h"
#include "tree/TItemTreeOps.h"

namespace {

// Replacements applied one after the other to a title before comparing it
// without regard to case. Each works on the result of the ones before it, so
// "Ά" becomes "Α1" and then "Α21".
struct TFoldRule {
  const char16_t* From;
  const char16_t* To;
};

constexpr TFoldRule kFoldRules[] = {
    {u"á", u"a"},  {u"ä", u"a"},  {u"é", u"e"},  {u"ë", u"e"},  {u"í", u"i"},  {u"ï", u"i"},  {u"ó", u"o"},
    {u"ö", u"o"},  {u"ú", u"u"},  {u"ü", u"u"},  {u"Á", u"A"},  {u"Ä", u"A"},  {u"É", u"E"},  {u"Ë", u"E"},
    {u"Í", u"I"},  {u"Ï", u"I"},  {u"Ó", u"O"},  {u"Ö", u"O"},  {u"Ú", u"U"},  {u"Ü", u"U"},  {u"Ά", u"Α1"},
    {u"Α", u"Α2"}, {u"ά", u"Α3"}, {u"α", u"Α4"}, {u"Β", u"Β1"}, {u"β", u"Β2"}, {u"Γ", u"Γ1"}, {u"γ", u"Γ2"},
    {u"Δ", u"Δ1"}, {u"δ", u"Δ2"}, {u"Έ", u"Ε1"}, {u"Ε", u"Ε2"}, {u"έ", u"Ε3"}, {u"ε", u"Ε4"}, {u"Ζ", u"Ζ1"},
    {u"ζ", u"Ζ2"}, {u"Ή", u"Η1"}, {u"Η", u"Η2"}, {u"ή", u"Η3"}, {u"η", u"Η4"}, {u"Θ", u"Θ1"}, {u"θ", u"Θ2"},
    {u"Ί", u"Ι1"}, {u"Ι", u"Ι2"}, {u"ί", u"Ι3"}, {u"ι", u"Ι4"}, {u"Κ", u"Κ1"}, {u"κ", u"Κ2"}, {u"Λ", u"Λ1"},
    {u"λ", u"Λ2"}, {u"Μ", u"Μ1"}, {u"μ", u"Μ2"}, {u"Ν", u"Ν1"}, {u"ν", u"Ν2"}, {u"Ξ", u"Ξ1"}, {u"ξ", u"Ξ2"},
    {u"Ό", u"Ο1"}, {u"Ο", u"Ο2"}, {u"ό", u"Ο3"}, {u"ο", u"Ο4"}, {u"Π", u"Π1"}, {u"π", u"Π2"}, {u"Ρ", u"Ρ1"},
    {u"ρ", u"Ρ2"}, {u"Σ", u"Σ1"}, {u"σ", u"Σ2"}, {u"ς", u"Σ3"}, {u"Τ", u"Τ1"}, {u"τ", u"Τ2"}, {u"Ύ", u"Υ1"},
    {u"Υ", u"Υ2"}, {u"ύ", u"Υ3"}, {u"υ", u"Υ4"}, {u"Φ", u"Φ1"}, {u"φ", u"Φ2"}, {u"Χ", u"Χ1"}, {u"χ", u"Χ2"},
    {u"Ψ", u"Ψ1"}, {u"ψ", u"Ψ2"}, {u"Ώ", u"Ω1"}, {u"Ω", u"Ω2"}, {u"ώ", u"Ω3"}, {u"ω", u"Ω4"},
};

// Every rule replaces one character, so running the whole chain over a title
// equals replacing each character by the chain's result for it alone. The
// table of those results is worked out once from the rules.
const QHash<QChar, QString>& FoldedCharacters() {
  static const QHash<QChar, QString> table = [] {
    QHash<QChar, QString> result;
    for (const TFoldRule& rule : kFoldRules) {
      const QString from = QString::fromUtf16(rule.From);
      QString folded = from;
      for (const TFoldRule& step : kFoldRules)
        folded.replace(QString::fromUtf16(step.From), QString::fromUtf16(step.To));
      result.insert(from.front(), folded);
    }
    return result;
  }();
  return table;
}

// Compares with only the ASCII letters folded to upper case; every other
// character compares by its code.
int CompareAsciiCaseless(QStringView a, QStringView b) {
  const auto upper = [](QChar c) { return c >= u'a' && c <= u'z' ? char16_t(c.unicode() - 32) : c.unicode(); };
  const qsizetype common = std::min(a.size(), b.size());
  for (qsizetype i = 0; i < common; ++i) {
    const char16_t x = upper(a[i]);
    const char16_t y = upper(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

struct TSortEntry {
  QModelIndex Node;
  QString Title;  // folded when comparing without regard to case
  QDateTime Modified;
};

// Whether `a` goes before `b` in ascending order.
bool Before(const TSortEntry& a, const TSortEntry& b, const TItemTreeOps::TSortOptions& options) {
  if (options.ByDate) return a.Modified > b.Modified;  // the most recently modified first
  if (options.CaseSensitive) return QStringView(a.Title).compare(QStringView(b.Title), Qt::CaseSensitive) < 0;
  return CompareAsciiCaseless(a.Title, b.Title) < 0;
}

void SortSiblings(const TItemTreeModel& tree, QModelIndexList& children, const TItemTreeOps::TSortOptions& options) {
  const bool fold = !options.ByDate && !options.CaseSensitive;
  std::vector<TSortEntry> entries;
  entries.reserve(size_t(children.size()));
  for (const QModelIndex& child : children) {
    const TItemInfo& info = tree.Info(child);
    entries.push_back({child, fold ? TItemTreeOps::FoldTitle(info.Caption) : info.Caption, info.Modified});
  }
  std::stable_sort(entries.begin(), entries.end(), [&](const TSortEntry& a, const TSortEntry& b) {
    return options.Descending ? Before(b, a, options) : Before(a, b, options);
  });
  if (options.Scope == TItemTreeOps::TSortOptions::LevelFoldersFirst)
    std::stable_partition(entries.begin(), entries.end(),
                          [&](const TSortEntry& e) { return tree.hasChildren(e.Node); });
  for (size_t i = 0; i < entries.size(); ++i) children[qsizetype(i)] = entries[i].Node;
}

// The node itself (when it has children) and every descendant with children.
QModelIndexList ParentsBelow(const TItemTreeModel& tree, const QModelIndex& top) {
  QModelIndexList parents;
  if (tree.hasChildren(top)) parents << top;
  for (qsizetype i = 0; i < parents.size(); ++i) {
    const QModelIndex parent = parents[i];
    for (int row = 0; row < tree.rowCount(parent); ++row) {
      const QModelIndex child = tree.index(row, 0, parent);
      if (tree.hasChildren(child)) parents << child;
    }
  }
  return parents;
}

}  // namespace

QString TItemTreeOps::FoldTitle(const QString& title) {
  const bool ascii = std::all_of(title.begin(), title.end(), [](QChar c) { return c.unicode() < 0x80; });
  if (ascii) return title;
  const QHash<QChar, QString>& table = FoldedCharacters();
  QString folded;
  folded.reserve(title.size() * 2);
  for (QChar c : title) {
    const auto it = table.constFind(c);
    if (it == table.constEnd())
      folded += c;
    else
      folded += *it;
  }
  return folded;
}

void TItemTreeOps::Sort(TItemTreeModel& tree, const QModelIndex& focused, const TSortOptions& options) {
  if (!focused.isValid() || !CanWrite()) return;
  switch (options.Scope) {
    case TSortOptions::Level:
    case TSortOptions::LevelFoldersFirst:
      SortLevels(tree, {focused.parent()}, options);
      break;
    case TSortOptions::SubTree:
      SortLevels(tree, ParentsBelow(tree, focused), options);
      break;
    case TSortOptions::FullTree:
      SortLevels(tree, ParentsBelow(tree, QModelIndex()), options);
      break;
  }
}

// Sorts the children of each parent and renumbers them all in one
// transaction.
void TItemTreeOps::SortLevels(TItemTreeModel& tree, const QModelIndexList& parents, const TSortOptions& options) {
  if (parents.isEmpty()) return;
  tree.ReorderChildren(parents, [&](QModelIndexList& children) { SortSiblings(tree, children, options); });
  QStringList lines;
  for (const QModelIndex& parent : parents)
    for (int row = 0; row < tree.rowCount(parent); ++row) lines << OrderLine(tree, tree.index(row, 0, parent));
  RunOrderScript(lines);
}
