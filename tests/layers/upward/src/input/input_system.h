#pragma once
#include <SDL.h>
#include "fake_control.h"
#include "os/win32.h"
