// The keyboard of the main window, one row per key and place of the focus.
#include <tuple>

#include <QMenu>
#include <QtTest>

#include "support/message_box_watcher.h"
#include "program_windows.h"

using velmora::testing::ProgramWindows;

namespace {

// Presses one key at a time on a named control and compares what follows with a table of outcomes.
// This function turns the names in the table into widgets of the main form, and gives null for a
// name the form does not have. Before each row init() loads coefficients with known roots, so a
// solve shows as 2 and 1 in the result fields, while an empty Edit4 shows that none took place. An
// exit is seen as a posted quit request, which lets the test go on running. Two further tests
// cover the menu letters and the keys pressed in the help window.
QWidget* Control(const QString& name) {
  return ProgramWindows::Form1().findChild<QWidget*>(name);
}

}  // namespace

// Qt Test calls a slot ending in _data once to build the rows, then runs the slot of the same name
// once for each row, with init() before every run. A row can therefore count on the coefficients
// below, whatever the row before it typed.
class KeyboardTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { program_ = std::make_unique<ProgramWindows>(); }
  void cleanupTestCase() { program_.reset(); }
  // With 1, -3 and 2 the root is that of 9 - 8, which is 1, so the results are (3 + 1) / 2 = 2 and
  // (3 - 1) / 2 = 1. They differ, so swapped result fields would be noticed.
  void init() {
    program_->Reset();
    auto& form = ProgramWindows::Form1();
    form.Edit1->setText(QStringLiteral("1"));
    form.Edit2->setText(QStringLiteral("-3"));
    form.Edit3->setText(QStringLiteral("2"));
  }

  // Outcome: "solve" (the roots appear, focus stays), "exit" (the quit request is posted,
  // focus stays), "focus <control>", "typed <text of the focused field>", "then 9 gives
  // <text>" (the focus stays in the field, which holds 45 before the key, and a 9 typed
  // after it lands there), "nothing".
  void keyActsAsTheTableSays_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("outcome");
    // The modifiers are held as int because a value streamed into a row must have exactly the type
    // its column was declared with; the keys are cast for the same reason.
    const int none = Qt::NoModifier;
    const int shift = Qt::ShiftModifier;
    const int alt = Qt::AltModifier;
    const int ctrl = Qt::ControlModifier;
    QTest::newRow("Tab Edit1") << "Edit1" << int(Qt::Key_Tab) << none << "focus Edit2";
    QTest::newRow("Tab Edit2") << "Edit2" << int(Qt::Key_Tab) << none << "focus Edit3";
    QTest::newRow("Tab Edit3") << "Edit3" << int(Qt::Key_Tab) << none << "focus Button1";
    QTest::newRow("Tab Button1") << "Button1" << int(Qt::Key_Tab) << none << "focus Button2";
    QTest::newRow("Tab Button2 wraps") << "Button2" << int(Qt::Key_Tab) << none << "focus Edit1";
    QTest::newRow("Tab skips Edit4 Edit5") << "Edit4" << int(Qt::Key_Tab) << none << "focus Edit1";
    QTest::newRow("Tab from a panel") << "Panel1" << int(Qt::Key_Tab) << none << "focus Edit1";
    // Qt reports Shift+Tab as a key of its own, Key_Backtab, with Shift still set.
    QTest::newRow("Shift+Tab Edit1 wraps") << "Edit1" << int(Qt::Key_Backtab) << shift << "focus Button2";
    QTest::newRow("Shift+Tab Button1") << "Button1" << int(Qt::Key_Backtab) << shift << "focus Edit3";
    QTest::newRow("Ctrl+Tab nothing") << "Edit1" << int(Qt::Key_Tab) << ctrl << "nothing";
    QTest::newRow("Alt+S in Edit1") << "Edit1" << int(Qt::Key_S) << alt << "solve";
    QTest::newRow("Alt+S in Edit4") << "Edit4" << int(Qt::Key_S) << alt << "solve";
    QTest::newRow("Alt+S on Button2") << "Button2" << int(Qt::Key_S) << alt << "solve";
    QTest::newRow("Alt+X in Edit2") << "Edit2" << int(Qt::Key_X) << alt << "exit";
    QTest::newRow("Alt+X on Button1") << "Button1" << int(Qt::Key_X) << alt << "exit";
    QTest::newRow("S on Button1") << "Button1" << int(Qt::Key_S) << none << "solve";
    QTest::newRow("S on Button2") << "Button2" << int(Qt::Key_S) << none << "solve";
    QTest::newRow("Shift+S on Button2") << "Button2" << int(Qt::Key_S) << shift << "solve";
    QTest::newRow("S on Panel2") << "Panel2" << int(Qt::Key_S) << none << "solve";
    QTest::newRow("X on Button1") << "Button1" << int(Qt::Key_X) << none << "exit";
    QTest::newRow("X on Panel1") << "Panel1" << int(Qt::Key_X) << none << "exit";
    // The test puts the caret at the end first, so the letter follows the 2 that init() stored,
    // and Alt is needed to solve from a field.
    QTest::newRow("S in Edit3 is typed") << "Edit3" << int(Qt::Key_S) << none << "typed 2s";
    QTest::newRow("X in Edit5 is typed") << "Edit5" << int(Qt::Key_X) << none << "typed x";
    QTest::newRow("other letter on a button") << "Button1" << int(Qt::Key_Q) << none << "nothing";
    QTest::newRow("Enter on Button1") << "Button1" << int(Qt::Key_Return) << none << "solve";
    QTest::newRow("keypad Enter on Button1") << "Button1" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "solve";
    QTest::newRow("Enter on Button2") << "Button2" << int(Qt::Key_Return) << none << "exit";
    QTest::newRow("Enter in Edit1") << "Edit1" << int(Qt::Key_Return) << none << "nothing";
    QTest::newRow("Enter in Edit4") << "Edit4" << int(Qt::Key_Return) << none << "nothing";
    QTest::newRow("Enter on a panel") << "Panel1" << int(Qt::Key_Return) << none << "nothing";
    QTest::newRow("Space on Button1") << "Button1" << int(Qt::Key_Space) << none << "solve";
    QTest::newRow("Space on Button2") << "Button2" << int(Qt::Key_Space) << none << "exit";
    // The outcome ends in two spaces: the first belongs to the prefix "typed ", the second is the
    // text expected in the field.
    QTest::newRow("Space in Edit5 is typed") << "Edit5" << int(Qt::Key_Space) << none << "typed  ";
    QTest::newRow("Esc in Edit1") << "Edit1" << int(Qt::Key_Escape) << none << "nothing";
    QTest::newRow("Esc on Button1") << "Button1" << int(Qt::Key_Escape) << none << "nothing";
    // Right and Down go forward through Panel1, Button1, Button2, Panel2 and round again; Left and
    // Up go backward. Unlike Tab, the arrows do stop at the panels.
    QTest::newRow("Right Button1") << "Button1" << int(Qt::Key_Right) << none << "focus Button2";
    QTest::newRow("Down Button2") << "Button2" << int(Qt::Key_Down) << none << "focus Panel2";
    QTest::newRow("Right Panel2 wraps") << "Panel2" << int(Qt::Key_Right) << none << "focus Panel1";
    QTest::newRow("Left Button1") << "Button1" << int(Qt::Key_Left) << none << "focus Panel1";
    QTest::newRow("Up Panel1 wraps") << "Panel1" << int(Qt::Key_Up) << none << "focus Panel2";
    QTest::newRow("Right in Edit1 moves the caret") << "Edit1" << int(Qt::Key_Right) << none << "nothing";
    // In a field holding 45 with the caret at its end, every arrow key moves the caret and
    // keeps the focus; Up and Down do what Left and Right do. A 9 typed next shows where.
    for (const char* field : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5"}) {
      // From the end of 45, Left puts the caret between the digits, so a 9 gives 495; Right has
      // nowhere to go, so it gives 459.
      for (auto [key, name, typed] : {std::tuple{Qt::Key_Left, "Left", "495"},
                                      std::tuple{Qt::Key_Up, "Up", "495"},
                                      std::tuple{Qt::Key_Right, "Right", "459"},
                                      std::tuple{Qt::Key_Down, "Down", "459"}}) {
        QTest::addRow("%s in %s moves the caret", name, field)
            << field << int(key) << none << QStringLiteral("then 9 gives %1").arg(typed);
      }
    }
    // Shift+Up marks the 5, and the 9 replaces it: 49. In the next row the caret is already at the
    // end, so nothing is marked and the 9 is added: 459.
    QTest::newRow("Shift+Up in Edit2 selects as Shift+Left")
        << "Edit2" << int(Qt::Key_Up) << shift << "then 9 gives 49";
    QTest::newRow("Shift+Down in Edit3 selects as Shift+Right")
        << "Edit3" << int(Qt::Key_Down) << shift << "then 9 gives 459";
  }
  void keyActsAsTheTableSays() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, outcome);
    auto& form = ProgramWindows::Form1();
    QWidget* focused = Control(focus);
    focused->setFocus(Qt::OtherFocusReason);
    // Checked before the key is sent, since a control that failed to take the focus would make the
    // outcomes about an unchanged focus meaningless.
    QCOMPARE(QApplication::focusWidget(), focused);
    const bool movesTheCaret = outcome.startsWith("then 9 gives ");
    if (movesTheCaret) qobject_cast<QLineEdit*>(focused)->setText(QStringLiteral("45"));
    // Moves the caret to the end and drops any selection; with text still selected, a typed letter
    // would replace it instead of following it.
    if (auto* edit = qobject_cast<QLineEdit*>(focused)) edit->end(false);
    // Read after the field has been prepared, so that it is the text just before the key. It stays
    // empty for buttons and panels.
    const QString textBefore = qobject_cast<QLineEdit*>(focused) ? qobject_cast<QLineEdit*>(focused)->text() : QString();

    // Exists before the key is sent, so that a message box raised while the key is being handled
    // is noticed; the check after the branches expects none.
    velmora::testing::MessageBoxWatcher watcher;
    QTest::keyClick(focused, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    if (outcome == "solve") {
      QCOMPARE(form.Edit4->text(), QStringLiteral("2"));
      QCOMPARE(form.Edit5->text(), QStringLiteral("1"));
      QCOMPARE(QApplication::focusWidget(), focused);
      QVERIFY(!ProgramWindows::QuitRequested());
    } else if (outcome == "exit") {
      QVERIFY(ProgramWindows::QuitRequested());
      QCOMPARE(QApplication::focusWidget(), focused);
      QVERIFY(form.Edit4->text().isEmpty());
    } else if (outcome.startsWith("focus ")) {
      // Cuts off the six characters of "focus ", so "focus Edit2" looks up Edit2.
      QCOMPARE(QApplication::focusWidget(), Control(outcome.mid(6)));
      QVERIFY(form.Edit4->text().isEmpty());
    } else if (movesTheCaret) {
      QCOMPARE(QApplication::focusWidget(), focused);
      QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("9"));
      // The prefix "then 9 gives " has 13 characters; what remains is the whole text expected, not
      // only the digit added.
      QCOMPARE(qobject_cast<QLineEdit*>(focused)->text(), outcome.mid(13));
      QVERIFY(!ProgramWindows::QuitRequested());
    } else if (outcome.startsWith("typed ")) {
      const QString typed = outcome.mid(6);
      QCOMPARE(qobject_cast<QLineEdit*>(focused)->text(), typed);
      QCOMPARE(QApplication::focusWidget(), focused);
      QVERIFY(!ProgramWindows::QuitRequested());
      // If the field typed into were Edit4 itself, it would rightly hold text, so only the other
      // fields require it to be empty.
      if (focused != form.Edit4) QVERIFY(form.Edit4->text().isEmpty());
    } else {
      // Also catches a misspelled outcome in the table, which would otherwise run as a row that
      // expects nothing.
      QCOMPARE(outcome, QStringLiteral("nothing"));
      QCOMPARE(QApplication::focusWidget(), focused);
      QVERIFY(form.Edit4->text().isEmpty());
      QVERIFY(!ProgramWindows::QuitRequested());
      if (auto* edit = qobject_cast<QLineEdit*>(focused)) QCOMPARE(edit->text(), textBefore);
    }
    QVERIFY(!watcher.Seen().shown);
    QVERIFY(!ProgramWindows::Form2().isVisible());
  }

  void menuLettersReachExitAndHowToUse_data() {
    QTest::addColumn<int>("menuKey");
    QTest::addColumn<int>("itemKey");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("Alt+F X") << int(Qt::Key_F) << int(Qt::Key_X) << "exit";
    QTest::newRow("Alt+H H") << int(Qt::Key_H) << int(Qt::Key_H) << "help";
  }
  void menuLettersReachExitAndHowToUse() {
    QFETCH(int, menuKey);
    QFETCH(int, itemKey);
    QFETCH(QString, outcome);
    auto& form = ProgramWindows::Form1();
    QTest::keyClick(form.Edit2, Qt::Key(menuKey), Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key(itemKey));
    if (outcome == "exit") {
      QTRY_VERIFY(ProgramWindows::QuitRequested());
      // Each outcome also rules out the other one, so a letter that reached the wrong menu would
      // fail here.
      QVERIFY(!ProgramWindows::Form2().isVisible());
    } else {
      QTRY_VERIFY(ProgramWindows::Form2().isVisible());
      QVERIFY(!ProgramWindows::QuitRequested());
    }
  }

  void keysInTheHowToUseWindowDoNotReachTheMainWindow() {
    auto& help = ProgramWindows::Form2();
    help.Show();
    QVERIFY(ProgramWindows::WaitUntilActive(&help));
    // In the main window the first four of these can solve or exit, depending on the focus. Escape
    // is added because it must not close the help window either, as the last check shows.
    for (auto [key, modifiers] : std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>>{
             {Qt::Key_S, Qt::AltModifier}, {Qt::Key_X, Qt::AltModifier}, {Qt::Key_S, Qt::NoModifier},
             {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Escape, Qt::NoModifier}})
      QTest::keyClick(&help, key, modifiers);
    QVERIFY(ProgramWindows::Form1().Edit4->text().isEmpty());
    QVERIFY(!ProgramWindows::QuitRequested());
    QVERIFY(help.isVisible());
  }

 private:
  // Filled by initTestCase() and emptied by cleanupTestCase(), so all rows of all tests share one
  // set of windows.
  std::unique_ptr<ProgramWindows> program_;
};

// Supplies main() with a QApplication, so this file is built as a test program of its own. The
// .moc file is included because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
