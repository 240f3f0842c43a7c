#include "audio/sound_system.h"
#include "../game/table.h"
#include "./sound_system.h"
