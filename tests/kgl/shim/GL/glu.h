// GLU from our GL layer, for the game's sources built on it (see GL/gl.h beside this file).
#pragma once

#include "GL/gl.h"
