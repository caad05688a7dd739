// The damaged and foreign runs, each made from the base run by one change.
#include "tests/runs/damaged_samples.h"

#include "play/collisions.h"
#include "play/ship.h"
#include "play/sprite.h"
#include "runs/base64url.h"
#include "runs/build_identity.h"
#include "tests/runs/ordinary_play.h"
#include "tests/runs/raw_record.h"
#include "tests/support/split_mix.h"

namespace {

// Makes the table of bad runs from one good run, in three ways. Some samples alter the finished
// bytes or text, which leaves the check value as it was. Others go through sealedWith(), which
// changes a field of a RawRecord before it is written, so the check value is right and the reader
// has to refuse the field itself. The rest, such as the garbage and the oversized file, owe
// nothing to the good run's contents. Fixed seeds keep the table the same from call to call within
// a build.
constexpr Uint32 BASE_PASSES = 750;  // 30 seconds
constexpr Sint32 BASE_SCORE = 3 * POINTS_PER_KILL;
constexpr Sint32 BASE_LIVES = START_LIVES - 2;

RunRecord base;

std::string asString(const std::vector<Uint8>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// One character more than the text needs is set aside for the encoder, and the resize to the
// returned length drops it again.
std::string textOf(const std::vector<Uint8>& bytes) {
    std::string text(base64urlLength(bytes.size()) + 1, '\0');
    text.resize(toBase64url(bytes.data(), bytes.size(), &text[0], text.size()));
    return text;
}

// The false sends the sample to the file reader; link() sets true, which sends it to the text
// reader.
DamagedSample file(const std::string& name, const std::vector<Uint8>& bytes, RunError error) {
    return {name, false, asString(bytes), error};
}

DamagedSample link(const std::string& name, const std::string& text, RunError error) {
    return {name, true, text, error};
}

RawRecord baseRaw() {
    return RawRecord::of(sampleBaseRecord());
}

// The base's bytes with one field changed and the check sealed again.
template <typename Change>
std::vector<Uint8> sealedWith(Change change) {
    RawRecord raw = baseRaw();
    // The change has to come before bytes(), which works out the length and the check value from
    // the fields as they then stand.
    change(raw);
    return raw.bytes();
}

std::vector<Uint8> garbage(std::size_t size, std::uint64_t seed) {
    SplitMix random{seed};
    std::vector<Uint8> bytes(size);
    for (Uint8& b : bytes) {
        b = static_cast<Uint8>(random.below(256));
    }
    // Set after the random fill, which could have put a 'Q' here by chance. The size must be at
    // least 1.
    bytes[0] = 0x89;  // not 'Q': a file of some other kind
    return bytes;
}

}  // namespace

const RunRecord& sampleBaseRecord() {
    // Fills the one shared record anew on each call, so a reference handed out earlier sees the
    // same record rewritten with the same values.
    fillRecord(base, ordinaryPlay(BASE_PASSES, 11), BASE_SCORE, BASE_LIVES);
    return base;
}

std::vector<DamagedSample> damagedSamples() {
    const std::vector<Uint8> good = baseRaw().bytes();
    const std::string goodText = textOf(good);
    std::vector<Uint8> changed = good;
    // The check value is not made again, so it no longer agrees with the bytes: Damaged.
    changed[good.size() / 2] ^= 0x10;  // inside the packed controls
    std::vector<Uint8> longer = good;
    // The run is whole and its check value still right, but the data is one byte longer than the
    // length written in it.
    longer.push_back(0);
    std::vector<Uint8> huge(RUN_MAX_BYTES + 1, 0);
    // With a run's first three bytes in place, the size is what gets refused, not a foreign start.
    huge[0] = 'Q';
    huge[1] = 'V';
    huge[2] = 'R';
    // The last character of a text whose length leaves unused bits, with one of them set.
    std::string loose =
        textOf(std::vector<Uint8>(good.begin(), good.end() - (good.size() % 3 == 0)));
    // 'B' stands for 000001 and 'C' for 000010. An ending with spare bits has two or four of them,
    // so either letter sets one that an encoder leaves 0. The choice between them makes sure the
    // character really changes.
    loose.back() = loose.back() == 'B' ? 'C' : 'B';

    // For cut-one-character, a text of 100 characters is cut to 98 / 4 * 4 + 1 = 97, one over a
    // multiple of four, a length no encoding has.
    return {
        link("empty", "", RunError::Empty),
        link("address-only", "https://quarvix.example/#\n", RunError::Empty),
        link("not-base64", goodText.substr(0, 20) + "$%" + goodText.substr(20),
             RunError::NotBase64),
        link("not-a-run-text", textOf({'h', 'e', 'l', 'l', 'o', ' ', 'r', 'u', 'n'}),
             RunError::NotARun),
        file("not-a-run-file", garbage(300, 3), RunError::NotARun),
        link("too-short", textOf({'Q', 'V', 'R', RUN_FORMAT}), RunError::TooShort),
        link("cut-in-half", goodText.substr(0, goodText.size() / 2), RunError::CutShort),
        link("cut-one-character", goodText.substr(0, (goodText.size() - 2) / 4 * 4 + 1),
             RunError::CutShort),
        file("cut-file", std::vector<Uint8>(good.begin(), good.end() - 1), RunError::CutShort),
        file("byte-changed", changed, RunError::Damaged),
        link("loose-last-character", loose, RunError::Damaged),
        file("trailing-byte", longer, RunError::Malformed),
        file("too-large", huge, RunError::TooLarge),
        file("other-build", sealedWith([](RawRecord& r) { r.tag = buildTag() ^ 1; }),
             RunError::OtherBuild),
        file("other-version", sealedWith([](RawRecord& r) { r.version = "0.9.0"; }),
             RunError::OtherVersion),
        file("other-format", sealedWith([](RawRecord& r) { r.format = RUN_FORMAT + 1; }),
             RunError::OtherVersion),
        file("too-many-passes", sealedWith([](RawRecord& r) { r.passes = RUN_MAX_PASSES + 1; }),
             RunError::OutOfRange),
        file("no-passes", sealedWith([](RawRecord& r) { r.passes = 0; }), RunError::OutOfRange),
        file("too-many-lives", sealedWith([](RawRecord& r) { r.lives = START_LIVES + 1; }),
             RunError::OutOfRange),
        file("score-too-high", sealedWith([](RawRecord& r) {
                 // The highest score allowed is the product, and the field holds the score plus
                 // one. Adding 2 therefore stands for a score one point too high.
                 r.scorePlusOne = POINTS_PER_KILL * POOL_SIZE * r.passes + 2;
             }),
             RunError::OutOfRange),
        file("unknown-end", sealedWith([](RawRecord& r) { r.how = 2; }), RunError::OutOfRange),
        file("version-too-long",
             sealedWith([](RawRecord& r) { r.version = std::string(RUN_MAX_VERSION + 1, '9'); }),
             RunError::OutOfRange),
        file("length-too-large", sealedWith([](RawRecord& r) { r.lengthOff = 10; }),
             RunError::CutShort),
        file("controls-short", sealedWith([](RawRecord& r) { r.packed.pop_back(); }),
             RunError::Malformed),
        file("controls-long", sealedWith([](RawRecord& r) { r.packed.push_back(0); }),
             RunError::Malformed),
    };
}
