#include "stop_icon.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QStyle>

#include "framework/form/scaling.h"

namespace velmora::framework {
namespace {

// The toolkit's image, and the figures of the drawing taken from it: a red disc 30 of its 32
// pixels across, a grey shadow below it to the right, and a white cross.
constexpr int kDesignSize = 32;
constexpr double kDiscDiameter = 30;
constexpr double kShadowOffset = 2;
constexpr double kCrossFrom = 8.5;
constexpr double kCrossTo = 21.5;
constexpr double kCrossWidth = 3.5;

QPixmap DrawnStopIcon(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(static_cast<double>(size) / kDesignSize, static_cast<double>(size) / kDesignSize);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x99, 0x99, 0x99));
  painter.drawEllipse(QRectF(kShadowOffset, kShadowOffset, kDiscDiameter, kDiscDiameter));
  painter.setBrush(QColor(0xFF, 0x00, 0x00));
  painter.drawEllipse(QRectF(0, 0, kDiscDiameter, kDiscDiameter));
  painter.setPen(QPen(Qt::white, kCrossWidth, Qt::SolidLine, Qt::FlatCap));
  painter.drawLine(QPointF(kCrossFrom, kCrossFrom), QPointF(kCrossTo, kCrossTo));
  painter.drawLine(QPointF(kCrossTo, kCrossFrom), QPointF(kCrossFrom, kCrossTo));
  return pixmap;
}

}  // namespace

QPixmap StopIcon(double pixelsPerInch, qreal devicePixelRatio) {
  const int size = RoundHalfAwayFromZero(kDesignSize * pixelsPerInch / kDesignPixelsPerInch);
  const int pixels = RoundHalfAwayFromZero(size * devicePixelRatio);
  // The style's icon where it has a source of that size or larger (it never enlarges one).
  const QIcon styleIcon = QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
  QPixmap icon = styleIcon.actualSize(QSize(pixels, pixels)) == QSize(pixels, pixels)
                     ? styleIcon.pixmap(QSize(pixels, pixels), 1.0)
                     : DrawnStopIcon(pixels);
  icon.setDevicePixelRatio(devicePixelRatio);
  return icon;
}

}  // namespace velmora::framework
