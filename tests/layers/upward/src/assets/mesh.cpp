#include "audio/sound_system.h"
#include <GL/gl.h>
