// For the game's sources built on our GL layer natively: their GL names are the layer's.
// Only the build that draws the game through the layer has this folder on its include path.
#pragma once

#include "kgl.h"

using namespace kgl;
