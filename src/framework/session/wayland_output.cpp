/*
 * Asks a Wayland compositor for the size of the first output it announces, over a short-lived
 * connection of its own. The registry listener binds that output, whose listener fills an
 * OutputReading on the caller's stack; the reading is then turned into a size in logical pixels.
 * The callbacks run during the two round trips, while the reading is still alive. No connection, a
 * failed round trip or no usable current mode gives nullopt.
 */
#include "wayland_output.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

namespace velmora::framework {
namespace {

struct OutputReading {
  wl_output* output = nullptr;
  std::int32_t width = 0;  // of the current mode
  std::int32_t height = 0;
  std::int32_t transform = WL_OUTPUT_TRANSFORM_NORMAL;
  std::int32_t scale = 1;
};

void OnGeometry(void* data, wl_output* /*output*/, std::int32_t /*x*/, std::int32_t /*y*/,
                std::int32_t /*physicalWidth*/, std::int32_t /*physicalHeight*/, std::int32_t /*subpixel*/,
                const char* /*make*/, const char* /*model*/, std::int32_t transform) {
  static_cast<OutputReading*>(data)->transform = transform;
}

void OnMode(void* data, wl_output* /*output*/, std::uint32_t flags, std::int32_t width, std::int32_t height,
            std::int32_t /*refresh*/) {
  // An output may announce other modes as well; the size comes from the one in use.
  if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
  auto* reading = static_cast<OutputReading*>(data);
  reading->width = width;
  reading->height = height;
}

void OnDone(void* /*data*/, wl_output* /*output*/) {}

void OnScale(void* data, wl_output* /*output*/, std::int32_t factor) {
  static_cast<OutputReading*>(data)->scale = factor;
}

// Bound at version 2, the output sends no later events.
constexpr wl_output_listener kOutputListener = {
    .geometry = OnGeometry, .mode = OnMode, .done = OnDone, .scale = OnScale, .name = nullptr,
    .description = nullptr};

void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version) {
  auto* reading = static_cast<OutputReading*>(data);
  // Once an output is bound, later ones are passed over.
  if (reading->output != nullptr || std::strcmp(interface, wl_output_interface.name) != 0) return;
  // Binding above the announced version is a protocol error, hence the minimum. At version 1 no
  // scale event comes, and the scale stays 1.
  reading->output =
      static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, std::min(version, 2u)));
  wl_output_add_listener(reading->output, &kOutputListener, reading);
}

void OnGlobalRemove(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

constexpr wl_registry_listener kRegistryListener = {.global = OnGlobal, .global_remove = OnGlobalRemove};

}  // namespace

std::optional<QSize> ReadWaylandOutputSize(const QByteArray& displayName) {
  const std::unique_ptr<wl_display, void (*)(wl_display*)> display(
      wl_display_connect(displayName.isEmpty() ? nullptr : displayName.constData()), wl_display_disconnect);
  if (display == nullptr) return std::nullopt;
  // Declared after the display and so destroyed before it, while the connection still exists.
  const std::unique_ptr<wl_registry, void (*)(wl_registry*)> registry(wl_display_get_registry(display.get()),
                                                                      wl_registry_destroy);
  OutputReading reading;
  wl_registry_add_listener(registry.get(), &kRegistryListener, &reading);
  // The first round trip announces the globals and binds the output, the second brings its
  // geometry, mode and scale.
  const bool answered = wl_display_roundtrip(display.get()) >= 0 && wl_display_roundtrip(display.get()) >= 0;
  if (reading.output != nullptr) wl_output_destroy(reading.output);
  if (!answered || reading.width <= 0 || reading.height <= 0) return std::nullopt;
  QSize size(reading.width, reading.height);
  // The odd transform values are the quarter turns: a 3840 x 2160 mode with transform 1 and scale
  // 2 becomes 2160 x 3840, then 1080 x 1920.
  if (reading.transform % 2 != 0) size.transpose();  // turned by a quarter, flipped or not
  // Keeps the divisor at 1 or more, whatever factor was sent.
  const int scale = std::max(1, reading.scale);
  return QSize(size.width() / scale, size.height() / scale);
}

}  // namespace velmora::framework
