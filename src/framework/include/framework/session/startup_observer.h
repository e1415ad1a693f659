// A window onto the start-up sequence for the tests that prove its order and its failure.
// The program itself never installs one.
#pragma once

class QString;

namespace velmora::framework {

class TForm;

class StartupObserver {
 public:
  virtual ~StartupObserver() = default;
  virtual void ApplicationCreated() {}
  virtual void TitleSet(const QString& /*title*/) {}
  // Before a form is built. A test throws from here to stand for a form that cannot be
  // created (the system refuses a window, memory runs out).
  virtual void CreatingForm() {}
  virtual void FormCreated(TForm& /*form*/) {}
  virtual void LoopStarting() {}
  virtual void LoopEnded(int /*exitCode*/) {}
};

void SetStartupObserver(StartupObserver* observer);
StartupObserver* CurrentStartupObserver();

}  // namespace velmora::framework
