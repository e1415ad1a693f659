// Long use leaves nothing behind: once the first error box has been shown (the toolkit makes
// some things once), many more boxes, solves and retypes leave the program holding exactly
// the objects it held before them: the same top-level widgets, the same children of both
// forms, no live box. The real windows, built by the program's own start-up, offscreen.
#include <QApplication>
#include <QMessageBox>
#include <QtTest>

#include "support/message_box_watcher.h"
#include "program_windows.h"

using velmora::testing::MessageBoxWatcher;
using velmora::testing::ProgramWindows;

namespace {

struct Held {
  qsizetype topLevelWidgets = 0;
  qsizetype widgets = 0;
  qsizetype form1Children = 0;
  qsizetype form2Children = 0;
  qsizetype liveBoxes = 0;

  bool operator==(const Held&) const = default;
};

Held Now() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  Held held;
  held.topLevelWidgets = QApplication::topLevelWidgets().size();
  held.widgets = QApplication::allWidgets().size();
  held.form1Children = ProgramWindows::Form1().findChildren<QObject*>().size();
  held.form2Children = ProgramWindows::Form2().findChildren<QObject*>().size();
  for (QWidget* widget : QApplication::allWidgets())
    if (qobject_cast<QMessageBox*>(widget) != nullptr) ++held.liveBoxes;
  return held;
}

QString Describe(const Held& held) {
  return QStringLiteral("%1 top-level widgets, %2 widgets, %3 children of Form1, %4 of Form2, %5 live boxes")
      .arg(held.topLevelWidgets).arg(held.widgets).arg(held.form1Children).arg(held.form2Children)
      .arg(held.liveBoxes);
}

}  // namespace

class ObjectCountTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { windows_ = std::make_unique<ProgramWindows>(); }
  void cleanupTestCase() { windows_.reset(); }
  void init() { windows_->Reset(); }

  void manyBoxesSolvesAndRetypesLeaveTheSameObjects() {
    auto& form = ProgramWindows::Form1();
    MessageBoxWatcher watcher;
    auto box = [&] {
      form.Edit1->setFocus(Qt::TabFocusReason);
      QTest::keyClicks(form.Edit1, QStringLiteral("abc"));
      QTest::keyClick(form.Edit1, Qt::Key_S, Qt::AltModifier);
      QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    };
    box();
    QTRY_COMPARE(watcher.BoxesSeen(), 1);
    const Held first = Now();
    QCOMPARE(first.liveBoxes, 0);

    constexpr int kRounds = 40;
    for (int i = 0; i < kRounds; ++i) {
      box();
      // A solve, then a retype of every coefficient field, each left by Tab.
      for (QLineEdit* edit : {form.Edit1, form.Edit2, form.Edit3}) {
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(edit, QString::number(edit == form.Edit2 ? -3 - i : 1 + i % 2));
      }
      form.Button1->click();
      for (QLineEdit* edit : {form.Edit1, form.Edit2, form.Edit3}) {
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(edit, QStringLiteral("%1.5e%2").arg(i).arg(i % 3));
        QTest::keyClick(edit, Qt::Key_Tab);
      }
    }
    QTRY_COMPARE(watcher.BoxesSeen(), 1 + kRounds);
    const Held after = Now();
    QVERIFY2(after == first, qPrintable("after the first box: " + Describe(first) + "; after " +
                                        QString::number(kRounds) + " rounds more: " + Describe(after)));
  }

  // The toolkit keeps every edit of a field for undo; moving on to another control forgets
  // it, so a session of retyping does not add up. A menu that opens over the field (its own,
  // with Undo in it) keeps it.
  void aFieldForgetsItsUndoHistoryWhenLeft() {
    auto& form = ProgramWindows::Form1();
    form.Edit1->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(form.Edit1, QStringLiteral("12.5"));
    QTest::keyClick(form.Edit1, Qt::Key_Left, Qt::ShiftModifier);
    QVERIFY(form.Edit1->isUndoAvailable());
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(form.Edit1, &popup);
    QVERIFY(form.Edit1->isUndoAvailable());
    form.Edit2->setFocus(Qt::MouseFocusReason);
    QVERIFY(!form.Edit1->isUndoAvailable());
    QCOMPARE(form.Edit1->text(), QStringLiteral("12.5"));
    QCOMPARE(form.Edit1->cursorPosition(), 3);  // caret and selection as they were
  }

 private:
  std::unique_ptr<ProgramWindows> windows_;
};

QTEST_MAIN(ObjectCountTest)
#include "object_count_test.moc"
