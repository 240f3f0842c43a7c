#include "common/window_rules.h"
#include "desktop/desktop.h"
#include "sdl/sdl_host.h"
