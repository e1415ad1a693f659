#include "framework/form/error_report.h"

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include <QAction>
#include <QByteArray>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QPalette>
#include <QMessageBox>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include "framework/form/application.h"
#include "framework/form/form.h"
#include "disabled_look_style.h"
#include "message_label.h"
#include "message_output.h"
#include "program_frame.h"
#include "framework/form/scaling.h"
#include "short_text.h"
#include "stop_icon.h"
#include "toolkit_start.h"
#include "window_font.h"
#include "numeric/errors.h"

namespace velmora::framework {
namespace {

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
// the stop icon at the screen's density, and the text drawn by a MessageLabel, while text()
// stays the text given. The box is never larger than the screen's free area.
void PrepareMessageBox(QMessageBox& box, const QString& text, QuotedRange quoted = {}) {
  box.setTextFormat(Qt::PlainText);  // the message may quote what the user typed; never markup
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double pixelsPerInch = LayoutPixelsPerInch(screen);
  box.setFont(WindowFont(false, ScaledFontPixelSize(kDesignFontPixelSize, pixelsPerInch)));
  ProgramFrame* frame = nullptr;
  if (ProgramFrame::Needed()) {
    frame = new ProgramFrame(&box, false, ProgramFrame::Border::Fixed);
    frame->ApplyScaling(pixelsPerInch);
  }
  if (auto* icon = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")))
    icon->setPixmap(StopIcon(pixelsPerInch, screen != nullptr ? screen->devicePixelRatio() : 1.0));
  // The button box asks its own style whether the button it makes gets an icon.
  auto* buttons = box.findChild<QDialogButtonBox*>();
  ButtonsWithoutIcons style;
  if (buttons != nullptr) buttons->setStyle(&style);
  box.addButton(QMessageBox::Ok);
  if (buttons != nullptr) {
    buttons->setStyle(nullptr);
    // The button row hands the focus to its button; as its proxy it would report the
    // focus too, and a screen reader would meet two focused objects.
    buttons->setFocusProxy(nullptr);
  }
  auto* given = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (given != nullptr && grid != nullptr) {
    auto* drawn = new MessageLabel(text, quoted, &box);
    drawn->setObjectName(QStringLiteral("messageText"));
    delete grid->replaceWidget(given, drawn);
    if (screen != nullptr) {
      // Around the text: the icon, the button, the margins, and the frame: the program's own,
      // which is in the box's margins, or the one the window system will draw (not known
      // before it does; the style's own figures stand for it).
      QSize around = grid->totalSizeHint() - drawn->sizeHint();
      if (frame == nullptr) {
        const int border = box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        around += QSize(2 * border, 2 * border + box.style()->pixelMetric(QStyle::PM_TitleBarHeight));
      }
      drawn->KeepWithin(screen->availableGeometry().size() - around);
    }
    given->hide();
    // The box keeps its own label for text(), but outside the box: a screen reader meets
    // the message once. The label goes with the box.
    auto* keeper = new QWidget;
    given->setParent(keeper);
    QObject::connect(&box, &QObject::destroyed, keeper, [keeper] { delete keeper; });
  }
}

// While the box is open, every window of the program that is visible and enabled is
// disabled, as a window system disables the owner of a modal box: a screen reader sees
// them disabled and none of their controls' or menu items' actions runs. A field's text set
// through the accessibility bus, which the toolkit lets through to a disabled field, is
// put back at once. They look as they did (a disabled window takes the colours of an
// inactive one and is drawn as enabled), and each gets back its focused control, and a
// field its caret and selection, when the box closes.
class WindowsDisabledWhileOpen {
 public:
  WindowsDisabledWhileOpen() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (!window->isVisible() || !window->isEnabled() || window->windowType() == Qt::Popup ||
          window->windowType() == Qt::ToolTip || window->windowType() == Qt::Desktop)
        continue;
      Disabled disabled{window, window->palette(), window->focusWidget(), -1, 0, 0, {}, {}};
      if (auto* field = qobject_cast<QLineEdit*>(disabled.focused.data())) {
        disabled.cursor = field->cursorPosition();
        disabled.selectionStart = field->selectionStart();
        disabled.selectionLength = field->selectionLength();
      }
      QPalette looksInactive = disabled.palette;
      for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto colour = static_cast<QPalette::ColorRole>(role);
        looksInactive.setBrush(QPalette::Disabled, colour, looksInactive.brush(QPalette::Inactive, colour));
      }
      window->setPalette(looksInactive);
      window->setProperty(kDrawnAsEnabledProperty, true);
      window->setEnabled(false);
      for (QAction* action : window->findChildren<QAction*>()) {
        if (!action->isEnabled()) continue;
        action->setEnabled(false);
        disabled.actions.emplace_back(action);
      }
      for (QLineEdit* field : window->findChildren<QLineEdit*>()) {
        disabled.kept.push_back(QObject::connect(field, &QLineEdit::textChanged, field,
                                                 [field, text = field->text()](const QString& now) {
                                                   if (now != text) field->setText(text);
                                                 }));
      }
      windows_.push_back(std::move(disabled));
    }
  }
  ~WindowsDisabledWhileOpen() {
    for (const Disabled& disabled : windows_) {
      for (const QMetaObject::Connection& connection : disabled.kept) QObject::disconnect(connection);
      for (const QPointer<QAction>& action : disabled.actions) {
        if (action) action->setEnabled(true);
      }
      if (!disabled.window) continue;
      disabled.window->setEnabled(true);
      disabled.window->setProperty(kDrawnAsEnabledProperty, QVariant());
      disabled.window->setPalette(disabled.palette);
      if (!disabled.focused || disabled.focused->window() != disabled.window) continue;
      disabled.focused->setFocus(Qt::ActiveWindowFocusReason);
      if (auto* field = qobject_cast<QLineEdit*>(disabled.focused.data())) {
        if (disabled.selectionStart < 0) {
          field->setCursorPosition(disabled.cursor);
        } else if (disabled.cursor == disabled.selectionStart) {
          field->setSelection(disabled.selectionStart + disabled.selectionLength, -disabled.selectionLength);
        } else {
          field->setSelection(disabled.selectionStart, disabled.selectionLength);
        }
      }
    }
  }
  WindowsDisabledWhileOpen(const WindowsDisabledWhileOpen&) = delete;
  WindowsDisabledWhileOpen& operator=(const WindowsDisabledWhileOpen&) = delete;

