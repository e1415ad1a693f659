#include "deferred_icon_style.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>

namespace velmora::framework {
namespace {

// Stands for one of the base style's icons and reads it the first time it is needed.
class DeferredIconEngine : public QIconEngine {
 public:
  DeferredIconEngine(QStyle* base, QStyle::StandardPixmap which) : base_(base), which_(which) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    return Icon().pixmap(size, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Icon().availableSizes(mode, state);
  }
  // A copy takes along an icon already read; one made earlier reads its own.
  QIconEngine* clone() const override { return new DeferredIconEngine(*this); }
  QString key() const override { return QStringLiteral("DeferredIconEngine"); }

 private:
  // The base style is asked once at most. If it is already destroyed by then, the icon stays empty
  // and later calls do not try again.
  const QIcon& Icon() {
    if (!read_ && base_ != nullptr) icon_ = base_->standardIcon(which_);
    read_ = true;
    return icon_;
  }

  // Becomes null when the style is destroyed, as an icon can outlive it.
  QPointer<QStyle> base_;
  QStyle::StandardPixmap which_;
  bool read_ = false;
  QIcon icon_;
};

}  // namespace

DeferredIconStyle::DeferredIconStyle() = default;

QIcon DeferredIconStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                      const QWidget* widget) const {
  switch (standardIcon) {
    case SP_ToolBarHorizontalExtensionButton:
    case SP_ToolBarVerticalExtensionButton:
      // The QIcon owns the engine. The option and widget are not kept, since they may be gone by
      // the first drawing.
      return QIcon(new DeferredIconEngine(baseStyle(), standardIcon));
    default:
      return QProxyStyle::standardIcon(standardIcon, option, widget);
  }
}

}  // namespace velmora::framework
