// The scene table through our layer. No ES or GL header is seen here, so the GL names below
// are the layer's.
#include <cmath>
#include <iterator>
#include <vector>

#include "kgl.h"
#include "scene.h"

namespace layer_path {
using namespace kgl;
#include "scene_table.inc"
#include "state_table.inc"
}  // namespace layer_path

const std::vector<Scene>& layerScenes() { return layer_path::SCENES; }

unsigned layerError() { return kgl::glGetError(); }

const std::vector<StateCase>& layerStateCases() { return layer_path::STATE_CASES; }
