/*
 * Turns a caught exception into a kind and a message and shows them to the user. While the program
 * runs, a caller describes the exception first and passes the message to a modal box, which
 * shortens it and afterwards gives the activation and focus back. A failure at startup takes one
 * call that writes the full text to stderr and then tries a box, making its own toolkit instance
 * if there is none.
 */
#include "framework/error_report.h"

#include "framework/form.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <typeinfo>

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include "numeric/errors.h"

namespace velmora::framework {
namespace {

QString ClassNameOf(const std::type_info& type) {
  int status = 0;
  // The demangler allocates the name with malloc, so the pointer frees it with std::free. If
  // demangling fails, the raw type name is used.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  QString name = QString::fromLatin1(status == 0 && demangled ? demangled.get() : type.name());
  // Keeps only what follows the last "::", so "a::b::EFoo" gives "EFoo".
  const qsizetype colon = name.lastIndexOf(QLatin1String("::"));
  return colon < 0 ? name : name.mid(colon + 2);
}

// Cuts after count code points, never inside a surrogate pair.
QString FirstCharacters(const QString& text, int count) {
  qsizetype end = 0;
  for (int taken = 0; taken < count && end < text.size(); ++taken) {
    // With count 2, a letter followed by a surrogate pair ends at unit 3, not 2. A high surrogate
    // without its partner counts as one character.
    const bool pair = text.at(end).isHighSurrogate() && end + 1 < text.size() &&
                      text.at(end + 1).isLowSurrogate();
    end += pair ? 2 : 1;
  }
  return text.left(end);
}

QString ProgramFileName() {
  // The toolkit knows the path only once an application object exists. Before that, the target of
  // the /proc/self/exe link supplies the name after its last slash.
  if (QCoreApplication::instance() != nullptr) {
    const QString path = QCoreApplication::applicationFilePath();
    if (!path.isEmpty()) return QFileInfo(path).fileName();
  }
  return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().section(QLatin1Char('/'), -1);
}

}  // namespace

// Rethrows the exception so that the catch clauses can sort it by type; error must therefore hold
// an exception. Clauses are tried in order, so bad_alloc has to stand before std::exception, its
// base, to get its fixed text.
ErrorDescription DescribeError(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    return {QStringLiteral("EOutOfMemory"), QStringLiteral("Out of memory")};
  } catch (const Exception& e) {
    // The message itself, not what(): a field text may hold a zero character, which would
    // end a C string there.
    const std::string& message = e.Message();
    return {ClassNameOf(typeid(e)), QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()))};
  } catch (const std::exception& e) {
    return {ClassNameOf(typeid(e)), QString::fromUtf8(e.what())};
  } catch (...) {
    return {QStringLiteral("Exception"), QStringLiteral("Unknown error")};
  }
}

QString ErrorReportCaption(const QString& title) { return FirstCharacters(title, 63); }

// The period comes after the cut, so the result has at most 256 code points.
QString ErrorReportText(const QString& message) {
  return FirstCharacters(message, 255) + QLatin1Char('.');
}

void ShowErrorReport(const QString& title, const QString& message) {
  // A window that holds the mouse would keep it while the box wants the clicks.
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();

  // The box runs its own event loop, in which either widget may be destroyed; QPointer then turns
  // null and the restoring below is skipped.
  const QPointer<QWidget> activeWindow = QApplication::activeWindow();
  const QPointer<QWidget> focusedControl =
      activeWindow ? activeWindow->focusWidget() : nullptr;

  QMessageBox box(QMessageBox::Critical, ErrorReportCaption(title), ErrorReportText(message),
                  QMessageBox::Ok);
  // The message may quote what the user typed; it is never markup.
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();

  if (activeWindow && activeWindow->isVisible()) {
    ActivateWindow(activeWindow);
    // A control that has moved to another window meanwhile must not pull the focus there.
    if (focusedControl && focusedControl->window() == activeWindow)
      focusedControl->setFocus(Qt::ActiveWindowFocusReason);
  }
}

QString StartupFailureText(const QString& kind, const QString& module, const void* location,
                           const QString& message) {
  const QString stop = message.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".");
  // The arguments are filled in by one call, so a "%1" inside the message stays as it is.
  return QStringLiteral("Exception %1 in\nmodule %2 at %3.\n%4%5\n")
      .arg(kind, module, QString::asprintf("%p", location), message, stop);
}

int ReportStartupFailure(std::exception_ptr error, const void* location) {
  const ErrorDescription description = DescribeError(error);
  const QString text =
      StartupFailureText(description.kind, ProgramFileName(), location, description.message);
  // Written before the toolkit is touched, so the text is out even if no box can be shown.
  std::fputs(text.toLocal8Bit().constData(), stderr);

  // The failure may have come before the toolkit was up; the box needs it.
  std::unique_ptr<QApplication> ownToolkit;
  if (QCoreApplication::instance() == nullptr) {
    // QApplication keeps references to argc and argv for its whole life, so they are static.
    static int argc = 1;
    static char name[] = "velmora";
    static char* argv[] = {name, nullptr};
    ownToolkit = std::make_unique<QApplication>(argc, argv);
  }
  // An instance that is only a QCoreApplication cannot show widgets; the text on stderr is then
  // the whole report.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Application Error"), text,
                    QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
  }
  return 1;
}

}  // namespace velmora::framework
