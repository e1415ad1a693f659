/*
 * Starts the program once through its own start-up and puts its windows back to a known state
 * between tests. A filter on the application object swallows and counts quit events, so the exit
 * commands do not end a test. It is reached through a static pointer, set only when a
 * ProgramWindows is constructed, so quit requests can be asked about only after that.
 */
#include "program_windows.h"

#include <QApplication>
#include <QTest>

#include "app/project1.h"

namespace velmora::testing {

QuitRequests::QuitRequests() : QObject(QCoreApplication::instance()) {
  QCoreApplication::instance()->installEventFilter(this);
}

bool QuitRequests::Any() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::Quit);
  return count_ > 0;
}

void QuitRequests::Clear() {
  // Delivers requests still queued first; otherwise one from the previous test would be counted
  // after the zeroing.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::Quit);
  count_ = 0;
}

bool QuitRequests::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Quit) return QObject::eventFilter(watched, event);
  ++count_;
  return true;
}

ProgramWindows::ProgramWindows() {
  // Static because a QApplication keeps using argc and argv for its whole life.
  static int argc = 1;
  static char name[] = "velmora";
  static char* argv[] = {name, nullptr};
  app::StartUp(argc, argv, application_);
  quitRequests_ = new QuitRequests;  // gone with the toolkit's object
  if (!QTest::qWaitForWindowActive(app::Form1)) qWarning("Form1 did not become active");
}

ProgramWindows::~ProgramWindows() { application_.reset(); }

void ProgramWindows::Reset() {
  app::Form2->hide();
  app::Form1->showNormal();
  for (QLineEdit* edit : {app::Form1->Edit1, app::Form1->Edit2, app::Form1->Edit3,
                          app::Form1->Edit4, app::Form1->Edit5})
    edit->clear();
  quitRequests_->Clear();
  app::Form1->activateWindow();
  if (!WaitUntilActive(app::Form1)) qWarning("Form1 did not become active");
  app::Form1->Edit1->setFocus(Qt::OtherFocusReason);
}

bool ProgramWindows::WaitUntilActive(QWidget* window) {
  return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

}  // namespace velmora::testing
