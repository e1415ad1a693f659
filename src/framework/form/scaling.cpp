/*
 * Picks a layout's density from the screen, then turns it into font and control sizes.
 * LayoutPixelsPerInch caps the screen's own density by what FittingPixelsPerInch allows; the font
 * size follows that density, while ScaledRect follows the measured text height instead.
 */
#include "framework/form/scaling.h"

#include <algorithm>
#include <cmath>

#include <QScreen>

namespace velmora::framework {

int RoundHalfAwayFromZero(double value) { return static_cast<int>(std::round(value)); }

int FittingPixelsPerInch(int screenWidth, int screenHeight) {
  const double scale = std::min(static_cast<double>(screenWidth) / kDesignScreenWidth,
                                static_cast<double>(screenHeight) / kDesignScreenHeight);
  // The cast drops the fraction, so the layout never outgrows the screen: 1280 x 720 gives min(2,
  // 1.5), so 144. Smaller screens still get 96.
  return std::max(static_cast<int>(kDesignPixelsPerInch), static_cast<int>(kDesignPixelsPerInch * scale));
}

double LayoutPixelsPerInch(const QScreen* screen) {
  if (screen == nullptr) return kDesignPixelsPerInch;
  const QRect area = screen->geometry();
  return std::min(screen->logicalDotsPerInchY(),
                  static_cast<double>(FittingPixelsPerInch(area.width(), area.height())));
}

int ScaledFontPixelSize(int designPixelSize, double pixelsPerInch) {
  if (pixelsPerInch == kDesignPixelsPerInch) return designPixelSize;
  return RoundHalfAwayFromZero(designPixelSize * pixelsPerInch / kDesignPixelsPerInch);
}

QRect ScaledRect(const QRect& design, int textHeight, int designTextHeight) {
  if (textHeight == designTextHeight) return design;
  const double ratio = static_cast<double>(textHeight) / designTextHeight;
  const int left = RoundHalfAwayFromZero(design.left() * ratio);
  const int top = RoundHalfAwayFromZero(design.top() * ratio);
  // Left plus width, since QRect::right() is one less. From 15 to 18, edges 3 and 7 become 4 and
  // 8.
  const int right = RoundHalfAwayFromZero((design.left() + design.width()) * ratio);
  const int bottom = RoundHalfAwayFromZero((design.top() + design.height()) * ratio);
  return QRect(left, top, right - left, bottom - top);
}

}  // namespace velmora::framework
