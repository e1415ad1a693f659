// A window's frame drawn by the program itself, for window systems that leave the frame to
// the client (Wayland). The toolkit's own frame there offers minimize, maximize and close on
// every window, whatever the window has; this one has the window's system menu under its
// icon, its title and only its own buttons, and, for a sizeable window, a border to size it by.
//
// The frame is the window's contents margins, with the caption and the border drawn in them:
// whatever layout the window has stands inside it, and the window's size is its outer size.
#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>

#include "framework/form/scaling.h"

class QWidget;

namespace velmora::framework {

class CaptionBar;

// Moves or sizes a window by the mouse where the window system does not do it itself (a
// platform without interactive moves): the window follows the pointer from where it was
// pressed.
class PointerFollow {
 public:
  // No edges: the window is moved.
  void Begin(QWidget* window, const QPointF& globalPosition, Qt::Edges edges);
  bool Active() const { return window_ != nullptr; }
  void End() { window_ = nullptr; }
  void Follow(const QPointF& globalPosition) const;

 private:
  QWidget* window_ = nullptr;
  QPoint start_;
  QRect startGeometry_;
  Qt::Edges edges_;
};

class ProgramFrame : public QObject {
  Q_OBJECT

 public:
  enum class Border { Sizeable, Fixed };

  // Whether the windows of this session are framed by the program: on a Wayland connection.
  static bool Needed();

  // The flags that leave a window to the program's frame: the toolkit gives up frameless for
  // a window that asks for any caption or button of its frame.
  static Qt::WindowFlags FramelessFlags(Qt::WindowFlags flags);

  // Frames a top-level window that has not been shown yet; the frame belongs to the window.
  // Every such window has the system menu and a close button; minimizeButton adds the
  // minimize button, and Minimize in the system menu.
  ProgramFrame(QWidget* window, bool minimizeButton, Border border);

  // Sizes the caption and the border for a screen of the given pixels per inch, as the
  // window's own layout is.
  void ApplyScaling(double pixelsPerInch);

  // Opens the window's system menu below its button, as Alt+Space does.
  void OpenSystemMenu();

  // The room the frame takes around the window's contents, as it is scaled now and as it would
  // be at the density the layouts were drawn for.
  QMargins Margins() const { return margins_; }
  QMargins DesignMargins() const { return MarginsFor(kDesignPixelsPerInch); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QMargins MarginsFor(double pixelsPerInch) const;
  void Arrange();
  // The sides a press at the point sizes the window by; none inside the border.
  Qt::Edges EdgesAt(const QPoint& point) const;
  void PaintBorder() const;

  QWidget* window_;
  Border border_;
  CaptionBar* caption_;
  PointerFollow follow_;  // sizing, where the platform does not do it
  QMargins margins_;
};

}  // namespace velmora::framework
