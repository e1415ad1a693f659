// The stop icon of the error boxes at the screen's density.
#pragma once

#include <QPixmap>

namespace velmora::framework {

// The icon drawn 32 pixels wide at 96 pixels per inch and in proportion elsewhere. At its
// own size it is the toolkit's image; at any other it is drawn at that size, so it is as
// sharp as the text beside it rather than an enlarged 32-pixel image.
QPixmap StopIcon(double pixelsPerInch);

}  // namespace velmora::framework
