#pragma once
#include "input/input_system.h"
  #  include <app/globals.h>
