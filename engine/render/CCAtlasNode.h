#pragma once
// CCAtlasNode: a node that owns a texture atlas of equally sized cells cut
// from one texture and draws its first quadsToDraw quads in one draw call,
// tinted by a colour uniform (vertex colours are not used). Subclasses decide
// what the quads show (updateAtlasValues): character-map labels, tile maps.

#include <cstdint>
#include <string>

#include "engine/core/CCNodeRGBA.h"
#include "engine/render/CCTextureProtocol.h"

class CCTexture2D;
class CCTextureAtlas;

class CCAtlasNode : public CCNodeRGBA, public CCTextureProtocol {
public:
    static CCAtlasNode* atlasWithTileFile(const std::string& tile, uint64_t tileWidth, uint64_t tileHeight,
                                          uint64_t itemsToRender);

    CCAtlasNode();  // out of line: the atlas's class is only declared here
    ~CCAtlasNode() override;
    const char* className() const override { return "CCAtlasNode"; }

    // Refused: an atlas node needs its cells; use a designated initialiser.
    bool init() override;
    // A missing image gives a node whose atlas has no texture.
    virtual bool initWithTileFile(const std::string& tile, uint64_t tileWidth, uint64_t tileHeight,
                                  uint64_t itemsToRender);
    // Cell size in points; capacity for itemsToRender quads. Fails for an
    // empty cell or a capacity the atlas cannot hold.
    virtual bool initWithTexture(CCTexture2D* texture, uint64_t tileWidth, uint64_t tileHeight,
                                 uint64_t itemsToRender);

    // How many cells fit across and down the texture.
    virtual void calculateMaxItems();
    // Writes the quads; raises "CCAtlasNode:Abstract" here, subclasses replace it.
    virtual void updateAtlasValues();
    void draw() override;

    // With opacity modifying the colour, the node keeps the colour as set and
    // draws it multiplied by the opacity.
    ccColor3B color() const override;
    void setColor(const ccColor3B& color) override;
    void setOpacity(uint8_t opacity) override;
    virtual void setOpacityModifyRGB(bool modify);
    virtual bool doesOpacityModifyRGB() const { return opacityModifyRGB_; }
    // Follow the texture: premultiplied alpha modifies the colour by the
    // opacity and keeps the blend; straight alpha blends by source alpha.
    virtual void updateOpacityModifyRGB();
    virtual void updateBlendFunc();

    CCTexture2D* texture() const override;
    void setTexture(CCTexture2D* texture) override;
    CCTextureAtlas* textureAtlas() const { return textureAtlas_.get(); }
    virtual void setTextureAtlas(CCTextureAtlas* atlas);
    ccBlendFunc blendFunc() const override { return blendFunc_; }
    void setBlendFunc(const ccBlendFunc& blendFunc) override { blendFunc_ = blendFunc; }
    uint64_t quadsToDraw() const { return quadsToDraw_; }
    void setQuadsToDraw(uint64_t quads) { quadsToDraw_ = quads; }

    uint64_t itemsPerRow() const { return itemsPerRow_; }
    uint64_t itemsPerColumn() const { return itemsPerColumn_; }
    uint64_t itemWidth() const { return itemWidth_; }
    uint64_t itemHeight() const { return itemHeight_; }

protected:
    Ref<CCTextureAtlas> textureAtlas_;
    uint64_t itemsPerRow_ = 0;
    uint64_t itemsPerColumn_ = 0;
    uint64_t itemWidth_ = 0;
    uint64_t itemHeight_ = 0;
    uint64_t quadsToDraw_ = 0;
    ccBlendFunc blendFunc_{};
    ccColor3B colorUnmodified_{255, 255, 255};
    bool opacityModifyRGB_ = false;
    int32_t uniformColor_ = -1;
};
