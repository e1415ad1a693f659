#include "framework/form/error_report.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <typeinfo>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>
#include <QWidget>

#include "framework/form/form.h"
#include "message_label.h"
#include "framework/form/scaling.h"
#include "short_text.h"
#include "toolkit_start.h"
#include "window_font.h"
#include "numeric/errors.h"

namespace velmora::framework {
namespace {

QString ClassNameOf(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  QString name = QString::fromLatin1(status == 0 && demangled ? demangled.get() : type.name());
  const qsizetype colon = name.lastIndexOf(QLatin1String("::"));
  return colon < 0 ? name : name.mid(colon + 2);
}

// A caption holds at most this many characters.
constexpr qsizetype kCaptionLength = 63;

// The standard OK button is made with the style's icon on desktops whose theme puts icons
// on dialog buttons, and every such icon is a new one whose pixmaps stay in the toolkit's
// pixmap cache after the box is gone. The program's buttons carry no icon.
class ButtonsWithoutIcons : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }
};

// A message box as the program shows it: the windows' face, one OK button without an icon,
// and the text drawn by a MessageLabel, while text() stays the text given.
void PrepareMessageBox(QMessageBox& box, const QString& text, QuotedRange quoted = {}) {
  box.setTextFormat(Qt::PlainText);  // the message may quote what the user typed; never markup
  box.setFont(WindowFont(false, ScaledFontPixelSize(kDesignFontPixelSize,
                                                    LayoutPixelsPerInch(QGuiApplication::primaryScreen()))));
  // The button box asks its own style whether the button it makes gets an icon.
  auto* buttons = box.findChild<QDialogButtonBox*>();
  ButtonsWithoutIcons style;
  if (buttons != nullptr) buttons->setStyle(&style);
  box.addButton(QMessageBox::Ok);
  if (buttons != nullptr) buttons->setStyle(nullptr);
  auto* given = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (given != nullptr && grid != nullptr) {
    auto* drawn = new MessageLabel(text, quoted, &box);
    drawn->setObjectName(QStringLiteral("messageText"));
    delete grid->replaceWidget(given, drawn);
    given->hide();
    // Hidden, but still a child that an assistive tool may list: it says the same.
    given->setAccessibleName(drawn->text());
  }
}

QString ProgramFileName() {
  if (QCoreApplication::instance() != nullptr) {
    const QString path = QCoreApplication::applicationFilePath();
    if (!path.isEmpty()) return QFileInfo(path).fileName();
  }
  return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().section(QLatin1Char('/'), -1);
}

}  // namespace

ErrorDescription DescribeError(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    return {QStringLiteral("EOutOfMemory"), QStringLiteral("Out of memory"), {}};
  } catch (const EConvertError& e) {
    const std::string& message = e.Message();
    const qsizetype begin = QString::fromUtf8(message.data(), static_cast<qsizetype>(e.QuotedBegin())).size();
    const qsizetype length = QString::fromUtf8(e.QuotedText().data(), static_cast<qsizetype>(e.QuotedText().size())).size();
    return {ClassNameOf(typeid(e)), QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())),
            {begin, begin + length}};
  } catch (const Exception& e) {
    // The message itself, not what(): a field text may hold a zero character, which would
    // end a C string there.
    const std::string& message = e.Message();
    return {ClassNameOf(typeid(e)), QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())), {}};
  } catch (const std::exception& e) {
    return {ClassNameOf(typeid(e)), QString::fromUtf8(e.what()), {}};
  } catch (...) {
    return {QStringLiteral("Exception"), QStringLiteral("Unknown error"), {}};
  }
}

QString ErrorReportCaption(const QString& title) {
  return FirstCharacters(title, kCaptionLength).toString();
}

QString ErrorReportText(const QString& message) {
  return FirstCharacters(message, static_cast<qsizetype>(kShortTextLength)).toString() + QLatin1Char('.');
}

void ShowErrorReport(const QString& title, const QString& message, QuotedRange quoted) {
  // A window that holds the mouse would keep it while the box wants the clicks.
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();

  const QPointer<QWidget> activeWindow = QApplication::activeWindow();
  const QPointer<QWidget> focusedControl =
      activeWindow ? activeWindow->focusWidget() : nullptr;

  const QString text = ErrorReportText(message);
  QMessageBox box(QMessageBox::Critical, ErrorReportCaption(title), text);
  PrepareMessageBox(box, text, quoted);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();

  if (activeWindow && activeWindow->isVisible()) {
    ActivateWindow(activeWindow);
    if (focusedControl && focusedControl->window() == activeWindow)
      focusedControl->setFocus(Qt::ActiveWindowFocusReason);
  }
}

QString StartupFailureText(const QString& kind, const QString& module, const void* location,
                           const QString& message) {
  const QString stop = message.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".");
  return QStringLiteral("Exception %1 in\nmodule %2 at %3.\n%4%5\n")
      .arg(kind, module, QString::asprintf("%p", location), message, stop);
}

int ReportStartupFailure(std::exception_ptr error, const void* location) {
  const ErrorDescription description = DescribeError(error);
  const QString text =
      StartupFailureText(description.kind, ProgramFileName(), location, description.message);
  std::fputs(text.toLocal8Bit().constData(), stderr);

  // The failure may have come before the toolkit was up; the box needs it.
  std::unique_ptr<QApplication> ownToolkit;
  if (QCoreApplication::instance() == nullptr) {
    static int argc = 1;
    static char name[] = "velmora";
    static char* argv[] = {name, nullptr};
    ownToolkit = StartToolkit(argc, argv);
  }
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Application Error"), text);
    PrepareMessageBox(box, text);
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
  }
  return 1;
}

}  // namespace velmora::framework
