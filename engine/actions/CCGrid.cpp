/*
 * Builds the meshes that grid effects draw a captured node through, and runs the capture around
 * each draw. An init validates the size, takes the given texture or makes a blank window-sized
 * one, and attaches it to a new grabber. Only then does it call the virtual calculateVertexPoints.
 * Each frame, beforeDraw saves the director's projection and redirects drawing into the texture;
 * afterDraw restores both and blits the texture through the mesh. Both meshes keep
 * originalVertices_ as a snapshot taken after each rebuild or reuse.
 */
#include "engine/actions/CCGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "engine/actions/CCGrabber.h"
#include "engine/core/CCCamera.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCGLProgram.h"
#include "engine/core/CCGLView.h"
#include "engine/core/CCNode.h"
#include "engine/core/CCShaderCache.h"
#include "engine/core/CGPointExtension.h"
#include "engine/core/MatrixStack.h"
#include "engine/core/ccGLStateCache.h"
#include "engine/render/CCTexture2D.h"
#include "platform/foundation/EngineException.h"
#include "platform/foundation/Log.h"
#include "platform/linux/gl/GLDrawable.h"
#include "platform/linux/gl/GLFunctions.h"

namespace {

// Indices are 16-bit, so a grid holds at most 65536 vertices. CCGrid3D has (W + 1)(H + 1) of them
// and CCTiledGrid3D four per tile, hence the limit of 16384 tiles.
constexpr double kMaxGridPoints = 65536;
constexpr double kMaxGridTiles = 16384;

// Rejects zero, negatives, fractions and NaN, since NaN fails both comparisons; 2.5 fails because
// floor gives 2.
bool isWholeCount(double value) { return value >= 1 && value == std::floor(value); }

template <class Grid>
Grid* makeGrid(CGSize gridSize) {
    return createAutoreleased<Grid>([&](Grid* grid) { return grid->initWithSize(gridSize); });
}

template <class Grid>
Grid* makeGrid(CGSize gridSize, CCTexture2D* texture, bool flipped) {
    return createAutoreleased<Grid>([&](Grid* grid) { return grid->initWithSize(gridSize, texture, flipped); });
}

}  // namespace

// ---- CCGridBase

bool CCGridBase::isValidGridSize(CGSize gridSize) {
    const double w = gridSize.width, h = gridSize.height;
    // Worked in double so the products cannot overflow. 128x128 passes (16641 points, 16384
    // tiles); 255x255 fits the 65536 points, but its 65025 tiles are refused.
    return isWholeCount(w) && isWholeCount(h) && (w + 1) * (h + 1) <= kMaxGridPoints && w * h <= kMaxGridTiles;
}

CCGridBase::CCGridBase() = default;
CCGridBase::~CCGridBase() = default;

bool CCGridBase::initWithSize(CGSize gridSize, CCTexture2D* texture, bool flipped) {
    if (!isValidGridSize(gridSize)) {
        systemLog("CCGridBase: refusing grid size %gx%g", gridSize.width, gridSize.height);
        return false;
    }
    if (!texture) return false;
    active_ = false;
    reuseGrid_ = 0;
    gridSize_ = gridSize;
    texture_ = texture;
    isTextureFlipped_ = flipped;
    const CGSize points = texture->contentSize();
    // Size of one tile in points: content of 480x320 on a 10x8 grid gives steps of 48x40.
    step_ = CGPoint{points.width / gridSize.width, points.height / gridSize.height};
    grabber_ = newObject<CCGrabber>();
    // Throws EngineException out of init when the framebuffer cannot be completed with this
    // texture.
    grabber_->grab(texture);
    shaderProgram_ = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture);
    // Comes last because it reads step_, texture_ and isTextureFlipped_; on a plain CCGridBase it
    // throws.
    calculateVertexPoints();
    return true;
}

