// The tests' own writer of a record's layout.
#include "tests/runs/raw_record.h"

#include "runs/control_packing.h"
#include "runs/crc32.h"
#include "runs/run_codec.h"

namespace {

// Writes a run record byte by byte, apart from the codec's own writer, so that tests can compare
// the two or spoil a single field. RawRecord::of() copies a record into plain fields, a test may
// change them, and bytes() then lays them out with a fresh length and check value.
void varint(std::vector<Uint8>& out, Uint32 value) {
    while (value >= 0x80) {
        // Low seven bits first, the top bit saying more follow: 300 becomes 0xAC 0x02.
        out.push_back(static_cast<Uint8>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<Uint8>(value));
}

void little(std::vector<Uint8>& out, Uint64 value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<Uint8>(value >> (8 * i)));
    }
}

}  // namespace

RawRecord RawRecord::of(const RunRecord& record) {
    RawRecord raw;
    raw.format = RUN_FORMAT;
    raw.version = record.version;
    raw.tag = record.tag;
    raw.passes = record.end.passes;
    // A score of -1 becomes 0, so the field needs no sign.
    raw.scorePlusOne = static_cast<Uint32>(record.end.score + 1);
    raw.lives = static_cast<Uint8>(record.end.lives);
    raw.how = static_cast<Uint8>(record.end.how);
    raw.packed.resize(RUN_MAX_BYTES);
    raw.packed.resize(
        packControls(record.controls, record.end.passes, raw.packed.data(), raw.packed.size()));
    return raw;
}

std::vector<Uint8> RawRecord::bytes() const {
    std::vector<Uint8> head(magic.begin(), magic.end());
    head.push_back(format);
    head.push_back(static_cast<Uint8>(version.size()));
    head.insert(head.end(), version.begin(), version.end());
    std::vector<Uint8> body;
    little(body, tag, 8);
    varint(body, passes);
    varint(body, scorePlusOne);
    body.push_back(lives);
    body.push_back(how);
    varint(body, static_cast<Uint32>(packed.size()));
    body.insert(body.end(), packed.begin(), packed.end());
    // The whole length counts its own field: one byte more until it holds.
    const std::size_t rest = head.size() + body.size() + 4;
    std::size_t total = rest + 1;
    // With rest at 127, a total of 128 needs a two-byte field, so the total becomes 129, which
    // holds.
    for (;;) {
        std::vector<Uint8> field;
        varint(field, static_cast<Uint32>(total));
        if (rest + field.size() == total) {
            break;
        }
        total = rest + field.size();
    }
    std::vector<Uint8> out = head;
    // lengthOff falsifies only the written number; the check value below still covers it.
    varint(out, static_cast<Uint32>(static_cast<long>(total) + lengthOff));
    out.insert(out.end(), body.begin(), body.end());
    little(out, crc32(out.data(), out.size()), 4);
    return out;
}
