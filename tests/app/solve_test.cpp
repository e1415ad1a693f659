// "&Solve" bound to the solve command: the roots by keys and by mouse, the error report
// with the fields left as they were, and input no user should be able to break it with.
#include <QClipboard>
#include <QSignalSpy>
#include <QtTest>

#include "support/message_box_watcher.h"
#include "program_windows.h"

using velmora::testing::MessageBoxWatcher;
using velmora::testing::ProgramWindows;

namespace {

// Sets the coefficients without key events: the focus stays where it is and the result fields are
// not touched, but setText moves each field's cursor to the end.
void Fill(const QString& a, const QString& b, const QString& c) {
  auto& form = ProgramWindows::Form1();
  form.Edit1->setText(a);
  form.Edit2->setText(b);
  form.Edit3->setText(c);
}

// Types the text as key presses carrying it, one character (code point) at a time; the
// toolkit's own typing helper knows only ASCII.
void Type(QWidget* field, const QString& text) {
  for (qsizetype i = 0; i < text.size();) {
    // A high surrogate takes the unit after it along, so U+1F600 goes as one press carrying two
    // units; one at the very end of the text goes alone.
    const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QString character = text.mid(i, length);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
    QApplication::sendEvent(field, &press);
    QApplication::sendEvent(field, &release);
    i += length;
  }
}

}  // namespace

