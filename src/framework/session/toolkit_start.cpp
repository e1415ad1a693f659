#include "toolkit_start.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include <QApplication>
#include <QByteArray>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScreen>
#include <QSize>

#include "framework/form/scaling.h"
#include "message_output.h"
#include "wayland_output.h"
#include "x_screen.h"

namespace velmora::framework {
namespace {

struct HeldMessage {
  QtMsgType type;
  QByteArray category;
  QString text;
};

struct Start {
  QString program;
  WindowSystemRequest request;
  std::vector<HeldMessage> held;
};
// The toolkit may start threads of its own that write messages while it starts.
std::mutex startLock;
Start* starting = nullptr;

// Nothing of the half-made toolkit may run on the way out.
[[noreturn]] void EndWithLine(const QString& line) {
  const QByteArray bytes = (line + u'\n').toLocal8Bit();
  WriteWithoutWaiting(bytes.constData(), bytes.size());
  std::_Exit(1);
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  const std::lock_guard<std::mutex> guard(startLock);
  if (starting == nullptr) return WriteMessageWithoutWaiting(type, context, text);  // started meanwhile
  if (type != QtFatalMsg) {
    starting->held.push_back({type, QByteArray(context.category ? context.category : ""), text});
    return;
  }
  EndWithLine(CannotStartLine(starting->program, starting->request, text));
}

QStringList PlatformNames(const QString& platform) {
  QStringList names;
  for (const QString& entry : platform.split(u';', Qt::SkipEmptyParts))
    names << entry.section(u':', 0, 0).trimmed();
  return names;
}

bool AsksForX11(const WindowSystemRequest& request) {
  const QStringList asked = PlatformNames(request.Platform);
  return asked.isEmpty() ? !request.Display.isEmpty() : asked.constFirst() == QLatin1String("xcb");
}

void SayDensityCut(const QString& program, const QString& asker, double asked, const QSize& screen) {
  const QByteArray line = (program + QStringLiteral(": %1 %2 pixels per inch; the windows fit this %3 x %4 "
                                                    "screen up to %5, which they take")
                                         .arg(asker, QString::number(asked))
                                         .arg(screen.width()).arg(screen.height())
                                         .arg(FittingPixelsPerInch(screen.width(), screen.height())) +
                           u'\n').toLocal8Bit();
  WriteWithoutWaiting(line.constData(), line.size());
}

bool AsksForWayland(const WindowSystemRequest& request) {
  const QStringList asked = PlatformNames(request.Platform);
  return asked.isEmpty() ? request.Display.isEmpty() : asked.constFirst().startsWith(QLatin1String("wayland"));
}

// A density asked for in QT_FONT_DPI is cut to what the windows fit on a screen of this size
// before the toolkit reads it: the toolkit's style and everything it sizes in points take it
// as it is read then, for the whole run.
void CutAskedDensity(const Start& start, const QSize& screen) {
  bool isNumber = false;
  const int asked = qEnvironmentVariableIntValue("QT_FONT_DPI", &isNumber);
  const int fitting = FittingPixelsPerInch(screen.width(), screen.height());
  if (!isNumber || asked <= fitting) return;
  qputenv("QT_FONT_DPI", QByteArray::number(fitting));
  SayDensityCut(start.program, QStringLiteral("QT_FONT_DPI asks for"), asked, screen);
}

// An X screen the toolkit would crash on ends the start here; a density is judged by its size.
void CheckXScreen(const Start& start) {
  const std::optional<XScreenFacts> screen = ReadXScreen(start.request.Display.toLocal8Bit());
  if (!screen) return;
  if (!screen->TrueColour || screen->Depth < kLeastScreenDepth) {
    EndWithLine(start.program + QStringLiteral(": cannot start: the X display \"%1\" shows %2-bit %3 colour; "
                                               "the windows need true colour of %4 bits or more")
                                    .arg(start.request.Display, QString::number(screen->Depth),
                                         screen->TrueColour ? QStringLiteral("true") : QStringLiteral("indexed"),
                                         QString::number(kLeastScreenDepth)));
  }
  CutAskedDensity(start, QSize(screen->Width, screen->Height));
}

// A density is judged by the size of the compositor's first output, the toolkit's first screen;
// only one asked for needs it read, so an ordinary start makes no connection of its own.
void CheckWaylandOutput(const Start& start) {
  if (!qEnvironmentVariableIsSet("QT_FONT_DPI")) return;
  // A connection handed over in WAYLAND_SOCKET can be taken only once: it is the toolkit's.
  if (qEnvironmentVariableIsSet("WAYLAND_SOCKET")) return;
  if (const std::optional<QSize> output = ReadWaylandOutputSize(start.request.WaylandDisplay.toLocal8Bit()))
    CutAskedDensity(start, *output);
}

const char* ValueOf(const char* option, int& i, int argc, char** argv) {
  const char* name = argv[i];
  if (name[0] == '-' && name[1] == '-') ++name;  // the toolkit takes both forms
  if (std::strcmp(name, option) != 0 || i + 1 >= argc) return nullptr;
  return argv[++i];
}

}  // namespace

WindowSystemRequest RequestedWindowSystem(int argc, char** argv) {
  WindowSystemRequest request{qEnvironmentVariable("QT_QPA_PLATFORM"), qEnvironmentVariable("DISPLAY"),
                              qEnvironmentVariable("WAYLAND_DISPLAY")};
  for (int i = 1; i < argc; ++i) {
    if (argv[i] == nullptr) break;
    if (const char* platform = ValueOf("-platform", i, argc, argv)) {
      request.Platform = QString::fromLocal8Bit(platform);
    } else if (const char* display = ValueOf("-display", i, argc, argv)) {
      request.Display = QString::fromLocal8Bit(display);
      request.DisplayGivenBy = QStringLiteral("-display");
    }
  }
  return request;
}

QString CannotStartLine(const QString& program, const WindowSystemRequest& request,
                        const QString& fatal) {
  const QString start = program + QStringLiteral(": cannot start: ");
  const QStringList asked = PlatformNames(request.Platform);

  const QRegularExpressionMatch listed =
      QRegularExpression(QStringLiteral("Available platform plugins are: ([^\\n]*?)\\.?\\s*$")).match(fatal);
  const QStringList available = listed.hasMatch() ? listed.captured(1).split(QStringLiteral(", ")) : QStringList();
  // A list of platforms falls back along itself: a plugin is missing only when none is there.
  const bool noneInstalled = !available.isEmpty() && !asked.isEmpty() &&
                             std::none_of(asked.cbegin(), asked.cend(),
                                          [&](const QString& name) { return available.contains(name); });
  if (noneInstalled) {
    return start + QStringLiteral("there is no platform plugin \"%1\" (asked for by QT_QPA_PLATFORM); "
                                  "the installed ones are %2")
                       .arg(asked.join(QStringLiteral("\", \"")), available.join(QStringLiteral(", ")));
  }

  const auto isWayland = [](const QString& name) { return name.startsWith(QLatin1String("wayland")); };
  const bool askedWayland = std::any_of(asked.cbegin(), asked.cend(), isWayland);
  const bool askedX11 = asked.contains(QStringLiteral("xcb"));
  const QString noWayland =
      request.WaylandDisplay.isEmpty()
          ? start + QStringLiteral("no Wayland compositor: WAYLAND_DISPLAY is not set and none answers as "
                                   "wayland-0; run it in a Wayland session")
          : start + QStringLiteral("no Wayland compositor answers at \"%1\" (WAYLAND_DISPLAY); is the "
                                   "compositor running?").arg(request.WaylandDisplay);
  const QString noX11 =
      request.Display.isEmpty()
          ? start + QStringLiteral("no X display: DISPLAY is not set; run it in a desktop session, or set "
                                   "DISPLAY to an X server")
          : start + QStringLiteral("cannot open the X display \"%1\" (%2); is its X server running, "
                                   "and may this user use it?").arg(request.Display, request.DisplayGivenBy);
  if (askedWayland && !askedX11) return noWayland;
  if (askedX11 && !askedWayland) return noX11;
  if (asked.isEmpty() || askedWayland) {
    if (request.Display.isEmpty() && request.WaylandDisplay.isEmpty())
      return start + QStringLiteral("no display: neither DISPLAY nor WAYLAND_DISPLAY is set; run it in a "
                                    "desktop session, or set DISPLAY to an X server");
    return request.Display.isEmpty() ? noWayland : noX11;
  }
  return start + QStringLiteral("the window system could not be reached (%1)").arg(fatal.section(u'\n', 0, 0));
}

std::unique_ptr<QApplication> StartToolkit(int& argc, char** argv) {
  Start start;
  start.program = argc > 0 && argv[0] != nullptr ? QFileInfo(QString::fromLocal8Bit(argv[0])).fileName()
                                                 : QStringLiteral("velmora");
  start.request = RequestedWindowSystem(argc, argv);
  if (AsksForX11(start.request)) {
    CheckXScreen(start);
  } else if (AsksForWayland(start.request)) {
    CheckWaylandOutput(start);
  }
  {
    const std::lock_guard<std::mutex> guard(startLock);
    starting = &start;
    qInstallMessageHandler(HoldMessage);
  }
  auto toolkit = std::make_unique<QApplication>(argc, argv);
  const std::lock_guard<std::mutex> guard(startLock);
  qInstallMessageHandler(WriteMessageWithoutWaiting);
  starting = nullptr;
  if (QGuiApplication::primaryScreen() == nullptr) {
    // A platform that found no screen (linuxfb without a frame buffer) ends the process at
    // the first window; its own account of why is the first thing it said.
    const QString why = start.held.empty() ? QString() : QStringLiteral(" (%1)").arg(start.held.front().text);
    EndWithLine(start.program + QStringLiteral(": cannot start: the window system \"%1\" has no screen%2")
                                    .arg(QGuiApplication::platformName(), why));
  }
  for (const HeldMessage& message : start.held) {
    const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
    WriteMessageWithoutWaiting(message.type, context, message.text);
  }
  // Where the density could not be cut before the toolkit read it, the layouts take no more
  // than fits (LayoutPixelsPerInch); say so.
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen->logicalDotsPerInchY() > LayoutPixelsPerInch(screen))
    SayDensityCut(start.program, QStringLiteral("the screen asks for"), screen->logicalDotsPerInchY(),
                  screen->geometry().size());
  return toolkit;
}

}  // namespace velmora::framework
