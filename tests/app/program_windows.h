// The program's windows, built by the program's own start-up, for tests that drive them.
#pragma once

#include <memory>

#include "app/unit1.h"
#include "app/unit2.h"
#include "framework/form/application.h"

namespace velmora::testing {

class ProgramWindows {
 public:
  ProgramWindows();
  ~ProgramWindows();

  // Back to how a test expects to find the program: Form2 hidden, fields empty, no quit
  // request pending, Form1 normal and active with the focus in Edit1.
  void Reset();

  static app::TForm1& Form1() { return *app::Form1; }
  static app::TForm2& Form2() { return *app::Form2; }
  static framework::TApplication& Application() { return *framework::Application; }

  // True once the window is the program's active window. (The toolkit calls an owned
  // tool window active as soon as its owner is, so qWaitForWindowActive cannot tell.)
  static bool WaitUntilActive(QWidget* window);

 private:
  std::unique_ptr<framework::TApplication> application_;
};

}  // namespace velmora::testing
