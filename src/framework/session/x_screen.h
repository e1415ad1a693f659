// What the toolkit cannot survive on an X display, read from the server before the toolkit
// connects to it: a screen without true colour (an 8-bit screen crashes it on the first
// paint), and the screen's size, against which a density is judged.
#pragma once

#include <optional>

#include <QByteArray>

namespace velmora::framework {

struct XScreenFacts {
  int Depth = 0;            // bits per pixel of the default screen's root window
  bool TrueColour = false;  // its root visual is TrueColor or DirectColor
  int Width = 0;            // in pixels
  int Height = 0;
};

// The default screen of the display (DISPLAY when the name is empty); nothing when the
// server cannot be reached, which the toolkit then reports itself.
std::optional<XScreenFacts> ReadXScreen(const QByteArray& displayName);

// The fewest bits of true colour the toolkit draws into.
constexpr int kLeastScreenDepth = 15;

}  // namespace velmora::framework
