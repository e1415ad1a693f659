/*
 * Opens a short-lived connection to an X server, walks to the default screen and copies out its
 * root depth and pixel size, then looks up the root visual to learn its colour class. The
 * connection closes when the function returns, so the facts leave as plain values and nothing
 * points into the server's setup data.
 */
#include "x_screen.h"

#include <xcb/xcb.h>

#include <memory>

namespace velmora::framework {

std::optional<XScreenFacts> ReadXScreen(const QByteArray& displayName) {
  int screenNumber = 0;
  const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> connection(
      xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), &screenNumber), xcb_disconnect);
  // xcb_connect reports failure through an error state on the connection it returns, so a null
  // test alone would miss an unreachable server.
  if (connection == nullptr || xcb_connection_has_error(connection.get()) != 0) return std::nullopt;
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
  // For the name ":0.1" screenNumber is 1 and the loop steps once; a number past the last screen
  // runs rem down to 0 and gives nothing.
  for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
  if (screens.rem == 0) return std::nullopt;
  const xcb_screen_t& screen = *screens.data;
  XScreenFacts facts;
  facts.Depth = screen.root_depth;
  facts.Width = screen.width_in_pixels;
  facts.Height = screen.height_in_pixels;
  for (xcb_depth_iterator_t depths = xcb_screen_allowed_depths_iterator(&screen); depths.rem > 0;
       xcb_depth_next(&depths)) {
    for (xcb_visualtype_iterator_t visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem > 0;
         xcb_visualtype_next(&visuals)) {
      // The root names its visual only by id, so the class has to be found by searching the
      // depths; without a match TrueColour stays false.
      if (visuals.data->visual_id != screen.root_visual) continue;
      facts.TrueColour = visuals.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR ||
                         visuals.data->_class == XCB_VISUAL_CLASS_DIRECT_COLOR;
    }
  }
  return facts;
}

}  // namespace velmora::framework
