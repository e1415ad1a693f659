// The stop icon of the error boxes at the screen's density.
#pragma once

#include <QPixmap>

namespace velmora::framework {

// The icon drawn 32 pixels wide at 96 pixels per inch and in proportion elsewhere, with as
// many pixels of the device as a screen of the given ratio has for each (a Wayland output
// at scale 2 has four). Where the style's image has that many pixels or more it is that
// image; where it would have to be enlarged the icon is drawn at the size itself, as sharp
// as the text beside it.
QPixmap StopIcon(double pixelsPerInch, qreal devicePixelRatio);

}  // namespace velmora::framework
