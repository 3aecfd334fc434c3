#include "game/screens/level/mainSceneGround.h"

#include <algorithm>
#include <cmath>

#include "game/screens/kit/ScreenMetrics.h"
#include "platform/foundation/Log.h"
#include "platform/linux/gl/GLFunctions.h"

namespace {

// Pixels left drawn above the cover line, for the fill's edge.
constexpr int kEdgePixels = 2;

}  // namespace

mainSceneGround* mainSceneGround::node() { return createAutoreleased<mainSceneGround>(); }

mainSceneGround::~mainSceneGround() { systemLog("mainSceneGround dealloc"); }

void mainSceneGround::visit() {
    const double screenHeight = screenSize().height;
    if (!(coveredBelow_ > 0) || !(screenHeight > 0)) {
        CCLayer::visit();
        return;
    }
    GLint viewport[4] = {0, 0, 0, 0};
    gl().GetIntegerv(GL_VIEWPORT, viewport);
    // Even a fill reaching over the screen's top leaves the edge's pixels drawn.
    const int covered =
        static_cast<int>(std::floor(std::min(coveredBelow_ / screenHeight, 1.0) * viewport[3])) - kEdgePixels;
    if (covered <= 0) {
        CCLayer::visit();
        return;
    }
    gl().Enable(GL_SCISSOR_TEST);
    gl().Scissor(viewport[0], viewport[1] + covered, viewport[2], viewport[3] - covered);
    CCLayer::visit();
    gl().Disable(GL_SCISSOR_TEST);
}
