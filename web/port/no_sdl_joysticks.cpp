// The browser's SDL is built without joysticks: the page reads pads through the
// Gamepad API itself (web/page/gamepad.js). These answer the calls of the desktop's pad
// code, which the shared sources carry but the page never starts, with "no pad".
#include <SDL.h>

extern "C" {

int SDL_NumJoysticks() {
    return 0;
}
SDL_Joystick* SDL_JoystickOpen(int) {
    return nullptr;
}
int SDL_JoystickNumAxes(SDL_Joystick*) {
    return 0;
}
int SDL_JoystickNumHats(SDL_Joystick*) {
    return 0;
}
int SDL_JoystickNumButtons(SDL_Joystick*) {
    return 0;
}
Sint16 SDL_JoystickGetAxis(SDL_Joystick*, int) {
    return 0;
}
Uint8 SDL_JoystickGetHat(SDL_Joystick*, int) {
    return SDL_HAT_CENTERED;
}
Uint8 SDL_JoystickGetButton(SDL_Joystick*, int) {
    return 0;
}
}