bool CCGridBase::initWithSize(CGSize gridSize) {
    if (!isValidGridSize(gridSize)) {
        systemLog("CCGridBase: refusing grid size %gx%g", gridSize.width, gridSize.height);
        return false;
    }
    CCDirector* director = CCDirector::sharedDirector();
    const CGSize window = director->winSizeInPixels();
    // Example: a 960x640 window gives a 1024x1024 texture, 4 MiB at 4 bytes per pixel; the window
    // size becomes the texture's content size.
    const uint64_t wide = nextPowerOfTwo(static_cast<uint64_t>(window.width));
    const uint64_t high = nextPowerOfTwo(static_cast<uint64_t>(window.height));
    const bool rgb565 = director->view() && director->view()->pixelFormat() == kEAGLColorFormatRGB565;
    const TexturePixelFormat format = rgb565 ? kCCTexture2DPixelFormat_RGB565 : kCCTexture2DPixelFormat_RGBA8888;
    const uint64_t bytesPerPixel = rgb565 ? 2 : 4;

    Ref<CCTexture2D> texture;
    try {
        // The vector starts zeroed, and an allocation failure here or in the texture's creation
        // turns into a false return instead of an exception.
        std::vector<uint8_t> pixels(wide * high * bytesPerPixel);
        texture = newObject<CCTexture2D>(
            [&](CCTexture2D* made) { return made->initWithData(pixels.data(), format, wide, high, window); });
    } catch (const std::bad_alloc&) {
        systemLog("CCGridBase: no memory for a %llux%llu capture texture", static_cast<unsigned long long>(wide),
                  static_cast<unsigned long long>(high));
        return false;
    }
    if (!texture) {
        systemLog("CCGridBase: could not make the capture texture");
        return false;
    }
    return initWithSize(gridSize, texture.get(), false);
}

std::string CCGridBase::description() const {
    char fields[64];
    std::snprintf(fields, sizeof fields, "Dimensions = %ldx%ld", static_cast<long>(gridSize_.width),
                  static_cast<long>(gridSize_.height));
    return describeObject(this, fields);
}

void CCGridBase::setActive(bool active) {
    active_ = active;
    if (!active) {
        CCDirector* director = CCDirector::sharedDirector();
        // Re-applies the projection the director already reports, so the pixel projection a
        // capture set does not linger once the effect is off.
        director->setProjection(director->projection());
    }
}

void CCGridBase::setIsTextureFlipped(bool flipped) {
    // An unchanged value skips the rebuild, which would also reset every moved vertex and the
    // originals to the flat grid.
    if (isTextureFlipped_ == flipped) return;
    isTextureFlipped_ = flipped;
    calculateVertexPoints();
}

// Swaps only the reference: the mesh is not rebuilt, and the grabber stays attached to the texture
// that grab() was given.
void CCGridBase::setTexture(CCTexture2D* texture) { texture_ = texture; }

void CCGridBase::setGrabber(CCGrabber* grabber) { grabber_ = grabber; }

void CCGridBase::set2DProjection() {
    const CGSize size = CCDirector::sharedDirector()->winSizeInPixels();
    gl().Viewport(0, 0, static_cast<GLsizei>(size.width), static_cast<GLsizei>(size.height));
    matrixStackSelectMode(KM_GL_PROJECTION);
    matrixStackLoadIdentity();
    kmMat4 ortho;
    mat4Ortho(&ortho, 0, static_cast<float>(size.width), 0, static_cast<float>(size.height), -1, 1);
    matrixStackMultiply(&ortho);
    matrixStackSelectMode(KM_GL_MODELVIEW);
    matrixStackLoadIdentity();
    stateCacheProjectionChanged();
}

void CCGridBase::beforeDraw() {
    // Saved before the 2D projection replaces the matrices, so afterDraw can hand it back to the
    // director.
    directorProjection_ = CCDirector::sharedDirector()->projection();
    set2DProjection();
    grabber_->beforeRender(texture_.get());
}

