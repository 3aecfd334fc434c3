/*
 * Lays out a bplist00 file from raw pieces: the 8-byte header, each object's bytes in order, an
 * offset table, and a 32-byte trailer. Each offset-table entry is offsetWidth bytes, big-endian.
 * The trailer keeps offsetWidth at byte 6 and refWidth at byte 7, then three big-endian 8-byte
 * fields: the object count at 8, top at 16 and the table position at 24. The objects are copied
 * exactly as given. build's arguments can also falsify the count and the table position.
 */
#pragma once
// A binary property list assembled from raw objects, so tests can break any part.

#include <cstdint>
#include <cstring>
#include <vector>

struct RawBplist {
    std::vector<std::vector<uint8_t>> objects;
    // With the width at 1, only the low byte of each offset is written, so an offset above 255
    // wraps. refWidth is only recorded in the trailer; the references inside objects are whatever
    // bytes a test puts there.
    uint8_t offsetWidth = 1, refWidth = 1;
    // The index of the root object within objects, written to the trailer unchecked.
    uint64_t top = 0;

    // A date object: seconds since 2001 as a big-endian double.
    static std::vector<uint8_t> date(double secondsSince2001) {
        uint64_t bits;
        std::memcpy(&bits, &secondsSince2001, sizeof bits);
        std::vector<uint8_t> object = {0x33};
        // The double's bit pattern is written most significant byte first, giving 9 bytes in all
        // with the marker.
        for (int i = 7; i >= 0; --i) object.push_back(static_cast<uint8_t>(bits >> (8 * i)));
        return object;
    }

    // A countOverride of 0 means the real object count. tableShift is added to the true
    // offset-table position. For example, a list holding one date object is 8 + 9 + 1 + 32 = 50
    // bytes.
    std::vector<uint8_t> build(uint64_t countOverride = 0, int64_t tableShift = 0) const {
        std::vector<uint8_t> out = {'b', 'p', 'l', 'i', 's', 't', '0', '0'};
        std::vector<uint64_t> offsets;
        for (const std::vector<uint8_t>& o : objects) {
            // Offsets count from the start of the file, so the first object is always at 8, just
            // after the header.
            offsets.push_back(out.size());
            out.insert(out.end(), o.begin(), o.end());
        }
        uint64_t table = out.size();
        for (uint64_t off : offsets)
            for (int i = offsetWidth - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(off >> (8 * i)));
        std::vector<uint8_t> trailer(32, 0);
        trailer[6] = offsetWidth;
        trailer[7] = refWidth;
        auto put = [&](int at, uint64_t v) {
            for (int i = 0; i < 8; ++i) trailer[at + i] = static_cast<uint8_t>(v >> (8 * (7 - i)));
        };
        put(8, countOverride ? countOverride : objects.size());
        put(16, top);
        // The value is cast through a signed type so that a negative shift subtracts: a table at
        // 20 with a shift of -5 is written as 15.
        put(24, static_cast<uint64_t>(static_cast<int64_t>(table) + tableShift));
        out.insert(out.end(), trailer.begin(), trailer.end());
        return out;
    }
};
