// The size of a Wayland compositor's first output, read before the toolkit connects to it,
// against which a density is judged, as the toolkit will see the screen: the output's current
// mode in its own pixels, turned as the output is turned, divided by the output's scale.
// (An output scaled by a fraction is seen a little smaller than the toolkit sees it.)
#pragma once

#include <optional>

#include <QByteArray>
#include <QSize>

namespace velmora::framework {

// The first output of the compositor (WAYLAND_DISPLAY, or wayland-0, when the name is empty);
// nothing when it cannot be reached or shows no output, which the toolkit then reports itself.
std::optional<QSize> ReadWaylandOutputSize(const QByteArray& displayName);

}  // namespace velmora::framework
