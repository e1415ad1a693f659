// The whole program in this process, through the program's own start-up, from the first
// step to its exit code. One scenario per run (the program starts once and ends once):
//   order              start-up in its order and state, then Alt+X: exit code 0
//   exit-button        "E&xit" clicked with the mouse: exit code 0
//   file-exit          Alt+F, X: exit code 0
//   close-main-window  the main window closed while the how-to-use window is open: 0
//   failure            memory runs out as the main window is created: the "Application
//                      Error" box, then exit code 1
//   terminate-with-box, interrupt-with-box, hang-up-with-box
//                      SIGTERM, SIGINT or SIGHUP while an error box is open: the box and
//                      the windows close as on Exit, exit code 0
// The steps are seen from outside the program: the toolkit calls a start-up routine when
// the application object is made, and an event filter sees the first event of each form.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>

#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

#include "app/project1.h"
#include "app/unit1.h"
#include "app/unit2.h"
#include "framework/form/application.h"
#include "support/message_box_watcher.h"
#include "numeric/errors.h"
#include "numeric/numeric.h"

namespace {

// Armed, the next allocation of a TForm1 fails as when memory runs out.
bool failForm1Allocation = false;

void* Allocate(std::size_t size) {
  if (failForm1Allocation && size == sizeof(velmora::app::TForm1)) {
    failForm1Allocation = false;
    throw std::bad_alloc();
  }
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

}  // namespace

// Every form of new and delete but the aligned ones, so that what one allocates the other frees.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size == 0 ? 1 : size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size == 0 ? 1 : size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

namespace {

int failures = 0;

const std::map<QString, int> kEndSignals = {
    {"terminate-with-box", SIGTERM}, {"interrupt-with-box", SIGINT}, {"hang-up-with-box", SIGHUP}};

void Check(bool condition, const QString& what) {
  std::printf("%s: %s\n", condition ? "PASS" : "FAIL", qPrintable(what));
  if (!condition) ++failures;
}

struct Form1AtCreation {
  bool visible = false;
  QRect frame;
  QString focus;
  Qt::WindowStates state;
  bool form2Existed = true;
};

// The environment's faults are errors: a division by zero ends the calculation with its own.
bool DivisionByZeroFaults() {
  try {
    velmora::DivideExtended(velmora::SingleToExtended(1.0f), velmora::SingleToExtended(0.0f));
  } catch (const velmora::EZeroDivide&) {
    return true;
  } catch (...) {
  }
  return false;
}

class Recorder : public QObject {
 public:
  void Start(QString scenario) { scenario_ = std::move(scenario); }

  // The toolkit's application object is being made.
  void ApplicationCreated() {
    log << "application";
    floatEnvironmentReady = DivisionByZeroFaults();
    decimalMarkRead = velmora::DecimalMark != U'#';
    if (scenario_ == "failure") boxWatcher = std::make_unique<velmora::testing::MessageBoxWatcher>();
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    connect(application, &QGuiApplication::applicationDisplayNameChanged, this, [this] {
      log << "title " + QGuiApplication::applicationDisplayName();
      // The main window is what start-up creates next.
      if (scenario_ == "failure") failForm1Allocation = true;
    });
    connect(application, &QCoreApplication::aboutToQuit, this, [this] { LoopEnded(); });
    application->installEventFilter(this);
    // Whatever happens, this run ends.
    QTimer::singleShot(30000, [] { QCoreApplication::exit(99); });
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!form2Begun && qobject_cast<velmora::app::TForm2*>(watched) != nullptr) {
      form2Begun = true;
      Form1Created();
      QTimer::singleShot(0, this, [this] { LoopStarted(); });
    }
    return QObject::eventFilter(watched, event);
  }

  // Form1 is done once Form2 is begun.
  void Form1Created() {
    const auto* form = velmora::app::Form1;
    if (form == nullptr) return;
    log << QStringLiteral("form Form1 ") + (form->isVisible() ? "shown" : "hidden");
    form1.visible = form->isVisible();
    form1.frame = form->frameGeometry();
    form1.focus = form->focusWidget() ? form->focusWidget()->objectName() : QString();
    form1.state = form->windowState();
    form1.form2Existed = velmora::app::Form2 != nullptr;
  }

  void LoopStarted() {
    const auto* form2 = velmora::app::Form2;
    if (form2 != nullptr) log << QStringLiteral("form Form2 ") + (form2->isVisible() ? "shown" : "hidden");
    log << "loop";
    Drive();
  }

  void LoopEnded() {
    log << "end";
    for (QWidget* widget : QApplication::allWidgets()) {
      if (qobject_cast<QMessageBox*>(widget) != nullptr) ++boxesAtEnd;
    }
  }