void CCGridBase::afterDraw(CCNode* target) {
    // Restoring the caller's framebuffer first makes the blit below land where the node would have
    // drawn.
    grabber_->afterRender(texture_.get());
    CCDirector::sharedDirector()->setProjection(directorProjection_);
    if (target->camera()->dirty()) {
        // A dirty camera is applied around the node's anchor point, so its transform pivots there
        // instead of at the origin.
        const CGPoint anchor = target->anchorPointInPoints();
        matrixStackTranslate(static_cast<float>(anchor.x), static_cast<float>(anchor.y), 0);
        target->camera()->locate();
        matrixStackTranslate(static_cast<float>(-anchor.x), static_cast<float>(-anchor.y), 0);
    }
    stateCacheBindTexture2D(texture_->name());
    blit();
}

void CCGridBase::abstractCall() { throw EngineException("GridBase", "Abstract class needs implementation"); }

void CCGridBase::blit() { abstractCall(); }
void CCGridBase::reuse() { abstractCall(); }
void CCGridBase::calculateVertexPoints() { abstractCall(); }

void CCGridBase::drawMesh(const ccVertex3F* vertices, const float* texCoordinates, const uint16_t* indices) const {
    const GLsizei tiles = static_cast<GLsizei>(gridSize_.width * gridSize_.height);
    stateCacheEnableVertexAttribs(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_TexCoords);
    shaderProgram_->use();
    shaderProgram_->setUniformsForBuiltins();
    // With no array buffer bound, the attribute pointers are addresses in the vectors' client
    // memory, not offsets into a buffer.
    gl().BindBuffer(GL_ARRAY_BUFFER, 0);
    gl().VertexAttribPointer(kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, 0, vertices);
    gl().VertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, texCoordinates);
    // Each tile takes two triangles, six indices, so a 10x8 grid draws 480 indices.
    gl().DrawElements(GL_TRIANGLES, tiles * 6, GL_UNSIGNED_SHORT, indices);
    ++drawCallCounter;
}

CCGridBase::TextureFrame CCGridBase::textureFrame() const {
    return {static_cast<double>(texture_->pixelsWide()), static_cast<double>(texture_->pixelsHigh()),
            texture_->contentSizeInPixels().height};
}

bool CCGridBase::cellOf(CGPoint position, int64_t columns, int64_t rows, int64_t* i, int64_t* j) {
    // Accepts 0 <= x < columns + 1 and truncates, so with 10 columns x = 10.9 gives column 10 and
    // x = 11 is refused; NaN fails every comparison.
    if (!(position.x >= 0 && position.y >= 0 && position.x < columns + 1 && position.y < rows + 1)) return false;
    *i = static_cast<int64_t>(position.x);
    *j = static_cast<int64_t>(position.y);
    return true;
}

// ---- CCGrid3D

CCGrid3D* CCGrid3D::gridWithSize(CGSize gridSize) { return makeGrid<CCGrid3D>(gridSize); }

CCGrid3D* CCGrid3D::gridWithSize(CGSize gridSize, CCTexture2D* texture, bool flipped) {
    return makeGrid<CCGrid3D>(gridSize, texture, flipped);
}

