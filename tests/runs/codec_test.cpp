// A record survives its bytes and its text unchanged, whatever it holds; the layout
// is the one the tests' own writer lays out; and the table of damaged and foreign runs
// each gets its own error and message, as does every byte changed and every cut.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "play/ship.h"
#include "runs/build_identity.h"
#include "runs/run_codec.h"
#include "tests/runs/damaged_samples.h"
#include "tests/runs/ordinary_play.h"
#include "tests/runs/raw_record.h"
#include "tests/support/split_mix.h"

namespace codec {
namespace {

// Round trips run records through the codec as bytes and as text, then hands the same readers
// altered input and expects a named error for each. A test usually fills `record` with
// fillRecord(), encodes it through bytesOf() or textOf(), decodes into `decoded`, and compares the
// two with sameRecord(). Both records are shared by the tests, so each test fills `record` before
// using it and every decode writes over the last result. The damaged input comes from
// damagedSamples(), and RawRecord supplies a second writing of the layout to compare against.
RunRecord record;  // static: a record is too large for a test's stack frame
RunRecord decoded;

// The buffer starts at the largest size and is cut to what encodeRun() returns. A refusal returns
// 0, so an empty vector means that nothing was written.
std::vector<Uint8> bytesOf(const RunRecord& r) {
    std::vector<Uint8> out(RUN_MAX_BYTES);
    out.resize(encodeRun(r, out.data(), out.size()));
    return out;
}

std::string textOf(const RunRecord& r) {
    std::string text(RUN_MAX_TEXT, '\0');
    text.resize(encodeRunText(r, &text[0], text.size()));
    return text;
}

::testing::AssertionResult sameRecord(const RunRecord& a, const RunRecord& b) {
    // strcmp() stops at the terminator, so whatever follows it in the version arrays does not
    // count as a difference.
    if (std::strcmp(a.version, b.version) != 0 || a.tag != b.tag) {
        return ::testing::AssertionFailure() << "version or tag differ";
    }
    if (a.end.passes != b.end.passes || a.end.score != b.end.score || a.end.lives != b.end.lives ||
        a.end.how != b.end.how) {
        return ::testing::AssertionFailure() << "ends differ";
    }
    // Runs only after the pass counts have proved equal, so one bound serves both records. Entries
    // past the last pass are not compared.
    for (Uint32 k = 0; k < a.end.passes; ++k) {
        if (a.controls[k] != b.controls[k]) {
            return ::testing::AssertionFailure() << "controls differ in pass " << k;
        }
    }
    return ::testing::AssertionSuccess();
}

struct Shape {
    const char* name;
    std::vector<Uint8> controls;
    Sint32 score;
    Sint32 lives;
    RunEndKind how;
};

std::vector<Shape> shapes() {
    std::vector<Uint8> everyCombination;
    // Goes through the values 0 to RUN_CONTROLS four times in order, so each follows its neighbour
    // and the highest is followed by 0.
    for (int i = 0; i < 4 * (RUN_CONTROLS + 1); ++i) {
        everyCombination.push_back(static_cast<Uint8>(i % (RUN_CONTROLS + 1)));
    }
    SplitMix random{9};
    // As many passes as a record may have, with values drawn evenly, so that packing finds no
    // habit to profit from.
    std::vector<Uint8> noise(RUN_MAX_PASSES);
    for (Uint8& c : noise) {
        c = static_cast<Uint8>(random.below(RUN_CONTROLS + 1));
    }
    // A score of -1 is the lowest used here. The layout stores the score plus one, so it is
    // written as 0.
    return {
        {"one pass, never played", {0}, -1, 0, RunEndKind::EndRequest},
        {"every combination", everyCombination, 0, START_LIVES, RunEndKind::EndRequest},
        {"three minutes to game over", ordinaryPlay(passesIn(3), 1), 12500, 0,
         RunEndKind::GameOver},
        {"the fullest record, noise", noise, 0, 1, RunEndKind::EndRequest},
    };
}

TEST(Codec, BytesAndTextGiveBackTheRecord) {
    for (const Shape& shape : shapes()) {
        fillRecord(record, shape.controls, shape.score, shape.lives);
        // Must follow fillRecord(), which sets the end to EndRequest whatever the shape says.
        record.end.how = shape.how;
        const std::vector<Uint8> bytes = bytesOf(record);
        ASSERT_FALSE(bytes.empty()) << shape.name;
        EXPECT_LE(bytes.size(), RUN_MAX_BYTES) << shape.name;
        ASSERT_EQ(decodeRun(bytes.data(), bytes.size(), decoded, nullptr), RunError::None)
            << shape.name;
        EXPECT_TRUE(sameRecord(record, decoded)) << shape.name;

        const std::string text = textOf(record);
        ASSERT_FALSE(text.empty()) << shape.name;
        ASSERT_EQ(decodeRunText(text.data(), text.size(), decoded, nullptr), RunError::None)
            << shape.name;
        EXPECT_TRUE(sameRecord(record, decoded)) << shape.name;
    }
}

TEST(Codec, ReadsALinkWhole_BrokenOverLines_OrSavedInAFile) {
    fillRecord(record, ordinaryPlay(passesIn(1), 2), 500, 3);
    const std::string text = textOf(record);
    std::string broken;
    // Cuts the text into pieces of 60 characters, the last perhaps shorter, each followed by a
    // line break and two spaces. The reader has to skip that white space in the middle of a run.
    for (std::size_t i = 0; i < text.size(); i += 60) {
        broken += text.substr(i, 60) + "\r\n  ";
    }
    // The second address has two '#' signs. The run follows the last one: taken from the first,
    // the text would begin with "x#", and '#' is not in the base64url alphabet.
    const std::string forms[] = {"https://quarvix.example/play/#" + text,
                                 "https://quarvix.example/#x#" + text, broken, "\n" + text + "\n"};
    for (const std::string& form : forms) {
        ASSERT_EQ(decodeRunText(form.data(), form.size(), decoded, nullptr), RunError::None)
            << form.substr(0, 40);
        EXPECT_TRUE(sameRecord(record, decoded));
        // The file reader gets the same characters, so it has to tell a saved link from the raw
        // bytes it is given further down.
        ASSERT_EQ(decodeRunFile(reinterpret_cast<const Uint8*>(form.data()), form.size(), decoded,
                                nullptr),
                  RunError::None);
    }
    const std::vector<Uint8> bytes = bytesOf(record);
    ASSERT_EQ(decodeRunFile(bytes.data(), bytes.size(), decoded, nullptr), RunError::None);
    EXPECT_TRUE(sameRecord(record, decoded));
}

TEST(Codec, LaysOutTheFieldsAsTheTestsWriterDoes) {
    // A score of 7000 is stored as 7001, which takes two varint bytes, 0xD9 0x36, so the
    // comparison covers a field longer than one byte.
    fillRecord(record, ordinaryPlay(passesIn(2), 3), 7000, 2);
    record.end.how = RunEndKind::GameOver;
    EXPECT_EQ(bytesOf(record), RawRecord::of(record).bytes());
}

TEST(Codec, RefusesToWriteWhatNoReaderWouldTake) {
    fillRecord(record, {0, 0}, 0, 1);
    // Zero and RUN_MAX_PASSES + 1 lie just outside the two ends of the allowed range.
    record.end.passes = 0;
    EXPECT_TRUE(bytesOf(record).empty());
    record.end.passes = RUN_MAX_PASSES + 1;
    EXPECT_TRUE(bytesOf(record).empty());
    // Back to a valid count, so that the small buffer is the only reason left to refuse. The tag
    // alone takes eight bytes, so no record fits.
    record.end.passes = 2;
    Uint8 small[8];
    EXPECT_EQ(encodeRun(record, small, sizeof small), 0u);
}

RunError decodeSample(const DamagedSample& s, RunOrigin& origin) {
    if (s.isText) {
        return decodeRunText(s.data.data(), s.data.size(), decoded, &origin);
    }
    return decodeRunFile(reinterpret_cast<const Uint8*>(s.data.data()), s.data.size(), decoded,
                         &origin);
}

TEST(Codec, GivesEachDamagedOrForeignRunItsError) {
    for (const DamagedSample& s : damagedSamples()) {
        RunOrigin origin;
        // Comparing names makes a failure print words instead of enum numbers. The std::string on
        // one side makes it a comparison of contents, not of pointers.
        EXPECT_EQ(runErrorName(decodeSample(s, origin)), std::string(runErrorName(s.error)))
            << s.name;
        EXPECT_EQ(decoded.end.passes, 0u) << s.name << ": a refused run leaves the record empty";
    }
}

TEST(Codec, NamesBothVersionsAndBothBuilds) {
    char ours[17];
    formatTag(buildTag(), ours);
    for (const DamagedSample& s : damagedSamples()) {
        RunOrigin origin;
        const RunError error = decodeSample(s, origin);
        char message[RUN_MAX_MESSAGE];
        runErrorMessage(error, origin, message, sizeof message);
        const std::string m = message;
        // The names here must match those in damagedSamples(): a sample under any other name gets
        // no message check in this test.
        if (s.name == "other-version") {
            EXPECT_NE(m.find("0.9.0"), std::string::npos) << m;
            EXPECT_NE(m.find(buildVersion()), std::string::npos) << m;
        }
        if (s.name == "other-build") {
            char theirs[17];
            // Repeats the change the sample makes, the tag's lowest bit flipped, to get the text
            // the message should show.
            formatTag(buildTag() ^ 1, theirs);
            EXPECT_NE(m.find(theirs), std::string::npos) << m;
            EXPECT_NE(m.find(ours), std::string::npos) << m;
        }
    }
}

TEST(Codec, HasAMessageAndANameOfItsOwnForEveryError) {
    std::set<std::string> messages;
    std::set<std::string> names;
    RunOrigin origin;
    std::strcpy(origin.version, "0.9.0");
    origin.known = true;
    // Relies on Malformed being the last error and on the values running on from 0 without gaps.
    // An error added after it would not be counted.
    const int count = static_cast<int>(RunError::Malformed) + 1;
    for (int e = 0; e < count; ++e) {
        char message[RUN_MAX_MESSAGE];
        runErrorMessage(static_cast<RunError>(e), origin, message, sizeof message);
        EXPECT_GT(std::strlen(message), 10u) << e;
        messages.insert(message);
        names.insert(runErrorName(static_cast<RunError>(e)));
    }
    // A set keeps equal strings once, so its size reaches the count only if no two errors share a
    // message.
    EXPECT_EQ(messages.size(), static_cast<std::size_t>(count));
    EXPECT_EQ(names.size(), static_cast<std::size_t>(count));
}

// Every single byte changed anywhere, and every cut, is refused: never another run.
TEST(Codec, RefusesEveryByteChangedAndEveryCut) {
    const std::vector<Uint8> good = RawRecord::of(sampleBaseRecord()).bytes();
    for (std::size_t i = 0; i < good.size(); ++i) {
        // Flips the lowest bit, the highest bit, or all eight: 'Q', 0x51, becomes 0x50, 0xD1 or
        // 0xAE. Which error results depends on the field hit, so only None is ruled out.
        for (int flip : {0x01, 0x80, 0xFF}) {
            std::vector<Uint8> bad = good;
            bad[i] = static_cast<Uint8>(bad[i] ^ flip);
            EXPECT_NE(decodeRun(bad.data(), bad.size(), decoded, nullptr), RunError::None)
                << "byte " << i << " ^ " << flip;
        }
    }
    // Stops one byte short of the whole run, since the full length is the valid one.
    for (std::size_t size = 0; size < good.size(); ++size) {
        EXPECT_NE(decodeRun(good.data(), size, decoded, nullptr), RunError::None) << size;
    }
}

// Garbage of every length, as bytes and as text, ends in an error (and returns).
TEST(Codec, RefusesGarbageOfEveryLength) {
    SplitMix random{21};
    const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    // The sizes are 1, 8, 15 and so on up to 596. Steps of 7 leave every remainder on division by
    // 4, so the text ends at each place in a base64 group.
    for (std::size_t size = 1; size < 600; size += 7) {
        std::vector<Uint8> bytes(size);
        std::string text(size, 'A');
        for (std::size_t i = 0; i < size; ++i) {
            bytes[i] = static_cast<Uint8>(random.below(256));
            text[i] = alphabet[random.below(64)];
        }
        // Starting with a run's own first three bytes takes the garbage past the test for foreign
        // files, to the checks behind it. Size 1 has room for the 'Q' alone.
        bytes[0] = 'Q';
        if (size > 2) {
            bytes[1] = 'V';
            bytes[2] = 'R';
        }
        EXPECT_NE(decodeRunFile(bytes.data(), size, decoded, nullptr), RunError::None) << size;
        EXPECT_NE(decodeRunText(text.data(), size, decoded, nullptr), RunError::None) << size;
    }
}

}  // namespace
}  // namespace codec
