#include "toolkit_start.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include <QApplication>
#include <QByteArray>
#include <QFileInfo>
#include <QRegularExpression>

namespace velmora::framework {
namespace {

struct HeldMessage {
  QtMsgType type;
  QByteArray category;
  QString text;
};

struct Start {
  QString program;
  QtMessageHandler previous = nullptr;
  std::vector<HeldMessage> held;
};
// The toolkit may start threads of its own that write messages while it starts.
std::mutex startLock;
Start* starting = nullptr;

void Pass(QtMessageHandler handler, QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (handler != nullptr) {
    handler(type, context, text);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(text));
  }
}

QString EnvironmentText(const char* name) { return qEnvironmentVariable(name); }

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  const std::lock_guard<std::mutex> guard(startLock);
  if (starting == nullptr) return Pass(nullptr, type, context, text);  // started meanwhile
  if (type != QtFatalMsg) {
    starting->held.push_back({type, QByteArray(context.category ? context.category : ""), text});
    return;
  }
  const WindowSystemRequest request{EnvironmentText("QT_QPA_PLATFORM"), EnvironmentText("DISPLAY"),
                                    EnvironmentText("WAYLAND_DISPLAY")};
  const QByteArray line = (CannotStartLine(starting->program, request, text) + u'\n').toLocal8Bit();
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.constData(), static_cast<size_t>(line.size()));
  // Nothing of the half-made toolkit may run on the way out.
  std::_Exit(1);
}

QStringList PlatformNames(const QString& platform) {
  QStringList names;
  for (const QString& entry : platform.split(u';', Qt::SkipEmptyParts))
    names << entry.section(u':', 0, 0).trimmed();
  return names;
}

}  // namespace

QString CannotStartLine(const QString& program, const WindowSystemRequest& request,
                        const QString& fatal) {
  const QString start = program + QStringLiteral(": cannot start: ");
  const QStringList asked = PlatformNames(request.platform);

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
      request.waylandDisplay.isEmpty()
          ? start + QStringLiteral("no Wayland compositor: WAYLAND_DISPLAY is not set and none answers as "
                                   "wayland-0; run it in a Wayland session")
          : start + QStringLiteral("no Wayland compositor answers at \"%1\" (WAYLAND_DISPLAY); is the "
                                   "compositor running?").arg(request.waylandDisplay);
  const QString noX11 =
      request.display.isEmpty()
          ? start + QStringLiteral("no X display: DISPLAY is not set; run it in a desktop session, or set "
                                   "DISPLAY to an X server")
          : start + QStringLiteral("cannot open the X display \"%1\" (DISPLAY); is its X server running, "
                                   "and may this user use it?").arg(request.display);
  if (askedWayland && !askedX11) return noWayland;
  if (askedX11 && !askedWayland) return noX11;
  if (asked.isEmpty() || askedWayland) {
    if (request.display.isEmpty() && request.waylandDisplay.isEmpty())
      return start + QStringLiteral("no display: neither DISPLAY nor WAYLAND_DISPLAY is set; run it in a "
                                    "desktop session, or set DISPLAY to an X server");
    return request.display.isEmpty() ? noWayland : noX11;
  }
  return start + QStringLiteral("the window system could not be reached (%1)").arg(fatal.section(u'\n', 0, 0));
}

std::unique_ptr<QApplication> StartToolkit(int& argc, char** argv) {
  Start start;
  start.program = argc > 0 && argv[0] != nullptr ? QFileInfo(QString::fromLocal8Bit(argv[0])).fileName()
                                                 : QStringLiteral("velmora");
  {
    const std::lock_guard<std::mutex> guard(startLock);
    starting = &start;
    start.previous = qInstallMessageHandler(HoldMessage);
  }
  auto toolkit = std::make_unique<QApplication>(argc, argv);
  const std::lock_guard<std::mutex> guard(startLock);
  qInstallMessageHandler(start.previous);
  starting = nullptr;
  for (const HeldMessage& message : start.held) {
    const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
    Pass(start.previous, message.type, context, message.text);
  }
  return toolkit;
}

}  // namespace velmora::framework
