// The program's windows, built by the program's own start-up, for tests that drive them.
#pragma once

#include <memory>

#include <QObject>

#include "app/unit1.h"
#include "app/unit2.h"
#include "framework/form/application.h"

namespace velmora::testing {

// Takes every quit request the program posts before the loop it never runs can see it, and
// counts them, so a test can press the program's exit keys and go on.
class QuitRequests : public QObject {
 public:
  QuitRequests();  // owned by the toolkit's object
  // Whether a quit request was posted since the last Clear (those still waiting in the
  // queue included).
  bool Any();
  void Clear();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int count_ = 0;
};

class ProgramWindows {
 public:
  ProgramWindows();
  ~ProgramWindows();

  // Back to how a test expects to find the program: Form2 hidden, fields empty, no quit
  // request seen, Form1 normal and active with the focus in Edit1.
  void Reset();

  static app::TForm1& Form1() { return *app::Form1; }
  static app::TForm2& Form2() { return *app::Form2; }
  static framework::TApplication& Application() { return *framework::Application; }
  // Whether the program asked to end since the last Reset.
  static bool QuitRequested() { return quitRequests_->Any(); }

  // True once the window is the program's active window. (The toolkit calls an owned
  // tool window active as soon as its owner is, so qWaitForWindowActive cannot tell.)
  static bool WaitUntilActive(QWidget* window);

 private:
  std::unique_ptr<framework::TApplication> application_;
  static inline QuitRequests* quitRequests_ = nullptr;
};

}  // namespace velmora::testing