 private:
  struct Disabled {
    QPointer<QWidget> window;
    QPalette palette;
    QPointer<QWidget> focused;
    int cursor;
    int selectionStart;
    int selectionLength;
    std::vector<QPointer<QAction>> actions;
    std::vector<QMetaObject::Connection> kept;  // the fields' texts
  };
  std::vector<Disabled> windows_;
};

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
    return {QString::fromLatin1(e.ClassName()), QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())),
            {begin, begin + length}};
  } catch (const Exception& e) {
    // The message itself, not what(): a field text may hold a zero character, which would
    // end a C string there.
    const std::string& message = e.Message();
    return {QString::fromLatin1(e.ClassName()), QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())), {}};
  } catch (const std::exception& e) {
    // Not one of the program's errors: of no kind the report could name.
    return {QStringLiteral("Exception"), QString::fromUtf8(e.what()), {}};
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
  // A Wayland compositor places a window only by its owner, which it is told: the box's is
  // the window it came from. (An X11 window manager is told the program's group, and the
  // box stands at the centre of the screen, as it always has.)
  const QWidget* owner = activeWindow ? activeWindow.data() : Application != nullptr ? Application->MainForm() : nullptr;
  if (QGuiApplication::platformName() == QLatin1String("wayland") && owner != nullptr &&
      owner->windowHandle() != nullptr) {
    box.winId();
    box.windowHandle()->setTransientParent(owner->windowHandle());
  }
  {
    const WindowsDisabledWhileOpen disabled;
    box.exec();
  }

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
      StartupFailureText(description.Kind, ProgramFileName(), location, description.Message);
  // Before the box, and never waiting: a standard error nobody reads must not keep the
  // failure from being shown and the program from ending.
  const QByteArray line = text.toLocal8Bit();
  WriteWithoutWaiting(line.constData(), line.size());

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
