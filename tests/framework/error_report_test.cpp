// The application-level error report: what the box shows, that it blocks every window
// of the program, and that the program goes on as it was once it is closed; and that an
// error leaving a bound handler arrives there instead of unwinding through the toolkit.
#include <QAccessible>
#include <QAction>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <stdexcept>
#include <QtTest>

#include "framework/form/application.h"
#include "framework/form/error_report.h"
#include "framework/form/handlers.h"
#include "message_label.h"
#include "window_font.h"
#include "support/message_box_watcher.h"
#include "numeric/errors.h"

using velmora::testing::MessageBoxWatcher;
using namespace velmora::framework;

namespace {

// A window with a field and a button whose handler fails as it is told.
class FailingWindow : public QWidget {
 public:
  FailingWindow() {
    auto* layout = new QVBoxLayout(this);
    field = new QLineEdit(this);
    button = new QPushButton(QStringLiteral("&Go"), this);
    layout->addWidget(field);
    layout->addWidget(button);
    Bind(button, &QPushButton::clicked, this, &FailingWindow::ButtonClick);
  }
  void ButtonClick(QObject* sender) {
    ++clicks;
    lastSender = sender;
    if (failWith) failWith();
  }
  QLineEdit* field;
  QPushButton* button;
  int clicks = 0;
  QObject* lastSender = nullptr;
  std::function<void()> failWith;
};

// The style of a desktop whose theme puts icons on dialog buttons.
class IconsOnDialogButtons : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }
};

struct DrawnBox {
  QString text;
  QString accessibleName;
  bool labelFound = false;
  int labelWidth = 0;
  int labelHeight = 0;
  int neededHeight = 0;
  int lineHeight = 0;
  QRect boxGeometry;
  QString family;
  bool okHasIcon = true;
  int holdingTheMessage = 0;  // accessible objects whose name or text is the message
  QStringList focused;        // names of the accessible objects that report the focus
};

void CountAccessible(QAccessibleInterface* node, const QString& message, DrawnBox& seen) {
  if (node == nullptr) return;
  const QAccessibleTextInterface* text = node->textInterface();
  if (node->text(QAccessible::Name) == message ||
      (text != nullptr && text->text(0, text->characterCount()) == message))
    ++seen.holdingTheMessage;
  if (node->state().focused) seen.focused.append(node->text(QAccessible::Name));
  for (int i = 0; i < node->childCount(); ++i) CountAccessible(node->child(i), message, seen);
}

}  // namespace

class ErrorReportTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    static int argc = 1;
    static char name[] = "error_report_test";
    static char* argv[] = {name, nullptr};
    application_ = std::make_unique<TApplication>(argc, argv);
    application_->SetTitle(QStringLiteral("Velmora"));
  }
  void cleanupTestCase() { application_.reset(); }

  void errorsAreDescribedByTheirClassAndMessage_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("convert") << 0 << "EConvertError" << "'abc' is not a valid floating point value";
    QTest::newRow("math") << 1 << "EZeroDivide" << "Floating point division by zero";
    QTest::newRow("memory") << 2 << "EOutOfMemory" << "Out of memory";
    QTest::newRow("not ours") << 3 << "Exception" << "Unknown error";
    QTest::newRow("invalid operation") << 4 << "EInvalidOp" << "Invalid floating point operation";
    QTest::newRow("overflow") << 5 << "EOverflow" << "Floating point overflow";
    QTest::newRow("the arithmetic's base") << 6 << "EMathError" << "m";
    QTest::newRow("a standard error: no kind of ours") << 7 << "Exception" << "std";
  }
  void errorsAreDescribedByTheirClassAndMessage() {
    QFETCH(int, which);
    QFETCH(QString, kind);
    QFETCH(QString, message);
    std::exception_ptr error;
    try {
      switch (which) {
        case 0: throw velmora::EConvertError::NotANumber("abc");
        case 1: throw velmora::EZeroDivide("Floating point division by zero");
        case 2: throw std::bad_alloc();
        case 4: throw velmora::EInvalidOp("Invalid floating point operation");
        case 5: throw velmora::EOverflow("Floating point overflow");
        case 6: throw velmora::EMathError("m");
        case 7: throw std::runtime_error("std");
        default: throw 42;
      }
    } catch (...) {
      error = std::current_exception();
    }
    const ErrorDescription description = DescribeError(error);
    QCOMPARE(description.Kind, kind);
    QCOMPARE(description.Message, message);
  }

  void reportBlocksEveryWindowAndRestoresActiveWindowAndFocus() {
    FailingWindow failing;
    FailingWindow other;
    other.move(300, 0);
    other.show();
    failing.show();
    failing.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&failing));
    failing.field->setText(QStringLiteral("keep me"));
    failing.button->setFocus();
    failing.field->setFocus(Qt::TabFocusReason);
    QVERIFY(failing.field->hasSelectedText());
    failing.failWith = [] { throw velmora::EInvalidOp("Invalid floating point operation"); };

    // A window already disabled stays so; a menu item of a window is disabled with it.
    FailingWindow disabledBefore;
    disabledBefore.move(0, 300);
    disabledBefore.show();
    disabledBefore.setEnabled(false);
    auto* menuItem = new QAction(QStringLiteral("E&xit"), &other);
    int menuItemRuns = 0;
    connect(menuItem, &QAction::triggered, [&] { ++menuItemRuns; });
    const QImage otherBefore = other.grab().toImage();

    int otherClicksWhileOpen = -1;
    bool otherBlocked = false;
    bool windowsDisabled = false;
    bool controlsReportDisabled = true;
    QString fieldAfterAccessibleEdit;
    QImage otherWhileOpen;
    MessageBoxWatcher watcher([&](QMessageBox&) {
      // Clicks meant for the program's windows go nowhere while the box is open. They
      // go in through the window system, as a user's would.
      for (FailingWindow* window : {&other, &failing}) {
        const QPoint centre = window->button->mapTo(window, window->button->rect().center());
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, centre);
      }
      // Nor does what a screen reader does: pressing a button, setting a field's text,
      // choosing a menu item.
      for (FailingWindow* window : {&other, &failing}) {
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(window->button);
        controlsReportDisabled = controlsReportDisabled && button->state().disabled;
        if (QAccessibleActionInterface* actions = button->actionInterface())
          actions->doAction(QAccessibleActionInterface::pressAction());
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(window->field);
        controlsReportDisabled = controlsReportDisabled && field->state().disabled;
        if (QAccessibleEditableTextInterface* editable = field->editableTextInterface())
          editable->replaceText(0, static_cast<int>(window->field->text().size()), QStringLiteral("changed"));
      }
      menuItem->trigger();
      QTest::qWait(200);  // a press over the bus clicks a moment later
      fieldAfterAccessibleEdit = failing.field->text();
      otherClicksWhileOpen = other.clicks + failing.clicks;
      otherBlocked = !other.isActiveWindow() && !failing.isActiveWindow();
      windowsDisabled = !other.isEnabled() && !failing.isEnabled() && !menuItem->isEnabled();
      otherWhileOpen = other.grab().toImage();
    });
    QTest::keyClick(failing.button, Qt::Key_Space);  // presses it without moving the focus
    QTRY_VERIFY(watcher.Seen().shown);

    const auto& seen = watcher.Seen();
    QCOMPARE(seen.caption, QStringLiteral("Velmora"));
    QCOMPARE(seen.text, QStringLiteral("Invalid floating point operation."));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
    QCOMPARE(seen.textFormat, Qt::PlainText);
    QCOMPARE(seen.modality, Qt::ApplicationModal);
    QCOMPARE(otherClicksWhileOpen, 1);
    QVERIFY(otherBlocked);
    QVERIFY(windowsDisabled);
    QVERIFY(controlsReportDisabled);
    QCOMPARE(fieldAfterAccessibleEdit, QStringLiteral("keep me"));
    QCOMPARE(menuItemRuns, 0);
    QVERIFY2(otherWhileOpen == otherBefore, "a window disabled under the box looks as it did");

    QTRY_VERIFY(failing.isActiveWindow());
    QVERIFY(other.isEnabled() && failing.isEnabled() && menuItem->isEnabled());
    QVERIFY(!disabledBefore.isEnabled());
    QCOMPARE(QApplication::focusWidget(), failing.field);
    QCOMPARE(failing.field->text(), QStringLiteral("keep me"));
    QCOMPARE(failing.field->selectedText(), QStringLiteral("keep me"));
    QCOMPARE(failing.lastSender, failing.button);

    // The program goes on: the next press runs the handler again.
    failing.failWith = nullptr;
    QTest::keyClick(failing.button, Qt::Key_Space);
    QCOMPARE(failing.clicks, 2);
    QCOMPARE(watcher.BoxesSeen(), 1);
  }

  void userTextInTheMessageIsNeverMarkup() {
    FailingWindow failing;
    failing.show();
    QVERIFY(QTest::qWaitForWindowActive(&failing));
    failing.failWith = [] { throw velmora::EConvertError::NotANumber("<b>x</b>"); };
    MessageBoxWatcher watcher;
    failing.button->click();
    QCOMPARE(watcher.Seen().text, QStringLiteral("'<b>x</b>' is not a valid floating point value."));
    QCOMPARE(watcher.Seen().textFormat, Qt::PlainText);
  }

  // Every message whole and as written: a word wider than a line (the quote of a long
  // text) is broken, not cut off; the box keeps to the screen; the text is drawn in the
  // windows' face; screen readers get the whole message; the OK button carries no icon,
  // even on a desktop whose style gives dialog buttons one.
  void theBoxShowsEveryMessageWhole_data() {
    QTest::addColumn<QString>("typed");  // a field text that is not a number; none for a fault
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("wraps");
    const QString closing = QStringLiteral("' is not a valid floating point value");
    QTest::newRow("a long word") << QString(300, '7') << ("'" + QString(254, '7')) << true;
    QTest::newRow("a long word and the closing words") << QString(200, 'x') << ("'" + QString(200, 'x') + closing) << true;
    const QString override = "1" + QString(QChar(0x202E)) + "2";
    QTest::newRow("an override") << override << "'" + override + closing << false;
    const QString zero = "1" + QString(QChar(0)) + "2";
    QTest::newRow("a zero character") << zero << "'" + zero + closing << false;
    QTest::newRow("a fault") << QString() << "Floating point overflow" << false;
    QTest::newRow("line feeds") << QString(300, '\n') << "'" + QString(254, '\n') << true;
  }
  void theBoxShowsEveryMessageWhole() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(bool, wraps);
    const QString previousStyle = QApplication::style()->name();
    QApplication::setStyle(new IconsOnDialogButtons);
    FailingWindow failing;
    failing.show();
    QVERIFY(QTest::qWaitForWindowActive(&failing));
    failing.failWith = [&] {
      if (typed.isNull()) throw velmora::EOverflow(message.toStdString());
      throw velmora::EConvertError::NotANumber(typed.toStdString());
    };
    QuotedRange quoted;
    try {
      failing.failWith();
    } catch (...) {
      quoted = DescribeError(std::current_exception()).Quoted;
    }
    DrawnBox seen;
    MessageBoxWatcher watcher([&](QMessageBox& box) {
      QVERIFY(QTest::qWaitForWindowExposed(&box));
      seen.text = box.text();
      seen.okHasIcon = !box.button(QMessageBox::Ok)->icon().isNull();
      seen.boxGeometry = box.frameGeometry();
      // MessageLabel has no meta-object of its own: found by its name.
      if (auto* label = static_cast<velmora::framework::MessageLabel*>(
              box.findChild<QLabel*>(QStringLiteral("messageText")))) {
        seen.labelFound = label->isVisible();
        seen.labelWidth = label->width();
        seen.labelHeight = label->height();
        seen.neededHeight = label->heightForWidth(label->width());
        seen.lineHeight = QFontMetrics(label->font()).height();
        seen.family = QFontInfo(label->font()).family();
        if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(label))
          seen.accessibleName = accessible->text(QAccessible::Name);
      }
      CountAccessible(QAccessible::queryAccessibleInterface(&box), AccessibleMessageText(message + ".", quoted), seen);
    });
    failing.button->click();
    QApplication::setStyle(previousStyle);
    QVERIFY(watcher.Seen().shown);

    QCOMPARE(seen.text, message + ".");  // the box's text is the message as it is
    QVERIFY(!seen.okHasIcon);
    QVERIFY(seen.labelFound);
    QCOMPARE(seen.accessibleName, AccessibleMessageText(message + ".", quoted));
    QCOMPARE(seen.family, QFontInfo(WindowFont(false)).family());
    QVERIFY2(seen.labelHeight >= seen.neededHeight,
             qPrintable(QStringLiteral("the text needs %1 px, the label has %2").arg(seen.neededHeight).arg(seen.labelHeight)));
    // A line holding a format character may take a fallback face's taller line.
    QCOMPARE(seen.neededHeight >= 2 * seen.lineHeight, wraps);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(seen.boxGeometry.width() <= screen.width() && seen.boxGeometry.height() <= screen.height(),
             qPrintable(QStringLiteral("a box of %1 x %2 px on a %3 x %4 px screen")
                            .arg(seen.boxGeometry.width()).arg(seen.boxGeometry.height())
                            .arg(screen.width()).arg(screen.height())));
    // A screen reader meets the message once, and one focused object: the button.
    QCOMPARE(seen.holdingTheMessage, 1);
    QCOMPARE(seen.focused, QStringList{QStringLiteral("OK")});
  }

  void mouseCaptureIsReleasedBeforeTheBox() {
    FailingWindow failing;
    failing.show();
    QVERIFY(QTest::qWaitForWindowActive(&failing));
    QWidget* grabberWhileOpen = failing.field;
    failing.failWith = [&] {
      failing.field->grabMouse();
      throw velmora::EOverflow("Floating point overflow");
    };
    MessageBoxWatcher watcher([&](QMessageBox&) { grabberWhileOpen = QWidget::mouseGrabber(); });
    failing.button->click();
    QVERIFY(watcher.Seen().shown);
    QCOMPARE(grabberWhileOpen, nullptr);
  }

 private:
  std::unique_ptr<TApplication> application_;
};

QTEST_MAIN(ErrorReportTest)
#include "error_report_test.moc"
