#include "sdl/sdl_internal.h"
#include "game/table.h"
