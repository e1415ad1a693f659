// The application object: the one owner of the program's windows, its title, its message
// loop and its error report.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include <QObject>
#include <QString>

class QApplication;
class QEvent;
class QIcon;
class QSocketNotifier;

namespace velmora::framework {

class TForm;
class DestroyedWindowWatch;

class TApplication {
 public:
  // The framework's initialisation. Uses the toolkit object if one already exists (the
  // tests make their own), otherwise creates it; a toolkit that cannot reach a window
  // system ends the process with one line on standard error and exit code 1. From here
  // SIGTERM, SIGINT and SIGHUP end the program as Terminate does (see PrepareProcess), and
  // the main form destroyed by another client ends it as closing the main form does; any
  // other form so destroyed is hidden, and shows again when it is next shown.
  TApplication(int& argc, char** argv);
  // Hides every window at once, then destroys the forms, the last created first.
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  void SetTitle(const QString& title);
  const QString& Title() const { return title_; }

  void SetIcon(const QIcon& icon);

  // Builds a form from its stored layout and keeps it until the end. The first form
  // created becomes the main form; a form stored as visible is shown at once.
  template <class Form>
  void CreateForm(Form*& variable) {
    auto form = std::make_unique<Form>();
    variable = form.get();
    Adopt(std::move(form), [&variable] { variable = nullptr; });
  }

  TForm* MainForm() const { return mainForm_; }
  const std::vector<TForm*>& Forms() const { return formOrder_; }

  // Shows the main form if it is not yet visible and runs the message loop until the
  // quit request is taken; gives the exit code.
  int Run();

  // Posts the quit request (a QEvent::Quit to the program's own queue) and returns at
  // once; the loop ends when it takes it.
  void Terminate();
  // True once the loop has taken the quit request.
  bool Terminated() const { return terminated_; }

  // The application-level error report for an error that left an event handler.
  void HandleException(std::exception_ptr error) noexcept;

 private:
  // Takes the quit request: the program is ending from here.
  class QuitReceiver : public QObject {
   public:
    explicit QuitReceiver(TApplication& application) : application_(application) {}
    bool event(QEvent* event) override;

   private:
    TApplication& application_;
  };

  void Adopt(std::unique_ptr<TForm> form, std::function<void()> forget);
  bool FormWindowDestroyed(quintptr window);

  std::unique_ptr<QApplication> ownToolkit_;
  // Receives the posted quit request; gone with the application object.
  std::unique_ptr<QuitReceiver> quitReceiver_;
  std::unique_ptr<QSocketNotifier> endRequests_;
  std::unique_ptr<DestroyedWindowWatch> destroyedWindows_;
  QString title_;
  TForm* mainForm_ = nullptr;
  std::vector<TForm*> formOrder_;
  std::vector<std::unique_ptr<TForm>> forms_;
  std::vector<std::function<void()>> forgetters_;
  bool terminated_ = false;
};

// The one application object, from its creation to its destruction.
extern TApplication* Application;

}  // namespace velmora::framework
