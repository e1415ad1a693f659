// Starting the toolkit. When it cannot reach a window system (no display, a display that
// is gone, no Wayland compositor, a platform plugin that does not exist) the toolkit ends
// the process with an abort and a page of its own text; here the process instead writes
// one line naming what is missing to standard error and ends with exit code 1.
#pragma once

#include <memory>

#include <QString>

class QApplication;

namespace velmora::framework {

// The toolkit's application object, or no return at all (exit code 1) when the window
// system cannot be reached. Messages the toolkit writes while it starts are held back and
// written once it has started.
std::unique_ptr<QApplication> StartToolkit(int& argc, char** argv);

// What the environment tells about the window system the toolkit was asked for.
struct WindowSystemRequest {
  QString platform;        // QT_QPA_PLATFORM, empty when unset
  QString display;         // DISPLAY
  QString waylandDisplay;  // WAYLAND_DISPLAY
};

// The one line (without its line break) for a toolkit that could not start, from the
// request and the toolkit's fatal message, which lists the installed platform plugins.
QString CannotStartLine(const QString& program, const WindowSystemRequest& request,
                        const QString& fatal);

}  // namespace velmora::framework
