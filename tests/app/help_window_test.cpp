// The how-to-use window: its texts, its place at the first showing and afterwards, one
// instance only, hidden by closing, above the main window, gone and back with it.
#include <QAbstractScrollArea>
#include <QLabel>
#include <QScrollBar>
#include <QWindow>
#include <QtTest>

#include "program_windows.h"

using velmora::testing::ProgramWindows;

// Drives the help form with real keys, moves, resizes and closes, and compares what results with
// fixed texts, places and states. One ProgramWindows object is made before the first test and
// released after the last; init() resets it before each test, and the two forms are reached
// through its static accessors. Qt Test runs the slots in the order they are declared, and the
// first one depends on that. Showing, moving and activating a window are only requests to the
// window manager, so the tests wait with QTRY_ macros or WaitUntilActive() before they rely on the
// outcome.
class HelpWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { program_ = std::make_unique<ProgramWindows>(); }
  void cleanupTestCase() { program_.reset(); }
  void init() { program_->Reset(); }

  // First, as it must meet the window never shown before.
  void firstShowingCentresItOnTheScreen() {
    auto& help = ProgramWindows::Form2();
    QVERIFY(!help.isVisible());
    QTest::keyClick(ProgramWindows::Form1().Edit1, Qt::Key_H, Qt::AltModifier);
    // The popup may open only after the key event has returned. The second key must go to the
    // popup itself, so it is sent once an active one exists.
    QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_H);
    QTRY_VERIFY(help.isVisible());
    QVERIFY(ProgramWindows::WaitUntilActive(&help));
    // 640 x 480 screen: ((640 - 435) div 2, (480 - 150) div 2).
    QCOMPARE(help.frameGeometry(), QRect(102, 165, 435, 150));
    QCOMPARE(help.windowTitle(), QStringLiteral("How to use the Velmora"));
    QCOMPARE(QApplication::focusWidget(), &help);  // nothing in it takes the focus
  }

  // The texts are compared character by character, double spaces included. The rows stand 24
  // pixels apart (16, 40, 64, 88), which leaves 8 pixels between labels 16 high.
  void labelsShowTheFourLinesExactly_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<QString>("text");
    QTest::newRow("Label1") << "Label1" << QPoint(24, 16) << "The Velmora  can be used to solve equations";
    QTest::newRow("Label2") << "Label2" << QPoint(24, 40)
                            << "of the type Ax  +  Bx  +  C  =  0.   After completing the blanks for A, B,";
    QTest::newRow("Label3") << "Label3" << QPoint(24, 64)
                            << "and C, press the solve button to obtain the two solutions for x given";
    QTest::newRow("Label4") << "Label4" << QPoint(24, 88) << "as X1 and X2.";
  }
  void labelsShowTheFourLinesExactly() {
    QFETCH(QString, label);
    QFETCH(QPoint, place);
    QFETCH(QString, text);
    auto* shown = ProgramWindows::Form2().findChild<QLabel*>(label);
    QVERIFY(shown != nullptr);
    QCOMPARE(shown->text(), text);
    QCOMPARE(shown->pos(), place);
    QCOMPARE(shown->height(), 16);
    // The expected width is measured with the label's own font, so it holds for whatever text the
    // row has, with no pixel count to keep up to date.
    QCOMPARE(shown->width(), shown->fontMetrics().horizontalAdvance(text));
    QVERIFY(!shown->wordWrap());
    QCOMPARE(shown->focusPolicy(), Qt::NoFocus);
    QVERIFY(!shown->font().bold());
    QCOMPARE(shown->font().pixelSize(), 13);
  }

  void frameHasASystemMenuOnlyAndStaysAboveTheMainWindow() {
    auto& help = ProgramWindows::Form2();
    const Qt::WindowFlags flags = help.windowFlags();
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    // An owned tool window: the window manager keeps it above its owner, the main
    // window, while the program is active, and lets other programs cover it.
    QCOMPARE(help.windowType(), Qt::Tool);
    // windowHandle() is null until the native window has been created, so the owner can be
    // compared only after showing.
    help.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    QCOMPARE(help.windowHandle()->transientParent(), ProgramWindows::Form1().windowHandle());
    QCOMPARE(help.windowModality(), Qt::NonModal);
  }

  void laterShowingsKeepWhereAndHowBigTheUserLeftIt() {
    auto& help = ProgramWindows::Form2();
    help.Show();
    QVERIFY(ProgramWindows::WaitUntilActive(&help));
    help.move(20, 30);
    help.resize(300, 90);
    // The move must have arrived before the geometry is recorded, or the second showing would be
    // compared with a passing state. The frame is read back, not computed, since resize(300, 90)
    // sets the size without the frame.
    QTRY_COMPARE(help.frameGeometry().topLeft(), QPoint(20, 30));
    const QRect left = help.frameGeometry();
    help.close();
    QVERIFY(!help.isVisible());
    help.Show();
    QTRY_VERIFY(help.isVisible());
    QCOMPARE(help.frameGeometry(), left);
  }

  void closingHidesItAndTheMainWindowBecomesActive() {
    auto& help = ProgramWindows::Form2();
    // The address is kept so that the global pointer can be compared with it after closing: a form
    // destroyed and made anew would not count as the same one.
    velmora::app::TForm2* before = &help;
    help.Show();
    QVERIFY(ProgramWindows::WaitUntilActive(&help));
    QVERIFY(help.close());
    QVERIFY(!help.isVisible());
    QCOMPARE(velmora::app::Form2, before);  // hidden, not destroyed
    QTRY_COMPARE(QApplication::activeWindow(), &ProgramWindows::Form1());
    QVERIFY(!ProgramWindows::QuitRequested());
  }

  void theMainWindowWorksWhileItIsOpen() {
    auto& form = ProgramWindows::Form1();
    ProgramWindows::Form2().Show();
    QVERIFY(ProgramWindows::WaitUntilActive(&ProgramWindows::Form2()));
    form.activateWindow();
    QVERIFY(ProgramWindows::WaitUntilActive(&form));
    QVERIFY(ProgramWindows::Form2().isVisible());
    // A is typed key by key, which shows that the field takes input while the other window is
    // open. With 1, 0 and -4 the root is that of 0 + 16, which is 4, so the results are 4 / 2 = 2
    // and -4 / 2 = -2.
    form.Edit1->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(form.Edit1, QStringLiteral("1"));
    form.Edit2->setText(QStringLiteral("0"));
    form.Edit3->setText(QStringLiteral("-4"));
    QTest::keyClick(form.Edit1, Qt::Key_S, Qt::AltModifier);
    QCOMPARE(form.Edit4->text(), QStringLiteral("2"));
    QCOMPARE(form.Edit5->text(), QStringLiteral("-2"));
  }

  void aThousandShowingsMakeOneWindow() {
    auto& form = ProgramWindows::Form1();
    for (int i = 0; i < 1000; ++i) form.N1->trigger();
    QVERIFY(ProgramWindows::Form2().isVisible());
    int helpWindows = 0;
    // topLevelWidgets() lists hidden windows too, so a spare instance would be counted even if it
    // was never visible.
    for (QWidget* window : QApplication::topLevelWidgets())
      helpWindows += qobject_cast<velmora::app::TForm2*>(window) != nullptr ? 1 : 0;
    QCOMPARE(helpWindows, 1);
    QVERIFY(ProgramWindows::WaitUntilActive(&ProgramWindows::Form2()));
  }

  void minimizingTheMainWindowTakesItAlongAndRestoringBringsItBack() {
    auto& form = ProgramWindows::Form1();
    auto& help = ProgramWindows::Form2();
    help.Show();
    QVERIFY(ProgramWindows::WaitUntilActive(&help));
    form.activateWindow();
    QVERIFY(ProgramWindows::WaitUntilActive(&form));
    // The field is chosen before minimizing so that the last check can tell a focus that came back
    // to it from one that was merely put on the first control.
    form.Edit3->setFocus(Qt::OtherFocusReason);
    form.showMinimized();
    QTRY_VERIFY(help.isMinimized());
    form.showNormal();
    form.activateWindow();
    QTRY_VERIFY(!help.isMinimized());
    QVERIFY(help.isVisible());
    QVERIFY(ProgramWindows::WaitUntilActive(&form));
    QCOMPARE(QApplication::focusWidget(), form.Edit3);
  }

  void aHiddenHelpWindowStaysHiddenThroughMinimizing() {
    auto& form = ProgramWindows::Form1();
    form.showMinimized();
    QTRY_VERIFY(form.isMinimized());
    form.showNormal();
    QTRY_VERIFY(!form.isMinimized());
    // The form was hidden at the start, so restoring must bring back only what minimizing took
    // away, not show every form.
    QVERIFY(!ProgramWindows::Form2().isVisible());
  }

  void madeSmallerThanItsTextItCutsTheTextOff() {
    auto& help = ProgramWindows::Form2();
    help.Show();
    QVERIFY(ProgramWindows::WaitUntilActive(&help));
    const QSize before = help.size();
    help.resize(120, 40);
    QTRY_COMPARE(help.size(), QSize(120, 40));
    // At a height of 40 this line, which starts at y = 40, lies wholly below the visible part, yet
    // it keeps its place and full width: nothing wraps or moves to fit.
    QCOMPARE(help.Label2->pos(), QPoint(24, 40));
    QCOMPARE(help.Label2->width(), help.Label2->fontMetrics().horizontalAdvance(help.Label2->text()));
    QVERIFY(help.findChildren<QScrollBar*>().isEmpty());
    QVERIFY(help.findChildren<QAbstractScrollArea*>().isEmpty());
    help.resize(before);
  }

  void askingToMaximizeLeavesTheWindowNormal() {
    auto& form = ProgramWindows::Form1();
    const QRect before = form.frameGeometry();
    form.showMaximized();
    // The window may be maximized for a moment before it returns to normal, so both the state and
    // the frame are waited for.
    QTRY_COMPARE(form.windowState(), Qt::WindowNoState);
    QTRY_COMPARE(form.frameGeometry(), before);
  }

 private:
  std::unique_ptr<ProgramWindows> program_;
};

QTEST_MAIN(HelpWindowTest)
#include "help_window_test.moc"
