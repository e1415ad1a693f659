// The scaling of a stored layout to the screen and the font it meets.
//
// A layout is drawn for 96 pixels per inch and for a window font whose line of text is
// kDesignTextHeight pixels high. On another screen the font's pixel size is first scaled
// by the screen's pixels per inch; then, if a line of the resulting font is not
// kDesignTextHeight high, every control's edges are scaled by the ratio of the two
// heights, and so is the window's client area, so the whole layout shows; the frame around
// it stays as the window system draws it.
#pragma once

#include <QRect>

class QScreen;

namespace velmora::framework {

constexpr double kDesignPixelsPerInch = 96.0;

// A line of Liberation Sans at 13 pixels, the face the layouts are kept for, is 15
// pixels high here; the layouts' own figures assume that line.
constexpr int kDesignTextHeight = 15;

// The layouts were drawn to fit a 640 x 480 screen at 96 pixels per inch. On a larger
// screen a density is honoured up to the one at which that screen becomes this one (in its
// shorter proportion), so the windows always fit.
constexpr int kDesignScreenWidth = 640;
constexpr int kDesignScreenHeight = 480;
int FittingPixelsPerInch(int screenWidth, int screenHeight);

// The density the layouts are scaled for on the screen: its logical pixels per inch, up to
// the fitting density of its size; the design's 96 without a screen.
double LayoutPixelsPerInch(const QScreen* screen);

// Halves go away from zero, as the layouts' figures were always rounded.
int RoundHalfAwayFromZero(double value);

int ScaledFontPixelSize(int designPixelSize, double pixelsPerInch);

// Scales the left, top, right and bottom edges, each rounded on its own, so neighbouring
// controls stay flush.
QRect ScaledRect(const QRect& design, int textHeight, int designTextHeight = kDesignTextHeight);

}  // namespace velmora::framework
