// The window font. The layouts were drawn for a 13-pixel sans serif; Liberation Sans has
// the same kind of face and is what the set-up installs, the others stand in when it is
// missing.
#pragma once

#include <QFont>

namespace velmora::framework {

constexpr int kDesignFontPixelSize = 13;

QFont WindowFont(bool bold, int pixelSize = kDesignFontPixelSize);

}  // namespace velmora::framework
