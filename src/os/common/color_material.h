// The colour-material fix-up every backend drawing through Mesa makes after a swap.
#pragma once

#include <GL/gl.h>

namespace oscommon {

// Mesa (seen on llvmpipe, 22.x) lets a glMaterial still queued when GL_COLOR_MATERIAL is
// enabled override the current colour, and does not re-apply an unchanged colour: a material
// set just before the enable stays in force where Windows drivers track the colour. Enabling
// again between frames, with nothing queued, makes it track; elsewhere this changes nothing.
inline void resyncColorMaterial() {
    if (!glIsEnabled(GL_COLOR_MATERIAL)) return;
    glDisable(GL_COLOR_MATERIAL);
    glEnable(GL_COLOR_MATERIAL);
}

}  // namespace oscommon
