// The scene table on real OpenGL 1.1 and GLU (Mesa).
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <iterator>
#include <vector>

#include "scene.h"

namespace desktop_path {
#include "scene_table.inc"
#include "state_table.inc"
}  // namespace desktop_path

const std::vector<Scene>& desktopScenes() { return desktop_path::SCENES; }

unsigned desktopError() { return glGetError(); }

const std::vector<StateCase>& desktopStateCases() { return desktop_path::STATE_CASES; }
