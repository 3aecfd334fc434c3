#pragma once
// Grid effects draw a node through a texture: the visit captures the node and
// its children into a window-sized texture (beforeDraw/afterDraw), then blits
// the texture through a mesh whose vertices an action moves.
//
// CCGridBase owns the capture texture, its grabber and the capture steps;
// CCGrid3D is a mesh of shared vertices (cells stay joined), CCTiledGrid3D a
// mesh of four vertices per tile (tiles can move apart). Grid sizes count
// tiles; a grid is refused unless its sizes are whole, at least 1, and its
// vertices fit 16-bit numbering ((W + 1)(H + 1) <= 65536, W * H <= 16384).
// Grid positions outside the grid read zeros and are not written.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/CCGridHook.h"
#include "engine/core/ccTypes.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Ref.h"

enum CCDirectorProjection : int32_t;
class CCGLProgram;
class CCGrabber;
class CCTexture2D;

// One tile: bottom left, bottom right, top left, top right.
struct ccQuad3 {
    ccVertex3F bl, br, tl, tr;
};

class CCGridBase : public CCGridHook {
public:
    // Whether a grid of this size can be built.
    static bool isValidGridSize(CGSize gridSize);

    CCGridBase();
    ~CCGridBase() override;

    // Builds the mesh on the given texture; refuses an invalid size.
    bool initWithSize(CGSize gridSize, CCTexture2D* texture, bool flipped);
    // Makes a zero-filled capture texture the window's pixel size rounded up to
    // powers of two, then builds on it not flipped.
    bool initWithSize(CGSize gridSize);
    const char* className() const override { return "CCGridBase"; }
    // "<Name = 0x.. | Dimensions = WxH>"
    std::string description() const override;

    bool active() const override { return active_; }
    // Turning the grid off puts the director's own projection back at once.
    void setActive(bool active);
    bool isTextureFlipped() const { return isTextureFlipped_; }
    // A new value rebuilds the mesh.
    void setIsTextureFlipped(bool flipped);

    // An orthographic projection over the window in pixels.
    void set2DProjection();
    void beforeDraw() override;
    void afterDraw(CCNode* target) override;

    // Draws the captured texture through the mesh.
    virtual void blit();
    // Makes the current vertices the original ones, when a reuse is pending.
    virtual void reuse();
    virtual void calculateVertexPoints();

    int32_t reuseGrid() const { return reuseGrid_; }
    void setReuseGrid(int32_t count) { reuseGrid_ = count; }
    CCTexture2D* texture() const { return texture_.get(); }
    void setTexture(CCTexture2D* texture);
    CCGrabber* grabber() const { return grabber_.get(); }
    void setGrabber(CCGrabber* grabber);
    CGSize gridSize() const { return gridSize_; }
    CGPoint step() const { return step_; }
    void setStep(CGPoint step) { step_ = step; }
    CCGLProgram* shaderProgram() const { return shaderProgram_; }
    void setShaderProgram(CCGLProgram* program) { shaderProgram_ = program; }

protected:
    // Raises for the operations only the meshes implement.
    [[noreturn]] static void abstractCall();
    // Draws the mesh from client memory.
    void drawMesh(const ccVertex3F* vertices, const float* texCoordinates, const uint16_t* indices) const;
    // The texture's pixel width and height and its content height in pixels.
    struct TextureFrame {
        double width, height, contentHeight;
    };
    TextureFrame textureFrame() const;
    // Grid column and row of a position inside 0..columns x 0..rows, or false.
    static bool cellOf(CGPoint position, int64_t columns, int64_t rows, int64_t* i, int64_t* j);

    bool active_ = false;
    int32_t reuseGrid_ = 0;
    CGSize gridSize_;
    Ref<CCTexture2D> texture_;
    CGPoint step_;
    Ref<CCGrabber> grabber_;
    bool isTextureFlipped_ = false;
    CCGLProgram* shaderProgram_ = nullptr;  // owned by the shader cache
    CCDirectorProjection directorProjection_{};  // saved by beforeDraw
};

class CCGrid3D : public CCGridBase {
public:
    static CCGrid3D* gridWithSize(CGSize gridSize);
    static CCGrid3D* gridWithSize(CGSize gridSize, CCTexture2D* texture, bool flipped);

    const char* className() const override { return "CCGrid3D"; }
    void blit() override;
    void reuse() override;
    void calculateVertexPoints() override;

    ccVertex3F vertex(CGPoint position) const;
    ccVertex3F originalVertex(CGPoint position) const;
    void setVertex(CGPoint position, const ccVertex3F& vertex);

    const std::vector<float>& texCoordinates() const { return texCoordinates_; }
    const std::vector<ccVertex3F>& vertices() const { return vertices_; }
    const std::vector<uint16_t>& indices() const { return indices_; }

private:
    // Vertex number of a grid point, or -1 outside the grid.
    int64_t pointIndex(CGPoint position) const;

    std::vector<float> texCoordinates_;
    std::vector<ccVertex3F> vertices_;
    std::vector<ccVertex3F> originalVertices_;
    std::vector<uint16_t> indices_;
};

class CCTiledGrid3D : public CCGridBase {
public:
    static CCTiledGrid3D* gridWithSize(CGSize gridSize);
    static CCTiledGrid3D* gridWithSize(CGSize gridSize, CCTexture2D* texture, bool flipped);

    const char* className() const override { return "CCTiledGrid3D"; }
    void blit() override;
    void reuse() override;
    void calculateVertexPoints() override;

    ccQuad3 tile(CGPoint position) const;
    ccQuad3 originalTile(CGPoint position) const;
    void setTile(CGPoint position, const ccQuad3& coords);

    const std::vector<float>& texCoordinates() const { return texCoordinates_; }
    const std::vector<ccVertex3F>& vertices() const { return vertices_; }
    const std::vector<uint16_t>& indices() const { return indices_; }

private:
    // First vertex number of a tile, or -1 outside the grid.
    int64_t tileVertexIndex(CGPoint position) const;
    static ccQuad3 quadAt(const std::vector<ccVertex3F>& vertices, int64_t first);

    std::vector<float> texCoordinates_;
    std::vector<ccVertex3F> vertices_;
    std::vector<ccVertex3F> originalVertices_;
    std::vector<uint16_t> indices_;
};
