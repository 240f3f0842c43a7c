#include "sdl/sdl_core.h"
#include "game/table.h"
