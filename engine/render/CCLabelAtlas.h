#pragma once
// CCLabelAtlas: a label whose characters are cells of a character-map image,
// laid out row by row from the cell of the first character code. Each byte of
// the string's UTF-8 form picks cell (byte - first code) modulo 256; the
// label is one cell high and one cell wide per byte.
//
// A character map can be described by a property list: "textureFilename"
// (beside the list), "itemWidth" and "itemHeight" (pixels) and "firstChar".

#include <cstdint>
#include <string>

#include "engine/render/CCAtlasNode.h"
#include "engine/render/CCLabelProtocol.h"

class CCLabelAtlas : public CCAtlasNode, public CCLabelProtocol {
public:
    static CCLabelAtlas* labelWithString(const std::string& string, const std::string& charMapFile,
                                         uint64_t itemWidth, uint64_t itemHeight, uint64_t startCharMap);
    static CCLabelAtlas* labelWithString(const std::string& string, const std::string& fntFile);

    const char* className() const override { return "CCLabelAtlas"; }

    // Fails (with a log line) when the description cannot be read, names an
    // image outside its folder or gives a cell size that is not a positive
    // number of points.
    virtual bool initWithString(const std::string& string, const std::string& fntFile);
    // Cell size in points. A missing image gives a label without texture,
    // which shows nothing.
    virtual bool initWithString(const std::string& string, const std::string& charMapFile, uint64_t itemWidth,
                                uint64_t itemHeight, uint64_t startCharMap);
    virtual bool initWithString(const std::string& string, CCTexture2D* texture, uint64_t itemWidth,
                                uint64_t itemHeight, uint64_t startCharMap);

    void updateAtlasValues() override;
    // Nothing when the text is the same. A text of more bytes than an atlas
    // holds quads (kCCTextureAtlasMaxCapacity), or one the atlas cannot grow
    // for, is refused with a log line and the old text stays.
    void setString(const std::string& string) override;
    std::string string() const override { return string_; }

    uint64_t mapStartChar() const { return mapStartChar_; }

private:
    std::string string_;
    uint64_t mapStartChar_ = 0;
};