void CCGrid3D::calculateVertexPoints() {
    const TextureFrame frame = textureFrame();
    const int64_t columns = static_cast<int64_t>(gridSize_.width), rows = static_cast<int64_t>(gridSize_.height);
    // Points are numbered column by column as index = x * (rows + 1) + y, so with 2 rows point (1,
    // 0) is number 3.
    const size_t points = static_cast<size_t>((columns + 1) * (rows + 1));
    texCoordinates_.assign(points * 2, 0);
    vertices_.assign(points, {});
    indices_.assign(static_cast<size_t>(columns * rows * 6), 0);

    for (int64_t x = 0; x < columns; ++x) {
        for (int64_t y = 0; y < rows; ++y) {
            const int64_t cell = y * columns + x;
            const float x1 = static_cast<float>(x * step_.x), x2 = static_cast<float>(x1 + step_.x);
            const float y1 = static_cast<float>(y * step_.y), y2 = static_cast<float>(y1 + step_.y);
            // a, b, c and d are the cell's bottom left, bottom right, top right and top left
            // points, split into triangles a-b-d and b-c-d. A shared point gets the same value
            // from each cell that touches it.
            const uint16_t a = static_cast<uint16_t>(x * (rows + 1) + y);
            const uint16_t b = static_cast<uint16_t>((x + 1) * (rows + 1) + y);
            const uint16_t c = static_cast<uint16_t>((x + 1) * (rows + 1) + y + 1);
            const uint16_t d = static_cast<uint16_t>(x * (rows + 1) + y + 1);
            const uint16_t cellIndices[6] = {a, b, d, b, c, d};
            std::copy(cellIndices, cellIndices + 6, indices_.begin() + cell * 6);

            const uint16_t corners[4] = {a, b, c, d};
            const ccVertex3F positions[4] = {{x1, y1, 0}, {x2, y1, 0}, {x2, y2, 0}, {x1, y2, 0}};
            for (int k = 0; k < 4; ++k) {
                const ccVertex3F& p = positions[k];
                vertices_[corners[k]] = p;
                // u is the point's x over the texture's full pixel width, so with content 960 wide
                // in a 1024-wide texture, x = 960 gives 0.9375. A flipped texture measures v down
                // from the top of the content.
                const double v = isTextureFlipped_ ? frame.contentHeight - p.y : p.y;
                texCoordinates_[corners[k] * 2] = static_cast<float>(p.x / frame.width);
                texCoordinates_[corners[k] * 2 + 1] = static_cast<float>(v / frame.height);
            }
        }
    }
    // The flat grid becomes the starting state that effects read through originalVertex.
    originalVertices_ = vertices_;
}

void CCGrid3D::blit() { drawMesh(vertices_.data(), texCoordinates_.data(), indices_.data()); }

void CCGrid3D::reuse() {
    // Each pending reuse makes the current, already moved vertices the next effect's originals, so
    // effects chain instead of starting from the flat grid. With none pending, nothing changes.
    if (reuseGrid_ < 1) return;
    originalVertices_ = vertices_;
    --reuseGrid_;
}

int64_t CCGrid3D::pointIndex(CGPoint position) const {
    const int64_t columns = static_cast<int64_t>(gridSize_.width), rows = static_cast<int64_t>(gridSize_.height);
    int64_t i = 0, j = 0;
    if (!cellOf(position, columns, rows, &i, &j)) return -1;
    return i * (rows + 1) + j;
}

ccVertex3F CCGrid3D::vertex(CGPoint position) const {
    const int64_t index = pointIndex(position);
    return index < 0 ? ccVertex3F{} : vertices_[static_cast<size_t>(index)];
}

ccVertex3F CCGrid3D::originalVertex(CGPoint position) const {
    const int64_t index = pointIndex(position);
    return index < 0 ? ccVertex3F{} : originalVertices_[static_cast<size_t>(index)];
}

void CCGrid3D::setVertex(CGPoint position, const ccVertex3F& vertex) {
    const int64_t index = pointIndex(position);
    if (index >= 0) vertices_[static_cast<size_t>(index)] = vertex;
}

// ---- CCTiledGrid3D

CCTiledGrid3D* CCTiledGrid3D::gridWithSize(CGSize gridSize) { return makeGrid<CCTiledGrid3D>(gridSize); }

CCTiledGrid3D* CCTiledGrid3D::gridWithSize(CGSize gridSize, CCTexture2D* texture, bool flipped) {
    return makeGrid<CCTiledGrid3D>(gridSize, texture, flipped);
}

