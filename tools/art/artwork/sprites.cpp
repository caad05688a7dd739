// Grids of the ship, the enemy and the four bullets. Each character is one pixel;
// '.' is see-through. The ship is cold steel and blue, nose up; the enemy a violet
// alien with yellow eyes and red legs, so the two never read alike.
#include "sprites.h"

#include <cstdio>
#include <cstdlib>

#include "palette.h"

namespace {

// Turns text grids into indexed-colour canvases. The three draw functions each hold their picture
// as rows of characters, pass the rows through checkedGrid, and hand the result here with a list
// that gives each letter its colour. A fresh canvas the size of the grid is painted and passed to
// the caller, who owns it; nothing is cached, so a second call draws again. Letters have meaning
// only within one ink list: 'G' is a grey in the ship and a green in the enemy and bullets.
std::unique_ptr<Canvas> fromGrid(const std::vector<std::string>& grid,
                                 std::initializer_list<Ink> inks) {
    // The width comes from the first row alone, so the grid must have at least one row and the
    // others must match its length. Starting from TRANSPARENT matters because no ink list here has
    // an entry for '.', so those cells keep the starting value.
    auto canvas = std::make_unique<Canvas>(static_cast<int>(grid.front().size()),
                                           static_cast<int>(grid.size()), TRANSPARENT);
    // Drawn at 0, 0, a character's column and row are also its pixel's x and y.
    drawGrid(*canvas, 0, 0, grid, inks);
    return canvas;
}

}  // namespace

// The grid is 32 x 29, and its layout is relied on elsewhere: drawShipScene in splash.cpp places
// the engine glow by columns 10 and 21 and row 26, counted from zero, which fall in the two
// exhausts here. Moving the exhausts, or adding a row above them, means changing those numbers
// too.
std::unique_ptr<Canvas> drawShip() {
    // clang-format off
    const auto grid = checkedGrid({
        "...............WW...............",
        "...............LL...............",
        "..............LWWL..............",
        "..............GLLG..............",
        "..............GLLG..............",
        ".............GbBBbG.............",
        ".............GbBBbG.............",
        ".............GBBBBG.............",
        ".............GBBBBG.............",
        "............DGBBBBGD............",
        "............DGLLLLGD............",
        "...W........DGLWWLGD........W...",
        "...L.......DGGLWWLGGD.......L...",
        "...L.......DGRLWWLRGD.......L...",
        "...G......DGGRLWWLRGGD......G...",
        "...G.....DGGLRLWWLRLGGD.....G...",
        "..DGD...DGGLLRLWWLRLLGGD...DGD..",
        "..DGD..DGGLLWRLWWLRWLLGGD..DGD..",
        "..DGD.DGGLLWWLLLLLLWWLLGGD.DGD..",
        "..DGDDGGLLWWLGGLLGGLWWLLGGDDGD..",
        "..DGGGGLLWWLGGDGGDGGLWWLLGGGGD..",
        ".DGGGGLLLLLGGDDGGDDGGLLLLLGGGGD.",
        "DGRRRRRGGGGGDDDGGDDDGGGGGRRRRRGD",
        "DDDDDDDDDGGDD.DDDD.DDGGDDDDDDDDD",
        ".........DOOD......DOOD.........",
        ".........OYYO......OYYO.........",
        ".........OWWO......OWWO.........",
        "..........YY........YY..........",
        "..........OO........OO..........",
    });
    // clang-format on
    return fromGrid(grid, {{'W', 255, 255, 255},
                           {'L', 182, 182, 170},
                           {'G', 109, 109, 170},
                           {'D', 73, 73, 85},
                           {'B', 0, 109, 255},
                           {'b', 146, 219, 255},
                           {'R', 219, 36, 0},
                           {'O', 255, 146, 0},
                           {'Y', 255, 255, 85}});
}

