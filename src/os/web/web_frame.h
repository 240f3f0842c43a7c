// What the web backend's files share.
#pragma once

namespace weblayer {

// A frame is on the canvas: the browser gets its turn to show it and run its events.
void frameShown();

}  // namespace weblayer
