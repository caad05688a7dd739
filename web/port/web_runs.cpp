// Recording the player's runs in the page and playing the runs it is handed: the
// bridge between runs/ and the page's Module. Every buffer is static; nothing here
// allocates, before a run or in it.
#include "web/port/web_runs.h"

#include <emscripten.h>

#include "play/play_public.h"
#include "runs/frame_hash.h"
#include "runs/run_codec.h"
#include "runs/run_platform.h"

namespace {

Uint8 handed[RUN_MAX_TEXT + 1];  // the run the page handed: a file's bytes or a link
Uint8 recordBytes[RUN_MAX_BYTES];
char recordText[RUN_MAX_TEXT + 1];
char message[RUN_MAX_MESSAGE];
bool watching = false;
int (*shownFlip)(SDL_Surface*) = nullptr;  // the flip the hashing one hands on to

// Copies Module.quarvixPlayback into out: the count of its bytes, capacity + 1 when
// they don't fit, -1 when the page handed none. *isLink: 1 for a link's text.
EM_JS(int, quarvixTakePlayback, (Uint8 * out, int capacity, int* isLink), {
    const handed = Module['quarvixPlayback'];
    if (!handed)
        return -1;
    const bytes = handed['bytes'];
    HEAP32[isLink >> 2] = handed['link'] ? 1 : 0;
    if (bytes.length > capacity)
        return capacity + 1;
    HEAPU8.set(bytes, out);
    return bytes.length;
});

EM_JS(bool, quarvixWantsFlipHashes, (), { return !!Module['onFlipHash']; });

EM_JS(void, quarvixTellFlipHash, (const char* hex), { Module['onFlipHash'](UTF8ToString(hex)); });

EM_JS(void, quarvixTellRefused, (const char* text, const char* name), {
    if (Module['onPlaybackRefused'])
        Module['onPlaybackRefused'](UTF8ToString(text), UTF8ToString(name));
});

EM_JS(void, quarvixTellRecorded, (const Uint8* bytes, int size, const char* text), {
    if (Module['onRunRecorded'])
        Module['onRunRecorded'](HEAPU8.slice(bytes, bytes + size), UTF8ToString(text));
});

// The watched run's end as it was seen here; mismatch is the message when it is not
// the end the record holds.
EM_JS(void, quarvixTellWatched, (bool same, int passes, int score, int lives, const char* mismatch),
      {
          if (Module['onPlaybackEnded'])
              Module['onPlaybackEnded'](same, {'passes' : passes, 'score' : score, 'lives' : lives},
                                        UTF8ToString(mismatch));
      });

// For the tests: each flip's frame hash, as every reader of runs prints it.
int hashingFlip(SDL_Surface* surface) {
    const int status = shownFlip(surface);
    char hex[17];
    formatFrameHash(frameHash(surface), hex);
    quarvixTellFlipHash(hex);
    return status;
}

// Decodes the handed run into runRecord; origin gets what could be read of its maker.
RunError readHanded(int size, bool isLink, RunOrigin& origin) {
    if (size > static_cast<int>(RUN_MAX_TEXT)) {
        return RunError::TooLarge;
    }
    const auto count = static_cast<std::size_t>(size);
    if (isLink) {
        return decodeRunText(reinterpret_cast<const char*>(handed), count, runRecord, &origin);
    }
    return decodeRunFile(handed, count, runRecord, &origin);
}

}  // namespace

bool startPageRun(const Platform& inner) {
    int isLink = 0;
    const int size = quarvixTakePlayback(handed, static_cast<int>(RUN_MAX_TEXT), &isLink);
    watching = size >= 0;
    if (watching) {
        RunOrigin origin;
        const RunError error = readHanded(size, isLink != 0, origin);
        if (error != RunError::None) {
            runErrorMessage(error, origin, message, sizeof message);
            quarvixTellRefused(message, runErrorName(error));
            return false;
        }
        startPlaying(inner);
    } else {
        startRecording(inner);
    }
    if (quarvixWantsFlipHashes()) {
        shownFlip = platform.flip;
        platform.flip = hashingFlip;
    }
    return true;
}

bool watchingRun() {
    return watching;
}

void tellRunEnded(RunEndKind how, int score, int lives) {
    if (watching) {
        const RunEnd seen = endSeen(how);
        const bool same = endMatchesRecord(seen);
        message[0] = '\0';
        if (!same) {
            endMismatchMessage(runRecord.end, seen, message, sizeof message);
        }
        quarvixTellWatched(same, static_cast<int>(seen.passes), seen.score, seen.lives, message);
        return;
    }
    finishRecording(how, score, lives);
    const std::size_t size = encodeRun(runRecord, recordBytes, sizeof recordBytes);
    const std::size_t length = encodeRunText(runRecord, recordText, sizeof recordText);
    if (size > 0 && length > 0) {
        quarvixTellRecorded(recordBytes, static_cast<int>(size), recordText);
    }
}