// The grid is 32 x 22 including the empty top row, which counts towards the height: stamped at y
// 190 and scale 2, as in the splash, the dome starts at y 192. Case matters in the letters: 'p'
// and 'P' are two violets, 'R' the legs and 'r' their darker tips.
std::unique_ptr<Canvas> drawEnemy() {
    // A saucer-crab: lilac dome, a band of four eyes, running lights underneath
    // and six legs reaching down towards the player.
    // clang-format off
    const auto grid = checkedGrid({
        "................................",
        "..........dddddddddddd..........",
        "........ddpLLLLLLLLLLpdd........",
        "......ddpLLWWWLLLLWWWLLpdd......",
        ".....dpLLWWLLLLLLLLLLWWLLpd.....",
        "....dpPLLLLLLLLLLLLLLLLLLPpd....",
        "...dpPPLLLLLLLLLLLLLLLLLLPPpd...",
        "..dpPPPPPPPPPPPPPPPPPPPPPPPPpd..",
        ".dpPPPPPPPPPPPPPPPPPPPPPPPPPPpd.",
        "dpPGGPPPPPPPPGGPPGGPPPPPPPPGGPpd",
        "dPGYYGPPPPPPGYYGGYYGPPPPPPGYYGPd",
        "dPGYYGPPPPPPGYYGGYYGPPPPPPGYYGPd",
        "dpPGGPPPPPPPPGGPPGGPPPPPPPPGGPpd",
        ".dppPPPPPPPPPPPPPPPPPPPPPPPPppd.",
        "..ddppppppppppppppppppppppppdd..",
        "...ddOdddOdddOddddOdddOdddOdd...",
        "...R..dddddddd.RR.dddddddd..R...",
        "..RR.....R.....RR.....R.....RR..",
        "..R.....RR.....RR.....RR.....R..",
        ".RR.....R.....RRRR.....R.....RR.",
        ".R.....RR.....R..R.....RR.....R.",
        ".r.....r......r..r......r.....r.",
    });
    // clang-format on
    return fromGrid(grid, {{'d', 73, 0, 85},
                           {'p', 109, 0, 170},
                           {'P', 146, 36, 170},
                           {'L', 182, 109, 255},
                           {'W', 219, 182, 255},
                           {'G', 0, 146, 0},
                           {'Y', 219, 255, 0},
                           {'O', 255, 182, 0},
                           {'R', 219, 36, 0},
                           {'r', 109, 0, 0}});
}

// Each level has its own canvas size, growing from 2 x 6 to 10 x 14, so code that places or
// centres a bullet can't assume one size for all four.
std::unique_ptr<Canvas> drawBullet(int level) {
    // One list serves all four pictures, each using just some of its letters. Copying an
    // initializer_list doesn't copy its elements; they live as long as this variable, which covers
    // the calls below, but the list must not be kept after the function returns.
    const std::initializer_list<Ink> inks = {
        {'W', 255, 255, 255}, {'Y', 255, 255, 85},  {'O', 255, 146, 0},
        {'R', 219, 36, 0},    {'c', 146, 255, 255}, {'C', 0, 182, 255},
        {'g', 182, 255, 85},  {'G', 0, 219, 0},     {'E', 0, 109, 0}};
    // clang-format off
    switch (level) {
        // Two pixels wide and six high, running from white at the leading end through yellow and
        // orange to red.
        case 1:
            return fromGrid(checkedGrid({
                "WW",
                "WW",
                "YY",
                "YY",
                "OO",
                "RR",
            }), inks);
        // Both beams share one 6 x 8 canvas; the two middle columns are '.' in every row, so the
        // background shows between them.
        case 2:
            // Twin beams.
            return fromGrid(checkedGrid({
                "cc..cc",
                "WW..WW",
                "WW..WW",
                "WW..WW",
                "cc..cc",
                "CC..CC",
                "CC..CC",
                ".C..C.",
            }), inks);
        // 8 x 10 pixels, the last four rows narrowing from four pixels to two to form the tail.
        case 3:
            // A plasma ball with a short tail.
            return fromGrid(checkedGrid({
                "..gggg..",
                ".gWWWWg.",
                "gWWWWWWg",
                "gWWWWWWg",
                "GgWWWWgG",
                ".GggggG.",
                "..GggG..",
                "..GGGG..",
                "...EE...",
                "...EE...",
            }), inks);
        // Level 4 lands here, and so does any number outside 1 to 3: 0 or 9 also gives the 10 x 14
        // fireball rather than an error. A new level needs its own case above this one, as well as
        // a larger BULLET_COUNT.
        default:
            // A fireball.
            return fromGrid(checkedGrid({
                "....YY....",
                "...YWWY...",
                "..YWWWWY..",
                ".YWWWWWWY.",
                "YWWWWWWWWY",
                "YWWWWWWWWY",
                "OYWWWWWWYO",
                "OOYWWWWYOO",
                "ROOYYYYOOR",
                ".ROOYYOOR.",
                ".RROOOORR.",
                "..RROORR..",
                "...RRRR...",
                "....RR....",
            }), inks);
    }
    // clang-format on
}
