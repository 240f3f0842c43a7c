#include "game/scene.h"

#include "app/app.h"
#include "platform/gl_window.h"
