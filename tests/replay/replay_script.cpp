// Reading the text form of a replay script.
#include "tests/replay/replay_script.h"

#include <cstdlib>
#include <map>
#include <sstream>

namespace {

// Names must match exactly, in lower case. *key is left unset when the name is unknown, so check
// the result before using it.
bool keyNamed(const std::string& name, SDLKey* key) {
    static const std::map<std::string, SDLKey> keys = {
        {"left", SDLK_LEFT},     {"right", SDLK_RIGHT},   {"up", SDLK_UP}, {"down", SDLK_DOWN},
        {"space", SDLK_SPACE},   {"escape", SDLK_ESCAPE}, {"f5", SDLK_F5}, {"a", SDLK_a},
        {"return", SDLK_RETURN}, {"lshift", SDLK_LSHIFT},
    };
    const auto it = keys.find(name);
    if (it == keys.end()) {
        return false;
    }
    *key = it->second;
    return true;
}

// Empty items are dropped: "a,,up" gives two names, and an empty list gives none.
std::vector<std::string> splitCommas(const std::string& list) {
    std::vector<std::string> items;
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ',')) {
        if (!item.empty()) {
            items.push_back(item);
        }
    }
    return items;
}

// The whole text must be a decimal number: "12x" fails because strtoll stops at the x. Empty text
// needs its own test, since there the end pointer is already at the terminator. *value is written
// even on failure.
bool readNumber(const std::string& text, long long* value) {
    char* end = nullptr;
    *value = std::strtoll(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0';
}

// Adds one word of a pass line to *input. The two list words are handled first because their
// values aren't numbers; whatever gets past them must have a numeric value. The message in *error
// has no line number, which the caller puts in front.
bool readPassWord(const std::string& word, fake::PassInput* input, std::string* error) {
    const std::size_t eq = word.find('=');
    const std::string name = word.substr(0, eq);
    // Without '=', eq + 1 would wrap round to 0 and take the whole word as its value. With the
    // empty value, a bare "dx" is refused as a bad word, while a bare "hold" adds no keys.
    const std::string value = eq == std::string::npos ? "" : word.substr(eq + 1);
    long long n = 0;
    if (name == "hold") {
        for (const std::string& keyName : splitCommas(value)) {
            SDLKey key;
            if (!keyNamed(keyName, &key)) {
                *error = "unknown key " + keyName;
                return false;
            }
            input->keys.push_back(key);
        }
        return true;
    }
    if (name == "events") {
        for (const std::string& eventName : splitCommas(value)) {
            SDLKey key;
            if (eventName == "quit") {
                input->events.push_back(fake::windowClose());
            } else if (keyNamed(eventName, &key)) {
                input->events.push_back(fake::keyDown(key));
            } else {
                *error = "unknown event " + eventName;
                return false;
            }
        }
        return true;
    }
    if (!readNumber(value, &n)) {
        *error = "bad word " + word;
        return false;
    }
    if (name == "dx") {
        input->dx = static_cast<int>(n);
    } else if (name == "dy") {
        input->dy = static_cast<int>(n);
    } else if (name == "buttons") {
        input->buttons = static_cast<Uint8>(n);
    } else if (name == "len") {
        input->lengthMs = static_cast<Uint32>(n);
    } else {
        *error = "bad word " + word;
        return false;
    }
    return true;
}

}  // namespace

// Fills *script as it goes, so after a failure it still holds what the earlier lines gave.
// Directives may stand anywhere between pass lines, as they touch only their own fields.
bool parseReplayScript(const std::string& text, ReplayScript* script, std::string* error) {
    std::stringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        // With no '#', find gives npos and the whole line is kept. Lines left blank are skipped
        // below but still counted, so messages match the file.
        line = line.substr(0, line.find('#'));
        std::stringstream words(line);
        std::string first;
        if (!(words >> first)) {
            continue;
        }
        long long n = 0;
        std::string word;
        if (first == "start" || first == "capture" || first == "sdlflip") {
            // For start and sdlflip the last number on the line wins, while capture collects them
            // all in a set, where repeats merge.
            while (words >> word) {
                if (!readNumber(word, &n)) {
                    *error = where + "bad number " + word;
                    return false;
                }
                if (first == "start") {
                    script->startMs = static_cast<Uint32>(n);
                } else if (first == "sdlflip") {
                    script->libraryFlipEvery = static_cast<long>(n);
                } else {
                    script->capturePasses.insert(static_cast<long>(n));
                }
            }
            continue;
        }
        // A count of 0 is allowed and adds no passes, though its words are still checked.
        if (!readNumber(first, &n) || n < 0) {
            *error = where + "expected a pass count, found " + first;
            return false;
        }
        fake::PassInput input;
        while (words >> word) {
            if (!readPassWord(word, &input, error)) {
                *error = where + *error;
                return false;
            }
        }
        for (long long i = 0; i < n; ++i) {
            // The pass is copied in before the events are cleared: "3 hold=space events=f5" gives
            // three passes holding space, with the F5 press in the first alone.
            script->passes.push_back(input);
            // Events belong to the first pass of the run only.
            input.events.clear();
        }
    }
    return true;
}
