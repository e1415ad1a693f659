// The frame the program draws where the window system leaves it to the client: each window's
// own buttons and no others, the room it takes at each density, the caption's active look,
// its buttons' work, moving and sizing by the pointer, and a message box that stays without
// the toolkit's frame.
#include <QAbstractButton>
#include <QAccessible>
#include <QFontMetrics>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include "program_frame.h"
#include "framework/form/scaling.h"
#include "window_font.h"

using namespace velmora::framework;

namespace {

// A top-level window with a frame and one control filling its contents.
struct FramedWindow {
  FramedWindow(bool minimizeButton, ProgramFrame::Border border) {
    window.resize(300, 200);
    window.setWindowTitle(QStringLiteral("Framed"));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    contents = new QWidget(&window);
    layout->addWidget(contents);
    frame = new ProgramFrame(&window, minimizeButton, border);
  }
  QWidget window;
  QWidget* contents;
  ProgramFrame* frame;
};

QAccessibleInterface* TitleBarOf(QWidget& window) {
  QAccessibleInterface* root = QAccessible::queryAccessibleInterface(&window);
  for (int i = 0; root != nullptr && i < root->childCount(); ++i) {
    QAccessibleInterface* child = root->child(i);
    if (child != nullptr && child->role() == QAccessible::TitleBar) return child;
  }
  return nullptr;
}

QStringList ButtonNames(QWidget& window) {
  QStringList names;
  QAccessibleInterface* bar = TitleBarOf(window);
  for (int i = 0; bar != nullptr && i < bar->childCount(); ++i) {
    QAccessibleInterface* child = bar->child(i);
    if (child != nullptr && child->role() == QAccessible::Button) names.append(child->text(QAccessible::Name));
  }
  return names;
}

QAbstractButton* CaptionButtonNamed(QWidget& window, const QString& name) {
  for (auto* button : window.findChildren<QAbstractButton*>())
    if (button->accessibleName() == name) return button;
  return nullptr;
}

// The share of the caption's pixels that have the colour.
double ShareOf(QWidget* caption, const QColor& colour) {
  const QImage image = caption->grab().toImage();
  qsizetype matching = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) matching += image.pixel(x, y) == colour.rgb() ? 1 : 0;
  return static_cast<double>(matching) / static_cast<double>(image.width() * image.height());
}

constexpr Qt::WindowFlags kFrameHints = Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                        Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;

}  // namespace

class ProgramFrameTest : public QObject {
  Q_OBJECT

