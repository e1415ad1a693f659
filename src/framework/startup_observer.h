// A window onto the start-up sequence for the tests that prove its order. The program
// itself never installs one.
#pragma once

class QString;

namespace velmora::framework {

class TForm;

class StartupObserver {
 public:
  virtual ~StartupObserver() = default;
  virtual void ApplicationCreated() {}
  virtual void TitleSet(const QString& /*title*/) {}
  virtual void FormCreated(TForm& /*form*/) {}
  virtual void LoopStarting() {}
  virtual void LoopEnded(int /*exitCode*/) {}
};

void SetStartupObserver(StartupObserver* observer);
StartupObserver* CurrentStartupObserver();

}  // namespace velmora::framework
