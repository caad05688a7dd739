// rand() and srand() as glibc has them, for the builds whose C library has another
// generator (the browser's and Windows'): the additive feedback generator of
// random_r (TYPE_3: 31 words, taps 3 and 31), seeded with 1 when never seeded. The
// game never seeds it, so its sky and its launches follow this sequence on the
// desktop, and with this file in every other build too.
#include <cstdlib>

namespace {

constexpr int DEGREE = 31;
constexpr int SEPARATION = 3;

struct Generator {
    int words[DEGREE];
    int front;  // index of the word added to next
    int rear;
    bool seeded;
};

Generator generator;

void seed(unsigned int s) {
    Generator& g = generator;
    // glibc's seeding: 16807 x mod 2^31 - 1 by Schrage's method, seed 0 taken as 1.
    int word = s == 0 ? 1 : static_cast<int>(s);
    g.words[0] = word;
    for (int i = 1; i < DEGREE; ++i) {
        const long hi = word / 127773;
        const long lo = word % 127773;
        long next = 16807 * lo - 2836 * hi;
        if (next < 0) {
            next += 2147483647;
        }
        word = static_cast<int>(next);
        g.words[i] = word;
    }
    g.front = SEPARATION;
    g.rear = 0;
    g.seeded = true;
    for (int i = 0; i < 10 * DEGREE; ++i) {
        std::rand();
    }
}

}  // namespace

extern "C" void srand(unsigned int s) {
    seed(s);
}

extern "C" int rand() {
    Generator& g = generator;
    if (!g.seeded) {
        seed(1);
    }
    const unsigned int sum =
        static_cast<unsigned int>(g.words[g.front]) + static_cast<unsigned int>(g.words[g.rear]);
    g.words[g.front] = static_cast<int>(sum);
    const int result = static_cast<int>(sum >> 1);
    g.front = (g.front + 1) % DEGREE;
    g.rear = (g.rear + 1) % DEGREE;
    return result;
}