  void Drive() {
    auto* form = velmora::app::Form1;
    activeInLoop = QTest::qWaitForWindowActive(form);
    focusInLoop = QApplication::focusWidget() == form->Edit1;
    form2HiddenInLoop = !velmora::app::Form2->isVisible();
    applicationId = QGuiApplication::desktopFileName();
    applicationTitle = QGuiApplication::applicationDisplayName();
    if (scenario_ == "order") {
      QTest::keyClick(form->Edit1, Qt::Key_X, Qt::AltModifier);
    } else if (scenario_ == "exit-button") {
      QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {},
                        form->Button2->mapTo(form, form->Button2->rect().center()));
    } else if (scenario_ == "file-exit") {
      QTest::keyClick(form->Edit2, Qt::Key_F, Qt::AltModifier);
      Check(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }),
            "Alt+F opens the File menu");
      QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_X);
    } else if (scenario_ == "close-main-window") {
      velmora::app::Form2->Show();
      Check(QTest::qWaitForWindowExposed(velmora::app::Form2), "the how-to-use window is open");
      form->close();
    } else if (kEndSignals.count(scenario_) != 0) {
      // The signal comes while the box runs its own loop.
      auto* poll = new QTimer(form);
      poll->setInterval(10);
      QObject::connect(poll, &QTimer::timeout, [this, poll] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) return;
        poll->stop();
        boxOpenAtSignal = true;
        std::raise(kEndSignals.at(scenario_));
      });
      poll->start();
      form->Edit1->setText(QStringLiteral("abc"));
      QTest::mouseClick(form->Button1, Qt::LeftButton);
    }
  }

  QStringList log;
  bool floatEnvironmentReady = false;
  bool decimalMarkRead = false;
  Form1AtCreation form1;
  bool activeInLoop = false;
  bool focusInLoop = false;
  bool form2HiddenInLoop = false;
  QString applicationId;
  QString applicationTitle;
  bool boxOpenAtSignal = false;
  int boxesAtEnd = 0;
  bool form2Begun = false;
  std::unique_ptr<velmora::testing::MessageBoxWatcher> boxWatcher;

 private:
  QString scenario_;
};

Recorder recorder;

void ApplicationCreated() { recorder.ApplicationCreated(); }
Q_COREAPP_STARTUP_FUNCTION(ApplicationCreated)

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s order|exit-button|file-exit|close-main-window|failure|"
                 "terminate-with-box|interrupt-with-box|hang-up-with-box\n", argv[0]);
    return 2;
  }
  const QString scenario = QString::fromLatin1(argv[1]);
  recorder.Start(scenario);

  // Left so that only the program's own set-up steps can put them right.
  velmora::DecimalMark = U'#';

  int programArgc = 1;
  char* programArgv[] = {argv[0], nullptr};
  const int exitCode = velmora::app::Project1(programArgc, programArgv);

  Check(recorder.floatEnvironmentReady, "the floating-point environment is set before the application object");
  Check(recorder.decimalMarkRead, "the decimal mark is read before the application object");

  if (scenario == "failure") {
    Check(exitCode == 1, QStringLiteral("exit code %1, 1 expected").arg(exitCode));
    Check(recorder.log == QStringList({"application", "title Velmora"}),
          "start-up stops at the main window: " + recorder.log.join(", "));
    const bool seen = recorder.boxWatcher && recorder.boxWatcher->Seen().shown;
    Check(seen, "the Application Error box is shown");
    if (seen) {
      const auto& box = recorder.boxWatcher->Seen();
      Check(box.caption == "Application Error", "caption " + box.caption);
      Check(box.icon == QMessageBox::Critical, "stop icon");
      Check(box.buttons == QList<QMessageBox::StandardButton>{QMessageBox::Ok}, "one OK button");
      const QRegularExpression format(
          QStringLiteral("^Exception EOutOfMemory in\nmodule app_startup_test at 0x[0-9a-f]+\\.\n"
                         "Out of memory\\.\n$"));
      Check(format.match(box.text).hasMatch(), "text " + box.text);
    }
  } else {
    Check(exitCode == 0, QStringLiteral("exit code %1, 0 expected").arg(exitCode));
    Check(recorder.log == QStringList({"application", "title Velmora", "form Form1 shown",
                                       "form Form2 hidden", "loop", "end"}),
          "start-up order: " + recorder.log.join(", "));
    Check(recorder.form1.visible, "Form1 is shown as the last step of its creation");
    Check(!recorder.form1.form2Existed, "Form1 is on the screen before Form2 exists");
    Check(recorder.form1.frame == QRect(193, 75, 254, 330), "Form1 centred on 640 x 480");
    Check(recorder.form1.focus == "Edit1", "focus in Edit1: " + recorder.form1.focus);
    Check(recorder.form1.state == Qt::WindowNoState, "Form1 opens in its normal state");
    Check(recorder.activeInLoop, "Form1 is active");
    Check(recorder.focusInLoop, "Edit1 has the focus");
    Check(recorder.form2HiddenInLoop, "Form2 is hidden");
    Check(recorder.applicationId == "org.velmora.Velmora", "application id " + recorder.applicationId);
    Check(recorder.applicationTitle == "Velmora", "application title " + recorder.applicationTitle);
    Check(velmora::app::Form1 == nullptr && velmora::app::Form2 == nullptr, "both forms are destroyed at the end");
    if (kEndSignals.count(scenario) != 0) {
      Check(recorder.boxOpenAtSignal, "the error box was open when the signal came");
      Check(recorder.boxesAtEnd == 0, QStringLiteral("%1 message boxes left at the end").arg(recorder.boxesAtEnd));
    }
  }
  std::printf("%d failed\n", failures);
  return failures == 0 ? 0 : 1;
}
