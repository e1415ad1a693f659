// The program's windows drawn as they look enabled while an error box has them disabled:
// a window system disables the owner of a modal box without changing how its controls look.
#pragma once

#include <QProxyStyle>

namespace velmora::framework {

// The dynamic property that marks a window disabled under a box, drawn as enabled.
inline constexpr char kDrawnAsEnabledProperty[] = "drawnAsEnabled";

class DisabledLookStyle : public QProxyStyle {
  Q_OBJECT

 public:
  // Takes base over, as every proxy does.
  explicit DisabledLookStyle(QStyle* base);

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget = nullptr) const override;
};

}  // namespace velmora::framework
