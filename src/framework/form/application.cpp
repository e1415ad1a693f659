#include "framework/form/application.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QMetaObject>
#include <QPixmap>
#include <QScreen>
#include <QSocketNotifier>

#include "deferred_icon_style.h"
#include "disabled_look_style.h"
#include "destroyed_windows.h"
#include "framework/form/edit_text.h"
#include "framework/form/error_report.h"
#include "framework/form/form.h"
#include "framework/session/process_setup.h"
#include "framework/form/scaling.h"
#include "toolkit_start.h"
#include "window_font.h"

namespace velmora::framework {

TApplication* Application = nullptr;

namespace {

void SetDefaultFont(bool bold) {
  QApplication::setFont(WindowFont(
      bold, ScaledFontPixelSize(kDesignFontPixelSize, LayoutPixelsPerInch(QGuiApplication::primaryScreen()))));
}

}  // namespace

TApplication::TApplication(int& argc, char** argv) {
  if (QCoreApplication::instance() == nullptr) {
    // The layouts are scaled by the program's own rule (screen pixels per inch and text
    // height); the toolkit's scaling on top of it would scale twice.
    if (!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING"))
      qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    ownToolkit_ = StartToolkit(argc, argv);
  }
  QApplication::setStyle(new DisabledLookStyle(new DeferredIconStyle));
  // Every window of the program is drawn in the window face, so the toolkit's own default
  // face is never loaded. The main form is drawn in the bold one, and its fields lay out
  // their text in the toolkit's default font as they are made: until the main form exists
  // that default is the bold face, or the regular one would be loaded before the first
  // paint for nothing.
  SetDefaultFont(true);
  // Closing the main form ends the program through Terminate, never by the toolkit's own
  // count of open windows.
  QGuiApplication::setQuitOnLastWindowClosed(false);
  quitReceiver_ = std::make_unique<QuitReceiver>(*this);
  if (EndRequestDescriptor() >= 0) {
    endRequests_ = std::make_unique<QSocketNotifier>(EndRequestDescriptor(), QSocketNotifier::Read);
    QObject::connect(endRequests_.get(), &QSocketNotifier::activated, quitReceiver_.get(), [this] {
      if (TakeEndRequests()) Terminate();
    });
  }
  destroyedWindows_ = std::make_unique<DestroyedWindowWatch>(
      [this](WId window) { return FormWindowDestroyed(window); });
  QCoreApplication::instance()->installNativeEventFilter(destroyedWindows_.get());
  Application = this;
}

TApplication::~TApplication() {
  terminated_ = true;  // the windows now go away without handing the activation around
  for (TForm* form : formOrder_) form->hide();
  while (!forms_.empty()) {
    forms_.pop_back();
    forgetters_.back()();
    forgetters_.pop_back();
  }
  formOrder_.clear();
  mainForm_ = nullptr;
  endRequests_.reset();
  quitReceiver_.reset();
  if (Application == this) Application = nullptr;
}

void TApplication::SetTitle(const QString& title) {
  title_ = title;
  QGuiApplication::setApplicationDisplayName(title);
}

void TApplication::SetIcon(const QIcon& icon) {
  // On a screen of twice the density the icon is drawn with its own pixels doubled, not
  // blurred by an enlargement.
  QIcon withDoubled = icon;
  for (const QSize& size : icon.availableSizes()) {
    if (icon.availableSizes().contains(size * 2)) continue;
    const QImage image = icon.pixmap(size).toImage();
    withDoubled.addPixmap(QPixmap::fromImage(
        image.scaled(size * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
  }
  QApplication::setWindowIcon(withDoubled);
}

void TApplication::Adopt(std::unique_ptr<TForm> form, std::function<void()> forget) {
  TForm* created = form.get();
  for (QLineEdit* edit : created->findChildren<QLineEdit*>()) {
    ForgetUndoHistoryOnLeaving(*edit);
    KeepWholeCharacters(*edit);
  }
  forms_.push_back(std::move(form));
  forgetters_.push_back(std::move(forget));
  formOrder_.push_back(created);
  if (mainForm_ == nullptr) mainForm_ = created;
  created->Adopted(mainForm_ == created ? nullptr : mainForm_);
  if (created->VisibleAtCreation()) created->Show();
  // From here a window that sets no font of its own (a message box, a field's context menu)
  // takes the regular face.
  if (mainForm_ == created) SetDefaultFont(false);
}

int TApplication::Run() {
  if (mainForm_ != nullptr && !mainForm_->isVisible()) mainForm_->Show();
  SetMessageLoopRunning(true);
  const int exitCode = QApplication::exec();
  SetMessageLoopRunning(false);
  return exitCode;
}

void TApplication::Terminate() {
  QCoreApplication::postEvent(quitReceiver_.get(), new QEvent(QEvent::Quit));
}

bool TApplication::QuitReceiver::event(QEvent* event) {
  if (event->type() != QEvent::Quit) return QObject::event(event);
  application_.terminated_ = true;
  QCoreApplication::exit(0);
  return true;
}

bool TApplication::FormWindowDestroyed(quintptr window) {
  // The toolkit may make a form's window anew; only the one the form has now counts.
  if (terminated_) return false;
  for (TForm* form : formOrder_) {
    if (form->internalWinId() != window) continue;
    if (form == mainForm_) {
      Terminate();
    } else {
      // Not from inside the window system's event: the form lets go of its window once the
      // event has been handled.
      QMetaObject::invokeMethod(form, [form] { form->WindowLost(); }, Qt::QueuedConnection);
    }
    return true;
  }
  return false;
}

void TApplication::HandleException(std::exception_ptr error) noexcept {
  try {
    const ErrorDescription description = DescribeError(error);
    ShowErrorReport(title_, description.Message, description.Quoted);
  } catch (...) {
    // The report itself failed (out of memory at the worst moment); the program goes on
    // rather than unwinding through the toolkit.
  }
}

}  // namespace velmora::framework
