// The painted pictures: item icons, status images, the program's icon and
// the pictures of the tool bar commands.
#include <QAction>
#include <QImage>
#include <QMainWindow>
#include <QPixmap>
#include <QSet>
#include <QToolBar>
#include <QWidgetAction>

#include "app/window/StatusImages.h"
#include "app/window/TMainActions.h"
#include "tree/ItemIcons.h"

namespace {

// Any pixel that is not fully transparent counts, whatever its colour, so a blank pixmap of the
// right size still fails.
bool HasInk(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 0) return true;
  return false;
}

// A picture is drawn at the asked size, shows something, and differs from
// every other picture of its set.
void ExpectDistinctPictures(const QList<int>& numbers, const std::function<QIcon(int)>& iconOf) {
  QSet<QByteArray> seen;
  for (int number : numbers) {
    SCOPED_TRACE(number);
    const QIcon icon = iconOf(number);
    // A failed ASSERT leaves just this helper; the calling test goes on with its next check.
    ASSERT_FALSE(icon.isNull());
    for (int size : {16, 24, 32, 48}) {
      const QImage image = icon.pixmap(size).toImage();
      EXPECT_EQ(image.size(), QSize(size, size));
      EXPECT_TRUE(HasInk(image));
    }
    // One fixed pixel format makes the raw bytes comparable: 16 by 16 pixels of 4 bytes are 1024
    // bytes with no row padding. The byte array copies them, so the set outlives the image.
    // Pictures are told apart at this smallest size alone.
    const QImage small = icon.pixmap(16).toImage().convertToFormat(QImage::Format_ARGB32);
    const QByteArray bytes(reinterpret_cast<const char*>(small.constBits()), small.sizeInBytes());
    EXPECT_FALSE(seen.contains(bytes)) << "looks like another picture";
    seen.insert(bytes);
  }
}

// Both ends are included, so Range(6, 14) has nine numbers; a last below first gives an empty
// list.
QList<int> Range(int first, int last) {
  QList<int> numbers;
  for (int i = first; i <= last; ++i) numbers.append(i);
  return numbers;
}

TEST(Pictures, EveryItemIconIsItsOwnPictureAtEverySize) {
  // A new icon must raise this count and move the upper null check below, which sits just past the
  // last index, 33.
  EXPECT_EQ(qlx::ItemIconCount(), 34);
  ExpectDistinctPictures(Range(0, qlx::ItemIconCount() - 1), qlx::ItemIcon);
  EXPECT_TRUE(qlx::ItemIcon(-1).isNull());
  EXPECT_TRUE(qlx::ItemIcon(34).isNull());
}

TEST(Pictures, EveryStatusImageIsItsOwnPictureAtEverySize) {
  // Status images are numbered from 6 to 14, and the neighbours 5 and 15 must give a null icon.
  ExpectDistinctPictures(Range(6, 14), qlx::StatusImage);
  EXPECT_TRUE(qlx::StatusImage(5).isNull());
  EXPECT_TRUE(qlx::StatusImage(15).isNull());
}

TEST(Pictures, ApplicationIconAndDisabledLook) {
  const QIcon application = qlx::ApplicationIcon();
  ASSERT_FALSE(application.isNull());
  EXPECT_TRUE(HasInk(application.pixmap(48).toImage()));

  const QIcon star = qlx::ItemIcon(4);
  const QImage normal = star.pixmap(QSize(24, 24), QIcon::Normal).toImage();
  const QImage disabled = star.pixmap(QSize(24, 24), QIcon::Disabled).toImage();
  // Equal sizes ensure that the difference checked next lies in the pixels.
  EXPECT_EQ(disabled.size(), normal.size());
  EXPECT_NE(disabled, normal);
}

TEST(Pictures, EveryToolBarButtonHasAPicture) {
  QMainWindow window;
  TMainActions actions(&window);
  actions.BuildToolBars(&window);
  for (const char* name : {"tbMain", "tbTree", "tbFormat", "tbInsert"}) {
    for (QAction* action : actions.ToolBar(QString::fromUtf8(name))->actions()) {
      // A separator has no picture and a widget action shows its widget in place of a button.
      if (action->isSeparator() || qobject_cast<QWidgetAction*>(action)) continue;  // the font boxes
      EXPECT_FALSE(action->icon().isNull()) << name << ": " << qPrintable(action->text());
    }
  }
}

}  // namespace
