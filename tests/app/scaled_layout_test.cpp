// Both windows on screens of 96, 120, 144 and 192 pixels per inch, each run on a screen
// of its own (the test's environment gives the screen): the font, the controls' edges and
// the client area scaled by the same ratio, the whole layout inside the client area, the
// outer frame centred by its scaled size, and the error box's icon scaled with the text. A
// screen that asks for more than its size fits is laid out for the density that fits.
#include <algorithm>
#include <iterator>

#include <QLabel>
#include <QMessageBox>
#include <QStyle>
#include <QScreen>
#include <QtTest>

#include "framework/form/scaling.h"
#include "support/message_box_watcher.h"
#include "program_windows.h"

using velmora::testing::MessageBoxWatcher;
using velmora::testing::ProgramWindows;

namespace {

struct Scaled {
  int pixelsPerInch;
  int fontPixelSize;
  int textHeight;  // of that font; the edges are scaled by textHeight / 15
  QRect button2;
  QRect edit5;     // in Panel2; one line of the font high
  QSize mainClient;
  QSize helpClient;
  int stopIcon;    // the error box's icon, 32 at 96 scaled by the density
};

// Offscreen frames are 2 pixels wide on every side: the client areas drawn for 96 are
// 250 x 326 and 431 x 146, each edge scaled by the line's ratio and rounded on its own
// (at 144: 250 x 22/15 = 366.7, 326 x 22/15 = 478.1). The how-to-use window's longest
// text grows with the font, faster than its line: its client area is as much wider as
// that text outgrew its scaled place (28 pixels at 144).
const Scaled kScreens[] = {
    {96, 13, 15, QRect(144, 240, 89, 33), QRect(40, 48, 161, 24), QSize(250, 326), QSize(431, 146), 32},
    {120, 16, 17, QRect(163, 272, 101, 37), QRect(45, 54, 183, 26), QSize(283, 369), QSize(526, 165), 40},
    {144, 20, 22, QRect(211, 352, 131, 48), QRect(59, 70, 236, 31), QSize(367, 478), QSize(660, 214), 48},
    {192, 26, 30, QRect(288, 480, 178, 66), QRect(80, 96, 322, 39), QSize(500, 652), QSize(863, 292), 64},
};

QList<QWidget*> LaidOut(const QWidget* clientArea) {
  QList<QWidget*> found;
  for (QWidget* widget : clientArea->findChildren<QWidget*>()) {
    if (widget->property("tabOrder").isValid() || qobject_cast<QLabel*>(widget) != nullptr)
      found.append(widget);
  }
  return found;
}

}  // namespace

class ScaledLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { program_ = std::make_unique<ProgramWindows>(); }
  void cleanupTestCase() { program_.reset(); }

  void windowsAreScaledForTheScreen_data() { ThisScreen(); }
  void windowsAreScaledForTheScreen() {
    QFETCH(int, row);
    if (row < 0) QFAIL("run on a screen of 96, 120, 144 or 192 pixels per inch");
    const Scaled& scaled = kScreens[row];
    auto& form = ProgramWindows::Form1();
    QCOMPARE(form.font().pixelSize(), scaled.fontPixelSize);
    QCOMPARE(QFontMetrics(form.font()).height(), scaled.textHeight);
    QCOMPARE(form.Button2->geometry(), scaled.button2);
    QCOMPARE(form.Edit5->geometry(), scaled.edit5);
    QCOMPARE(form.size(), scaled.mainClient);

    auto& help = ProgramWindows::Form2();
    help.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    QCOMPARE(help.size(), scaled.helpClient);

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (const QWidget* window : {static_cast<QWidget*>(&form), static_cast<QWidget*>(&help)}) {
      const QRect outer = window->frameGeometry();
      QCOMPARE(outer.topLeft(), QPoint((screen.width() - outer.width()) / 2,
                                       (screen.height() - outer.height()) / 2));
    }
  }

  void bothWindowsShowTheirWholeLayout() {
    auto& help = ProgramWindows::Form2();
    help.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    for (const velmora::framework::TForm* window :
         {static_cast<velmora::framework::TForm*>(&ProgramWindows::Form1()),
          static_cast<velmora::framework::TForm*>(&help)}) {
      const QWidget* clientArea = window->centralWidget();
      const QRect shown = clientArea->rect();
      for (const QWidget* control : LaidOut(clientArea)) {
        const QRect where(control->mapTo(clientArea, QPoint(0, 0)), control->size());
        QVERIFY2(shown.contains(where), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 outside %6x%7")
                                                       .arg(control->objectName())
                                                       .arg(where.x()).arg(where.y())
                                                       .arg(where.width()).arg(where.height())
                                                       .arg(shown.width()).arg(shown.height())));
      }
    }
  }

  // The stop icon is as much larger as the text beside it, and drawn at that size: where
  // the style has no image that large it is not the style's image enlarged.
  void errorBoxIconScalesWithTheScreen_data() { ThisScreen(); }
  void errorBoxIconScalesWithTheScreen() {
    QFETCH(int, row);
    if (row < 0) QFAIL("run on a screen of 96, 120, 144 or 192 pixels per inch");
    const int size = kScreens[row].stopIcon;
    auto& form = ProgramWindows::Form1();
    form.Edit1->setText(QStringLiteral("abc"));
    QImage shown;
    MessageBoxWatcher watcher([&](QMessageBox& box) {
      if (auto* icon = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")))
        shown = icon->pixmap().toImage();
    });
    form.Button1->click();
    QVERIFY(watcher.Seen().shown);
    // A screen of more pixels of the device for each of its own (a Wayland output at scale
    // 2) has as many more in the icon.
    const int pixels = qRound(size * QGuiApplication::primaryScreen()->devicePixelRatio());
    QCOMPARE(shown.size(), QSize(pixels, pixels));
    const QIcon styleIcon = QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
    const QImage enlarged =
        styleIcon.pixmap(QSize(32, 32), 1.0).toImage().scaled(pixels, pixels).convertToFormat(shown.format());
    QCOMPARE(shown == enlarged, pixels == 32);
  }

 private:
  static void ThisScreen() {
    QTest::addColumn<int>("row");
    const int screenPixelsPerInch = qRound(velmora::framework::LayoutPixelsPerInch(QGuiApplication::primaryScreen()));
    const auto* found = std::find_if(std::begin(kScreens), std::end(kScreens),
                                     [&](const Scaled& s) { return s.pixelsPerInch == screenPixelsPerInch; });
    QTest::addRow("%d pixels per inch", screenPixelsPerInch)
        << (found != std::end(kScreens) ? int(found - std::begin(kScreens)) : -1);
  }

  std::unique_ptr<ProgramWindows> program_;
};

QTEST_MAIN(ScaledLayoutTest)
#include "scaled_layout_test.moc"
