// The head-up display and its digit text.
#include "display/hud.h"

#include <cstdio>

#include "play/play_public.h"
#include "shell/shell_public.h"

SDL_Rect scoreLabelRect;
SDL_Rect livesLabelRect;
// Shared by both numbers: drawHud draws each before formatting the next over it.
char numberText[NUMBER_TEXT_SIZE];

// Reads the display's width, so screen must be set first; a width of 640 puts the score label at x
// 540.
void setHudLabelRects() {
    livesLabelRect.x = 0;
    livesLabelRect.y = HUD_TOP;
    scoreLabelRect.x = static_cast<Sint16>(screen->w - SCORE_LABEL_INSET);
    scoreLabelRect.y = HUD_TOP;
}

int textLength(const char* text) {
    int n = 0;
    while (text[n] != '\0') {
        ++n;
    }
    return n;
}

void drawNumber(SDL_Surface* destination, int x, int y, const char* text) {
    // A position exactly at the width or height passes; the blit's clipping draws nothing there.
    if (x < 0 || y < 0 || x > destination->w || y > destination->h) {
        return;
    }
    SDL_Rect source;
    source.y = 0;
    // The width copied comes from the sheet, but cells are found by the fixed stride.
    source.w = static_cast<Uint16>(numsImage->w / 10);
    source.h = static_cast<Uint16>(numsImage->h);
    SDL_Rect target = {};
    target.y = static_cast<Sint16>(y);
    const int n = textLength(text);
    int glyph = -1;  // none yet in this call
    for (int i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == ' ') {
            continue;
        }
        if (c >= '0' && c <= '9') {
            glyph = c - '0';
        }
        // A leading minus has no digit to repeat: "-5" shows only the 5, one place in, while "1-2"
        // shows 1, 1, 2.
        if (glyph < 0) {
            continue;
        }
        source.x = static_cast<Sint16>(DIGIT_CELL_STRIDE * glyph);
        // Skipped characters still take up their place. Set afresh each time, as the blit may
        // write a clipped position into target.
        target.x = static_cast<Sint16>(x + GLYPH_ADVANCE * i);
        SDL_UpperBlit(numsImage, &source, destination, &target);
    }
}

void drawHud() {
    SDL_UpperBlit(livesImage, nullptr, screen, &livesLabelRect);
    std::snprintf(numberText, sizeof numberText, "%d", ship->score());
    // At 5 pixels a character, the inset of 50 has room for ten.
    drawNumber(screen, screen->w - SCORE_NUMBER_INSET, HUD_TOP, numberText);
    SDL_UpperBlit(scoreImage, nullptr, screen, &scoreLabelRect);
    std::snprintf(numberText, sizeof numberText, "%d", ship->lives());
    drawNumber(screen, LIVES_NUMBER_X, HUD_TOP, numberText);
}
