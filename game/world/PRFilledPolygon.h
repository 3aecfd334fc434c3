#pragma once
// PRFilledPolygon: a node that fills a simple polygon with a texture repeating
// across the plane (every w points in x and y from the node's origin, w the
// texture's width in pixels), optionally with a road: a textured strip of
// constant width ("terrain1.png") laid along every edge of the outline, to the
// left of the direction of travel.
//
// The outline is triangulated each time it is handed over. The road flag must
// be set before the points are, since only setPoints builds the road. The
// node draws with its own blend pair, whatever drew before it.

#include <vector>

#include "engine/core/CCNode.h"
#include "game/world/BoundedTable.h"
#include "game/world/TexturedVertex.h"

class CCGLProgram;
class CCTexture2D;
class PRTriangulator;

class PRFilledPolygon : public CCNode {
public:
    // Autoreleased; the first form triangulates by ear clipping.
    static PRFilledPolygon* filledPolygonWithPoints(const std::vector<CGPoint>& points, CCTexture2D* texture);
    static PRFilledPolygon* filledPolygonWithPoints(const std::vector<CGPoint>& points, CCTexture2D* texture,
                                                    PRTriangulator* triangulator);

    PRFilledPolygon();  // out of line: the owned fields' classes are only declared here
    ~PRFilledPolygon() override;
    const char* className() const override { return "PRFilledPolygon"; }

    virtual bool initWithPoints(const std::vector<CGPoint>& points, CCTexture2D* texture);
    virtual bool initWithPoints(const std::vector<CGPoint>& points, CCTexture2D* texture, PRTriangulator* triangulator);

    // Triangulates the outline again and, with the road flag, rebuilds the road.
    virtual void setPoints(const std::vector<CGPoint>& points);
    virtual void calculateTextureCoordinates();

    CCTexture2D* texture() const { return texture_.get(); }
    // Stores the texture, makes it repeat, chooses the blend pair and
    // computes the texture coordinates again.
    virtual void setTexture(CCTexture2D* texture);
    // (GL_ONE, GL_ONE_MINUS_SRC_ALPHA) for premultiplied texture, else
    // (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); draw applies it.
    virtual void updateBlendFunc();
    ccBlendFunc blendFunc() const { return blendFunc_; }
    virtual void setBlendFunc(const ccBlendFunc& blendFunc) { blendFunc_ = blendFunc; }
    PRTriangulator* triangulator() const { return triangulator_.get(); }
    virtual void setTriangulator(PRTriangulator* triangulator);
    bool setRoad() const { return setRoad_; }
    virtual void setSetRoad(bool road) { setRoad_ = road; }

    void draw() override;

    // The fill's triangle corners (three per triangle) with their texture
    // coordinates, and the road's vertices.
    int areaTrianglePointCount() const { return area_.count(); }
    const BoundedTable<TexturedVertex>& areaTriangles() const { return area_; }
    int borderVertexCount() const { return border_.count(); }
    const BoundedTable<TexturedVertex>& borderVertices() const { return border_; }

private:
    void buildRoad(const std::vector<CGPoint>& points);

    Ref<CCTexture2D> texture_;
    ccBlendFunc blendFunc_{};
    BoundedTable<TexturedVertex> area_{"filled polygon triangles", 0};
    Ref<CCGLProgram> prog_;
    Ref<PRTriangulator> triangulator_;
    BoundedTable<TexturedVertex> border_{"filled polygon road", 0};
    bool setRoad_ = false;
    Ref<CCTexture2D> borderTexture_;
    // Single-precision copies for drawing, kept from draw to draw.
    std::vector<float> drawBuffer_;
};