void CCTiledGrid3D::calculateVertexPoints() {
    const TextureFrame frame = textureFrame();
    const int64_t columns = static_cast<int64_t>(gridSize_.width), rows = static_cast<int64_t>(gridSize_.height);
    const size_t tiles = static_cast<size_t>(columns * rows);
    texCoordinates_.assign(tiles * 8, 0);
    vertices_.assign(tiles * 4, {});
    indices_.assign(tiles * 6, 0);

    size_t tile = 0;
    for (int64_t x = 0; x < columns; ++x) {
        // Tiles are numbered column by column, x * rows + y, the same order tileVertexIndex
        // computes.
        for (int64_t y = 0; y < rows; ++y, ++tile) {
            const float x1 = static_cast<float>(x * step_.x), x2 = static_cast<float>(x1 + step_.x);
            const float y1 = static_cast<float>(y * step_.y), y2 = static_cast<float>(y1 + step_.y);
            // Corner order is bl, br, tl, tr, matching ccQuad3 and setTile.
            const ccVertex3F corners[4] = {{x1, y1, 0}, {x2, y1, 0}, {x1, y2, 0}, {x2, y2, 0}};
            for (size_t k = 0; k < 4; ++k) {
                const ccVertex3F& p = corners[k];
                vertices_[tile * 4 + k] = p;
                const double v = isTextureFlipped_ ? frame.contentHeight - p.y : p.y;
                texCoordinates_[(tile * 4 + k) * 2] = static_cast<float>(p.x / frame.width);
                texCoordinates_[(tile * 4 + k) * 2 + 1] = static_cast<float>(v / frame.height);
            }
            const uint16_t first = static_cast<uint16_t>(tile * 4);
            // The tile's own four vertices form triangles 0-1-2 and 1-2-3, so tile 5 uses vertices
            // 20 to 23 with indices 20, 21, 22, 21, 22, 23.
            const uint16_t tileIndices[6] = {first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2),
                                             static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2),
                                             static_cast<uint16_t>(first + 3)};
            std::copy(tileIndices, tileIndices + 6, indices_.begin() + static_cast<std::ptrdiff_t>(tile * 6));
        }
    }
    originalVertices_ = vertices_;
}

void CCTiledGrid3D::blit() { drawMesh(vertices_.data(), texCoordinates_.data(), indices_.data()); }

void CCTiledGrid3D::reuse() {
    if (reuseGrid_ < 1) return;
    originalVertices_ = vertices_;
    --reuseGrid_;
}

int64_t CCTiledGrid3D::tileVertexIndex(CGPoint position) const {
    const int64_t columns = static_cast<int64_t>(gridSize_.width), rows = static_cast<int64_t>(gridSize_.height);
    int64_t i = 0, j = 0;
    // Passing columns - 1 and rows - 1 limits positions to tiles, not points, so with 10 columns x
    // must be below 10. Example: with 4 rows, tile (2, 1) starts at vertex (2 * 4 + 1) * 4 = 36.
    if (!cellOf(position, columns - 1, rows - 1, &i, &j)) return -1;
    return (i * rows + j) * 4;
}

ccQuad3 CCTiledGrid3D::quadAt(const std::vector<ccVertex3F>& vertices, int64_t first) {
    if (first < 0) return {};
    const size_t k = static_cast<size_t>(first);
    return {vertices[k], vertices[k + 1], vertices[k + 2], vertices[k + 3]};
}

ccQuad3 CCTiledGrid3D::tile(CGPoint position) const { return quadAt(vertices_, tileVertexIndex(position)); }

ccQuad3 CCTiledGrid3D::originalTile(CGPoint position) const {
    return quadAt(originalVertices_, tileVertexIndex(position));
}

void CCTiledGrid3D::setTile(CGPoint position, const ccQuad3& coords) {
    const int64_t first = tileVertexIndex(position);
    if (first < 0) return;
    const size_t k = static_cast<size_t>(first);
    vertices_[k] = coords.bl;
    vertices_[k + 1] = coords.br;
    vertices_[k + 2] = coords.tl;
    vertices_[k + 3] = coords.tr;
}
