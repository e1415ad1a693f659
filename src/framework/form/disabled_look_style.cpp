#include "disabled_look_style.h"

#include <QStyleOption>
#include <QWidget>

namespace velmora::framework {
namespace {

// The option the widget made for this one drawing, with the enabled state put back if its
// window is disabled under a box. (The option is the widget's own local; the style only
// reads it.)
const QStyleOption* AsEnabled(const QStyleOption* option, const QWidget* widget) {
  if (option != nullptr && widget != nullptr && widget->window()->property(kDrawnAsEnabledProperty).toBool())
    const_cast<QStyleOption*>(option)->state |= QStyle::State_Enabled;
  return option;
}

}  // namespace

DisabledLookStyle::DisabledLookStyle(QStyle* base) : QProxyStyle(base) {}

void DisabledLookStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                      const QWidget* widget) const {
  QProxyStyle::drawPrimitive(element, AsEnabled(option, widget), painter, widget);
}

void DisabledLookStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const {
  QProxyStyle::drawControl(element, AsEnabled(option, widget), painter, widget);
}

void DisabledLookStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                           QPainter* painter, const QWidget* widget) const {
  QProxyStyle::drawComplexControl(control, static_cast<const QStyleOptionComplex*>(AsEnabled(option, widget)),
                                  painter, widget);
}

}  // namespace velmora::framework
