// Placeholder until the input system lands; replaced by input_system.cpp.
#include "input/input_system.h"

InputSystem::InputSystem() {}
InputSystem::~InputSystem() {}
// Zero is S_OK, so callers see success although no device is opened.
HRESULT InputSystem::init(HINSTANCE, HWND) { return 0; }
HRESULT InputSystem::poll() { return 0; }
uint16_t InputSystem::getKeyState(uint16_t) { return 0; }
// Both outputs are written, so a caller's uninitialised variables still end up defined.
void InputSystem::getMousePosition(int32_t& x, int32_t& y) { x = 0; y = 0; }
void InputSystem::getMouseDelta(int32_t& dx, int32_t& dy) { dx = 0; dy = 0; }
void InputSystem::setMouseRect(int32_t, int32_t, int32_t, int32_t) {}
