// One frame of ball motion: cushions, friction, contacts, then the position update.
#pragma once

#include "game/table.h"

void stepBalls();
void bounceOffCushions(Ball& ball);
void resolveContact(Ball& a, Ball& b);
