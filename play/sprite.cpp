// Sprite operations and the overlap test.
#include "play/sprite.h"

void Sprite::setImage(SDL_Surface* surface) {
    image = surface;
    rectangle.w = static_cast<Uint16>(surface->w);
    rectangle.h = static_cast<Uint16>(surface->h);
}

void Sprite::move(Sint16 dx, Sint16 dy) {
    rectangle.x = static_cast<Sint16>(rectangle.x + dx);
    rectangle.y = static_cast<Sint16>(rectangle.y + dy);
}

void Sprite::draw(SDL_Surface* destination) {
    // Our own rectangle, not a copy: the blit's clipped write-back is part of the game.
    SDL_UpperBlit(image, nullptr, destination, &rectangle);
}

bool overlaps(const SDL_Rect& a, const SDL_Rect& b) {
    return int{a.y} + int{a.h} >= int{b.y} && int{a.y} <= int{b.y} + int{b.h} &&
           int{a.x} + int{a.w} >= int{b.x} && int{a.x} <= int{b.x} + int{b.w};
}