 private slots:
  void hasTheWindowsOwnButtonsOnly_data() {
    QTest::addColumn<bool>("minimizeButton");
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("main window") << true << QStringList{"System menu", "Minimize", "Close"};
    QTest::newRow("how-to-use window and error box") << false << QStringList{"System menu", "Close"};
  }
  void hasTheWindowsOwnButtonsOnly() {
    QFETCH(bool, minimizeButton);
    QFETCH(QStringList, buttons);
    FramedWindow framed(minimizeButton, ProgramFrame::Border::Sizeable);
    framed.window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                 Qt::WindowMaximizeButtonHint);  // asked again once framed
    framed.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&framed.window));
    QCOMPARE(ButtonNames(framed.window), buttons);
    // The window system is asked for no frame of its own, so it draws no button at all.
    QVERIFY(framed.window.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(framed.window.windowFlags() & kFrameHints, Qt::WindowFlags());
    QVERIFY(TitleBarOf(framed.window) != nullptr);
    QCOMPARE(TitleBarOf(framed.window)->rect().width(),
             framed.window.width() - framed.frame->Margins().left() - framed.frame->Margins().right());
  }

  void takesItsRoomAtEachDensity_data() {
    QTest::addColumn<double>("pixelsPerInch");
    QTest::addColumn<int>("sizeableSide");
    QTest::addColumn<int>("fixedSide");
    QTest::newRow("96") << 96.0 << 4 << 1;
    QTest::newRow("144") << 144.0 << 6 << 2;
    QTest::newRow("192") << 192.0 << 8 << 2;
  }
  void takesItsRoomAtEachDensity() {
    QFETCH(double, pixelsPerInch);
    QFETCH(int, sizeableSide);
    QFETCH(int, fixedSide);
    const int padding = RoundHalfAwayFromZero(3 * pixelsPerInch / 96);
    const int caption =
        QFontMetrics(WindowFont(true, ScaledFontPixelSize(kDesignFontPixelSize, pixelsPerInch))).height() + 2 * padding;
    for (auto [border, side] : {std::pair{ProgramFrame::Border::Sizeable, sizeableSide},
                                std::pair{ProgramFrame::Border::Fixed, fixedSide}}) {
      FramedWindow framed(false, border);
      framed.frame->ApplyScaling(pixelsPerInch);
      const QMargins expected(side, side + caption, side, side);
      QCOMPARE(framed.frame->Margins(), expected);
      QCOMPARE(framed.window.contentsMargins(), expected);
      // What a window's layout was drawn around, whatever the density now.
      const int designSide = border == ProgramFrame::Border::Sizeable ? 4 : 1;
      const int designCaption = QFontMetrics(WindowFont(true)).height() + 6;
      QCOMPARE(framed.frame->DesignMargins(), QMargins(designSide, designSide + designCaption, designSide, designSide));
      framed.window.show();
      QVERIFY(QTest::qWaitForWindowExposed(&framed.window));
      // The window's own layout stands inside the frame.
      QCOMPARE(framed.contents->geometry(), framed.window.rect().marginsRemoved(expected));
    }
  }

  void captionShowsWhetherTheWindowIsActive() {
    FramedWindow first(true, ProgramFrame::Border::Sizeable);
    FramedWindow second(true, ProgramFrame::Border::Sizeable);
    first.window.show();
    second.window.move(400, 0);
    second.window.show();
    QWidget* caption = qobject_cast<QWidget*>(TitleBarOf(first.window)->object());
    QVERIFY(caption != nullptr);
    const QPalette& palette = first.window.palette();
    first.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&first.window));
    QTRY_VERIFY(ShareOf(caption, palette.color(QPalette::Active, QPalette::Highlight)) > 0.5);
    // The border is drawn in the caption's colour, inside the outline.
    const QImage window = first.window.grab().toImage();
    QCOMPARE(window.pixel(2, window.height() / 2), palette.color(QPalette::Active, QPalette::Highlight).rgb());
    QCOMPARE(window.pixel(0, window.height() / 2), palette.color(QPalette::Active, QPalette::Shadow).rgb());
    second.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&second.window));
    QTRY_VERIFY(ShareOf(caption, palette.color(QPalette::Active, QPalette::Base)) > 0.5);
  }

  void buttonsCloseAndMinimizeTheWindow() {
    FramedWindow framed(true, ProgramFrame::Border::Sizeable);
    framed.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&framed.window));
    QAbstractButton* minimize = CaptionButtonNamed(framed.window, QStringLiteral("Minimize"));
    QAbstractButton* close = CaptionButtonNamed(framed.window, QStringLiteral("Close"));
    QVERIFY(minimize != nullptr && close != nullptr);
    QCOMPARE(minimize->focusPolicy(), Qt::NoFocus);  // the window's tab order stays its own
    QTest::mouseClick(minimize, Qt::LeftButton);
    QTRY_VERIFY(framed.window.isMinimized());
    framed.window.showNormal();
    QTest::mouseClick(close, Qt::LeftButton);
    QTRY_VERIFY(!framed.window.isVisible());
  }

  // The system menu holds the window's own commands, opened from its button or by Alt+Space;
  // Alt+F4 closes the window.
  void systemMenuHasTheWindowsOwnCommands_data() {
    QTest::addColumn<bool>("minimizeButton");
    QTest::addColumn<QString>("openedBy");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QString>("chosen");
    const QStringList main{"Mi&nimize", "&Close\tAlt+F4"};
    QTest::newRow("main window, button, minimize") << true << "button" << main << "Mi&nimize";
    QTest::newRow("main window, Alt+Space, close") << true << "Alt+Space" << main << "&Close\tAlt+F4";
    QTest::newRow("how-to-use window, button, close") << false << "button" << QStringList{"&Close\tAlt+F4"} << "&Close\tAlt+F4";
    QTest::newRow("how-to-use window, Alt+F4") << false << "Alt+F4" << QStringList{"&Close\tAlt+F4"} << "";
  }
  void systemMenuHasTheWindowsOwnCommands() {
    QFETCH(bool, minimizeButton);
    QFETCH(QString, openedBy);
    QFETCH(QStringList, commands);
    QFETCH(QString, chosen);
    FramedWindow framed(minimizeButton, ProgramFrame::Border::Sizeable);
    framed.window.show();
    framed.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&framed.window));
    if (openedBy == "Alt+F4") {
      QTest::keyClick(&framed.window, Qt::Key_F4, Qt::AltModifier);
      QTRY_VERIFY(!framed.window.isVisible());
      return;
    }
    if (openedBy == "button") {
      QTest::mouseClick(CaptionButtonNamed(framed.window, QStringLiteral("System menu")), Qt::LeftButton);
    } else {
      QTest::keyClick(&framed.window, Qt::Key_Space, Qt::AltModifier);
    }
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr);
    QStringList shown;
    QAction* choice = nullptr;
    for (QAction* action : menu->actions()) {
      shown.append(action->text());
      if (action->text() == chosen) choice = action;
    }
    QCOMPARE(shown, commands);
    QVERIFY(choice != nullptr);
    menu->close();
    choice->trigger();
    if (chosen.startsWith("&Close")) {
      QTRY_VERIFY(!framed.window.isVisible());
    } else {
      QTRY_VERIFY(framed.window.isMinimized());
    }
  }

  // The keys act on the window they are typed in: an owned tool window's Alt+F4 closes it and
  // not its owner, though the toolkit counts its keys as its owner's too, and Alt+Space over a
  // focused button opens the menu without pressing the button.
  void keysActOnTheWindowTheyAreTypedIn() {
    FramedWindow owner(true, ProgramFrame::Border::Sizeable);
    owner.window.show();
    QWidget tool(&owner.window, Qt::Tool);
    tool.resize(200, 100);
    auto* layout = new QVBoxLayout(&tool);
    auto* button = new QPushButton(QStringLiteral("Go"), &tool);
    layout->addWidget(button);
    int presses = 0;
    connect(button, &QPushButton::clicked, [&presses] { ++presses; });
    new ProgramFrame(&tool, false, ProgramFrame::Border::Sizeable);
    tool.move(400, 0);
    tool.show();
    tool.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&tool));
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space, Qt::AltModifier);
    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr);
    QApplication::activePopupWidget()->close();
    QCOMPARE(presses, 0);
    QTest::keyClick(button, Qt::Key_F4, Qt::AltModifier);
    QTRY_VERIFY(!tool.isVisible());
    QVERIFY(owner.window.isVisible());
  }

  // Where the platform does not move or size a window itself, the window follows the pointer.
  void pointerMovesAndSizesTheWindow_data() {
    QTest::addColumn<bool>("sizeable");
    QTest::addColumn<QString>("pressedAt");
    QTest::addColumn<QPoint>("moved");
    QTest::addColumn<QMargins>("grown");  // the change of each edge: left, top outward
    QTest::newRow("caption moves") << true << "caption" << QPoint(30, 20) << QMargins(-30, -20, 30, 20);
    QTest::newRow("right side widens") << true << "right" << QPoint(25, 7) << QMargins(0, 0, 25, 0);
    QTest::newRow("bottom side heightens") << true << "bottom" << QPoint(9, 15) << QMargins(0, 0, 0, 15);
    QTest::newRow("top-left corner") << true << "top-left" << QPoint(-10, -12) << QMargins(10, 12, 0, 0);
    QTest::newRow("no narrower than its contents") << true << "right" << QPoint(-1000, 0)
                                                   << QMargins(0, 0, -1000, 0);
    QTest::newRow("fixed border sizes nothing") << false << "right" << QPoint(25, 0) << QMargins();
  }
  void pointerMovesAndSizesTheWindow() {
    QFETCH(bool, sizeable);
    QFETCH(QString, pressedAt);
    QFETCH(QPoint, moved);
    QFETCH(QMargins, grown);
    FramedWindow framed(false, sizeable ? ProgramFrame::Border::Sizeable : ProgramFrame::Border::Fixed);
    framed.contents->setMinimumSize(200, 100);
    framed.window.move(100, 100);
    framed.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&framed.window));
    const QRect before = framed.window.geometry();
    const QMargins frame = framed.frame->Margins();
    const QPoint at = pressedAt == "caption" ? QPoint(40, frame.top() / 2 + frame.left() / 2)
                      : pressedAt == "right"  ? QPoint(before.width() - 1, before.height() / 2)
                      : pressedAt == "bottom" ? QPoint(before.width() / 2, before.height() - 1)
                                              : QPoint(1, 1);  // (QTest takes 0, 0 for the middle)
    // The caption is a widget of its own; the border is the window's margin.
    QWidget* pressed = framed.window.childAt(at);
    if (pressed == nullptr) pressed = &framed.window;
    QVERIFY(pressed != framed.contents);
    const QPoint local = pressed->mapFrom(&framed.window, at);
    QTest::mousePress(pressed, Qt::LeftButton, {}, local);
    QTest::mouseMove(pressed, local + moved);
    QTest::mouseRelease(pressed, Qt::LeftButton, {}, local + moved);
    QRect expected = before.marginsAdded(grown);
    // Never smaller than what the window's layout needs.
    const QSize least = framed.window.minimumSizeHint();
    if (expected.width() < least.width()) expected.setWidth(least.width());
    QTRY_COMPARE(framed.window.geometry(), expected);
  }

  // A message box asks for the toolkit's caption again as it is shown; it must still be
  // without the toolkit's frame, or it would have two.
  void messageBoxStaysWithoutTheToolkitsFrame() {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Velmora"), QStringLiteral("Failed."));
    new ProgramFrame(&box, false, ProgramFrame::Border::Fixed);
    box.addButton(QMessageBox::Ok);
    Qt::WindowFlags whileShown;
    QStringList buttons;
    QTimer::singleShot(0, &box, [&] {
      whileShown = box.windowFlags();
      buttons = ButtonNames(box);
      box.accept();
    });
    box.exec();
    QVERIFY(whileShown.testFlag(Qt::FramelessWindowHint));
    QCOMPARE(whileShown & kFrameHints, Qt::WindowFlags());
    QCOMPARE(buttons, (QStringList{"System menu", "Close"}));
  }
};

QTEST_MAIN(ProgramFrameTest)
#include "program_frame_test.moc"
