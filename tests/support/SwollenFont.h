#pragma once
// A copy of a TrueType font with another em (its 'head' table's units per
// em): at 16, the least allowed, a font drawn in 1000 units makes every glyph
// and advance some 60 times the size asked for, as a hostile font file may.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline void writeFontWithUnitsPerEm(const std::string& source, const std::string& path, uint16_t unitsPerEm) {
    std::ifstream in(source, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto bigEndian = [&](size_t at, int width) {
        uint32_t value = 0;
        for (int i = 0; i < width; ++i) value = value << 8 | static_cast<uint8_t>(bytes.at(at + i));
        return value;
    };
    const uint32_t tables = bigEndian(4, 2);
    for (uint32_t i = 0; i < tables; ++i) {
        const size_t entry = 12 + 16 * size_t{i};
        if (std::string(&bytes.at(entry), 4) != "head") continue;
        const size_t field = bigEndian(entry + 8, 4) + 18;
        bytes.at(field) = static_cast<char>(unitsPerEm >> 8);
        bytes.at(field + 1) = static_cast<char>(unitsPerEm & 0xFF);
    }
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
