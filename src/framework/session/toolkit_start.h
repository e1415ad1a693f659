// Starting the toolkit. When it cannot reach a window system (no display, a display that
// is gone, no Wayland compositor, a platform plugin that does not exist, a platform with no
// screen, an X screen without true colour) the toolkit ends the process with an abort or a
// crash and a page of its own text; here the process instead writes one line naming what
// is missing to standard error and ends with exit code 1.
#pragma once

#include <memory>

#include <QString>

class QApplication;

namespace velmora::framework {

// The toolkit's application object, or no return at all (exit code 1) when the window
// system cannot be reached. Messages the toolkit writes while it starts are held back and
// written once it has started; from then on they never wait for standard error. On X11 a
// density asked for in QT_FONT_DPI is honoured up to what lets the windows fit the screen,
// said in one line on standard error.
std::unique_ptr<QApplication> StartToolkit(int& argc, char** argv);

// What the environment tells about the window system the toolkit was asked for.
struct WindowSystemRequest {
  QString Platform;        // -platform, else QT_QPA_PLATFORM; empty when neither is given
  QString Display;         // -display, else DISPLAY
  QString WaylandDisplay;  // WAYLAND_DISPLAY
  QString DisplayGivenBy = QStringLiteral("DISPLAY");  // or "-display"
};

// The request from the environment and the toolkit's own options on the command line,
// which win over it (-platform NAME, -display NAME, each also with two dashes).
WindowSystemRequest RequestedWindowSystem(int argc, char** argv);

// The one line (without its line break) for a toolkit that could not start, from the
// request and the toolkit's fatal message, which lists the installed platform plugins.
QString CannotStartLine(const QString& program, const WindowSystemRequest& request,
                        const QString& fatal);

}  // namespace velmora::framework
