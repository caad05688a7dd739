// The record every moving object of the playing field is made of, the overlap
// test all collisions rest on, and the fixed-size pools the objects live in.
#ifndef QUARVIX_PLAY_SPRITE_H
#define QUARVIX_PLAY_SPRITE_H

#include <SDL.h>

constexpr int POOL_SIZE = 15;  // slots in the bullet, enemy and explosion pools

// An image, a rectangle on the display and an active flag. No initialisation of
// its own: whoever makes sprites sets what it uses.
class Sprite {
  public:
    // image := surface (never null); w, h := its size; x and y unchanged.
    void setImage(SDL_Surface* surface);
    // Top-left corner in pixels; values outside 16 bits keep their low 16 bits.
    void setPosition(Sint16 x, Sint16 y) {
        rectangle.x = x;
        rectangle.y = y;
    }
    // Moves by (dx, dy) pixels in 16-bit arithmetic, wrapping at its ends.
    void move(Sint16 dx, Sint16 dy);
    void setActive(Uint8 flag) { active = flag; }
    Uint8 isActive() const { return active; }
    // The sprite's own rectangle, writable.
    SDL_Rect& rect() { return rectangle; }
    const SDL_Rect& rect() const { return rectangle; }
    // Blits the whole image at the rectangle; SDL writes the clipped rectangle back,
    // so a sprite partly off the left edge jumps right on its next draw.
    void draw(SDL_Surface* destination);

    SDL_Surface* image;
    SDL_Rect rectangle;
    Uint8 active;
};

// Inclusive overlap: each rectangle covers x..x+w and y..y+h, so touching counts.
// Sums are formed in int and never wrap at 16 bits.
bool overlaps(const SDL_Rect& a, const SDL_Rect& b);

// The first slot of a pool whose flag is clear, in index order, or null when all
// POOL_SIZE are in use.
template <typename T>
T* firstFreeSlot(T* pool) {
    for (int i = 0; i < POOL_SIZE; ++i) {
        if (!pool[i].isActive()) {
            return &pool[i];
        }
    }
    return nullptr;
}

// Clears the flag of every slot of a new pool.
template <typename T>
void clearPool(T* pool) {
    for (int i = 0; i < POOL_SIZE; ++i) {
        pool[i].setActive(0);
    }
}

#endif
