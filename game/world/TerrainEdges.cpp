/*
 * Converts level geometry from points to metres by dividing by kPointsPerMetre, giving plain edge
 * lists with no physics-library types. terrainEdges and wallEdges work from the key points and the
 * track size. moduleShape builds both a point outline and the closed metre edges of one module.
 */
#include "game/world/TerrainEdges.h"

namespace {

MetrePoint inMetres(CGPoint point) {
    return {static_cast<float>(point.x) / kPointsPerMetre, static_cast<float>(point.y) / kPointsPerMetre};
}

}  // namespace

std::vector<EdgeInMetres> terrainEdges(const BoundedTable<CGPoint>& keyPoints) {
    std::vector<EdgeInMetres> edges;
    for (int i = 0; i + 1 < keyPoints.count(); ++i) {
        const MetrePoint a = inMetres(keyPoints[i]);
        const MetrePoint b = inMetres(keyPoints[i + 1]);
        // An edge from (0, -10) to (64, 0) is left out because both ends are at or below 0; an
        // edge from (0, -10) to (64, 32) is kept.
        if (a.y > 0 || b.y > 0) edges.push_back({a, b});
    }
    return edges;
}

std::vector<EdgeInMetres> wallEdges(float groundMaxX, double windowHeight) {
    const float top = static_cast<float>(20 * windowHeight / kPointsPerMetre);
    const float end = groundMaxX / kPointsPerMetre;
    return {{{0, 0}, {0, top}}, {{end, 0}, {end, top}}};
}

ModuleShape moduleShape(std::span<const LevelVertex> vertices, CGSize box, CGPoint start, float xRatio,
                        float yRatio) {
    ModuleShape shape;
    const float originX = static_cast<float>((box.width / 2 + start.x) / kPointsPerMetre);
    const float originY = static_cast<float>((box.height / 2 + start.y) / kPointsPerMetre);
    std::vector<MetrePoint> corners;
    for (const LevelVertex& vertex : vertices) {
        shape.outline.push_back({(start.x + box.width / 2 + kPointsPerMetre * vertex.x) * xRatio,
                                 (start.y + box.height / 2 + kPointsPerMetre * vertex.y) * yRatio});
        corners.push_back({(originX + vertex.x) * xRatio, (originY + vertex.y) * yRatio});
    }
    // One vertex gives an outline but no edge. Two vertices A and B give two edges, A to B and B
    // back to A.
    if (corners.size() < 2) return shape;
    for (size_t k = 0; k < corners.size(); ++k) shape.edges.push_back({corners[k], corners[(k + 1) % corners.size()]});
    return shape;
}