// One program, started in initTestCase, serves all the test functions, so what one leaves in the
// windows would reach the next without the Reset in init.
class SolveTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { program_ = std::make_unique<ProgramWindows>(); }
  void cleanupTestCase() { program_.reset(); }
  // Qt Test calls this before each data row too, so every row starts with empty fields and the
  // focus in Edit1.
  void init() { program_->Reset(); }

  void rootsAppearInTheResultFields_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("c");
    QTest::addColumn<QString>("x1");
    QTest::addColumn<QString>("x2");
    // The discriminant is 9 - 8 = 1, so X1 = (3 + 1) / 2 = 2 and X2 = (3 - 1) / 2 = 1.
    QTest::newRow("two roots") << "1" << "-3" << "2" << "2" << "1";
    // X1 takes the plus sign before the root: (0 + 4) / -2 = -2. Dividing by a negative 2A makes
    // it the smaller one.
    QTest::newRow("negative A: X1 the smaller") << "-1" << "0" << "4" << "-2" << "2";
    // The square root of 2 is 1.41421356237309..., so the shown digits part from it at the
    // thirteenth decimal.
    QTest::newRow("six-byte rounding shows") << "1" << "0" << "-2" << "1.41421356237333" << "-1.41421356237333";
  }
  void rootsAppearInTheResultFields() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, c);
    QFETCH(QString, x1);
    QFETCH(QString, x2);
    auto& form = ProgramWindows::Form1();

    // Typed and pressed from the keyboard.
    QTest::keyClicks(form.Edit1, a);
    QTest::keyClick(form.Edit1, Qt::Key_Tab);
    QTest::keyClicks(form.Edit2, b);
    QTest::keyClick(form.Edit2, Qt::Key_Tab);
    QTest::keyClicks(form.Edit3, c);
    QTest::keyClick(form.Edit3, Qt::Key_S, Qt::AltModifier);
    QCOMPARE(form.Edit4->text(), x1);
    QCOMPARE(form.Edit5->text(), x2);
    // QTest sends keys to the field it is given, wherever the focus is, so this is the check of
    // the tab order: two Tabs from Edit1 end in Edit3. It also shows that Alt+S leaves the focus
    // alone.
    QCOMPARE(QApplication::focusWidget(), form.Edit3);

    // And with the mouse, from fields that show something else.
    form.Edit4->setText(QStringLiteral("typed by hand"));
    // The same roots are expected again, so without these changes a click that did nothing would
    // pass.
    form.Edit5->clear();
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(form.Edit4->text(), x1);
    QCOMPARE(form.Edit5->text(), x2);
  }

  void aResultFieldAlreadyShowingTheRootIsLeftUntouched() {
    auto& form = ProgramWindows::Form1();
    Fill("1", "-1", "-1");
    form.Button1->click();
    QCOMPARE(form.Edit4->text(), QStringLiteral("1.61803398875054"));
    form.Edit4->setCursorPosition(4);
    // Created after the first solve, so that only changes made by the second are counted.
    QSignalSpy x1Changes(form.Edit4, &QLineEdit::textChanged);
    QSignalSpy x2Changes(form.Edit5, &QLineEdit::textChanged);
    form.Button1->click();
    QCOMPARE(x1Changes.count(), 0);
    QCOMPARE(x2Changes.count(), 0);
    // The stronger check: setText with an equal text emits no textChanged but still moves the
    // cursor to the end, so a cursor still at 4 shows that the field was not written.
    QCOMPARE(form.Edit4->cursorPosition(), 4);
  }

  void anErrorIsReportedAndTheFieldsKeepWhatTheyShowed_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("c");
    QTest::addColumn<QString>("text");
    // The discriminant is 0 - 4 = -4, which has no real square root.
    QTest::newRow("negative discriminant") << "1" << "0" << "1" << "Invalid floating point operation.";
    // B is negative so that the numerator of X1 is 2 + 2 = 4: a nonzero number over zero, not zero
    // over zero.
    QTest::newRow("division by zero") << "0" << "-2" << "1" << "Floating point division by zero.";
    QTest::newRow("not a number") << "abc" << "1" << "1" << "'abc' is not a valid floating point value.";
    QTest::newRow("second coefficient") << "1" << "x" << "1" << "'x' is not a valid floating point value.";
    // A six-byte real ends near 1.7e38, so 1e39 is a well-formed number that cannot be stored.
    QTest::newRow("overflow") << "1e39" << "1" << "1" << "Floating point overflow.";
  }
  void anErrorIsReportedAndTheFieldsKeepWhatTheyShowed() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, c);
    QFETCH(QString, text);
    auto& form = ProgramWindows::Form1();
    form.Edit4->setText(QStringLiteral("old X1"));
    form.Edit5->setText(QStringLiteral("old X2"));
    Fill(a, b, c);
    form.Edit2->setFocus(Qt::OtherFocusReason);
    // Comes after Fill, which would move the cursor. In "-2" position 1 lies between the sign and
    // the digit, so a jump to either end would be noticed.
    form.Edit2->setCursorPosition(1);

    // Starts false, so the test also fails if the function below is never called.
    bool mainWindowBlocked = false;
    MessageBoxWatcher watcher([&](QMessageBox&) {
      // A click on "E&xit" while the box is open goes nowhere.
      const QPoint exitCentre = form.Button2->mapTo(&form, form.Button2->rect().center());
      // Sent to the window and not to Button2: an event given straight to a widget would bypass
      // the modal blocking under test. The position is therefore in the form's coordinates.
      QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, exitCentre);
      mainWindowBlocked = !ProgramWindows::QuitRequested();
    });
    QTest::keyClick(form.Edit2, Qt::Key_S, Qt::AltModifier);

    const auto& seen = watcher.Seen();
    QVERIFY(seen.shown);
    QCOMPARE(seen.caption, QStringLiteral("Velmora"));
    QCOMPARE(seen.text, text);
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
    QVERIFY(mainWindowBlocked);

    QCOMPARE(form.Edit4->text(), QStringLiteral("old X1"));
    QCOMPARE(form.Edit5->text(), QStringLiteral("old X2"));
    QCOMPARE(form.Edit1->text(), a);
    // Activation returns through events after the box closes, so it is waited for; focusWidget is
    // meaningful only once the form is active again.
    QTRY_COMPARE(QApplication::activeWindow(), &form);
    QCOMPARE(QApplication::focusWidget(), form.Edit2);
    QCOMPARE(form.Edit2->cursorPosition(), 1);

    // The program goes on.
    Fill("1", "-3", "2");
    form.Button1->click();
    QCOMPARE(form.Edit4->text(), QStringLiteral("2"));
    // The watcher is still in place, so a box opened by the second solve would make this 2.
    QCOMPARE(watcher.BoxesSeen(), 1);
  }

  void aMegabytePasteIsReadAsItsFirst255Characters() {
    auto& form = ProgramWindows::Form1();
    const QString megabyte = QString(1 << 20, QLatin1Char('9'));
    QApplication::clipboard()->setText(megabyte);
    form.Edit1->setFocus(Qt::OtherFocusReason);
    form.Edit1->paste();
    QCOMPARE(form.Edit1->text().size(), 32767);  // the field's capacity
    // B and C are valid, so the error can only come from A.
    form.Edit2->setText(QStringLiteral("1"));
    form.Edit3->setText(QStringLiteral("1"));

    // The first 255 characters are 255 nines, about 10^255: far beyond what a six-byte
    // real holds, so storing A overflows.
    MessageBoxWatcher watcher;
    form.Button1->click();
    QVERIFY(watcher.Seen().shown);
    QCOMPARE(watcher.Seen().text, QStringLiteral("Floating point overflow."));
    QVERIFY(form.Edit4->text().isEmpty());
  }

  // The field's capacity counts UTF-16 units: a paste of 16 384 characters outside the
  // basic plane is cut after 16 383 of them, never inside the last one.
  void aPasteCutAtTheCapacityEndsOnAWholeCharacter_data() {
    QTest::addColumn<QString>("before");
    QTest::newRow("into an empty field") << QString();
    QTest::newRow("after one letter") << QStringLiteral("1");
  }
  void aPasteCutAtTheCapacityEndsOnAWholeCharacter() {
    QFETCH(QString, before);
    auto& form = ProgramWindows::Form1();
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    form.Edit1->setText(before);
    // 16384 characters of two units each make 32768, one unit more than the field holds.
    QApplication::clipboard()->setText(smile.repeated(16384));
    form.Edit1->setFocus(Qt::OtherFocusReason);
    // Puts the cursor after the existing text with nothing selected, so the paste adds to it.
    form.Edit1->end(false);
    form.Edit1->paste();
    const QString held = form.Edit1->text();
    // With nothing before, 32767 - 32767 % 2 = 32766 units, or 16383 pairs. After one letter,
    // 32766 is even, so all 32767 units are used: the letter and 16383 pairs.
    QCOMPARE(held.size(), 32767 - (32767 - before.size()) % 2);
    QVERIFY(held.startsWith(before));
    QCOMPARE(held.sliced(before.size()), smile.repeated((held.size() - before.size()) / 2));
    QCOMPARE(form.Edit1->cursorPosition(), held.size());
  }

  void anyUnicodeTextIsReportedAsTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("accents") << QString::fromUtf8("é1ü");
    QTest::newRow("outside the basic plane") << QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9D\x84\x9E");
    QTest::newRow("right to left") << QString::fromUtf8("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D");
    QTest::newRow("markup") << QStringLiteral("<i>1</i>");
  }
  void anyUnicodeTextIsReportedAsTyped() {
    QFETCH(QString, typed);
    auto& form = ProgramWindows::Form1();
    form.Edit1->clear();
    Type(form.Edit1, typed);
    // Makes sure the typing itself arrived whole before the message is compared with it.
    QCOMPARE(form.Edit1->text(), typed);
    MessageBoxWatcher watcher;
    QTest::keyClick(form.Edit1, Qt::Key_S, Qt::AltModifier);
    QCOMPARE(watcher.Seen().text, "'" + typed + "' is not a valid floating point value.");
  }

  void solvingAThousandTimesInARowChangesNothingFurther() {
    auto& form = ProgramWindows::Form1();
    Fill("3", "2", "-1");
    QSignalSpy x1Changes(form.Edit4, &QLineEdit::textChanged);
    for (int i = 0; i < 1000; ++i) QTest::keyClick(form.Edit1, Qt::Key_S, Qt::AltModifier);
    // The discriminant is 4 + 12 = 16, so X1 = (-2 + 4) / 6, one third with the rounding showing
    // in the last digits, and X2 = (-2 - 4) / 6 = -1.
    QCOMPARE(form.Edit4->text(), QStringLiteral("0.333333333333485"));
    QCOMPARE(form.Edit5->text(), QStringLiteral("-1"));
    // The one change is from the empty field to the root, at the first press; the other 999 find
    // it already there.
    QCOMPARE(x1Changes.count(), 1);
    QCOMPARE(QApplication::topLevelWidgets().count(&ProgramWindows::Form1()), 1);
  }

 private:
  std::unique_ptr<ProgramWindows> program_;
};

QTEST_MAIN(SolveTest)
#include "solve_test.moc"
