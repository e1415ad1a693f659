// The program's style: the toolkit's own, except that the icons a widget asks for when it is
// made but shows only in rare cases (a menu bar's button for items that do not fit) are read
// when first drawn, not at start.
#pragma once

#include <QProxyStyle>

namespace velmora::framework {

class DeferredIconStyle : public QProxyStyle {
  Q_OBJECT

 public:
  DeferredIconStyle();

  QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
};

}  // namespace velmora::framework
