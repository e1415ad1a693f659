#include "program_windows.h"

#include <QApplication>
#include <QTest>

#include "app/project1.h"

namespace velmora::testing {

ProgramWindows::ProgramWindows() {
  static int argc = 1;
  static char name[] = "velmora";
  static char* argv[] = {name, nullptr};
  app::StartUp(argc, argv, application_);
  if (!QTest::qWaitForWindowActive(app::Form1)) qWarning("Form1 did not become active");
}

ProgramWindows::~ProgramWindows() { application_.reset(); }

void ProgramWindows::Reset() {
  app::Form2->hide();
  app::Form1->showNormal();
  for (QLineEdit* edit : {app::Form1->Edit1, app::Form1->Edit2, app::Form1->Edit3,
                          app::Form1->Edit4, app::Form1->Edit5})
    edit->clear();
  application_->WithdrawQuitRequest();
  app::Form1->activateWindow();
  if (!WaitUntilActive(app::Form1)) qWarning("Form1 did not become active");
  app::Form1->Edit1->setFocus(Qt::OtherFocusReason);
}

bool ProgramWindows::WaitUntilActive(QWidget* window) {
  return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

}  // namespace velmora::testing
