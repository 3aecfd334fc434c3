#include <gtest/gtest.h>

#include "engine/actions/CCActionFlip.h"
#include "engine/actions/CCSequence.h"
#include "engine/render/CCSprite.h"
#include "tests/engine/actions/ActionTestSupport.h"
#include "tests/support/HeadlessGL.h"

namespace {

// A sprite takes its GL program at init: a headless context is needed.
class FlipActionTest : public HeadlessGLTest {};

TEST_F(FlipActionTest, FlipsTheSpriteAndReversesBack) {
    Ref<CCSprite> sprite(CCSprite::node());
    runSteps(CCSequence::actionOne(CCFlipX::actionWithFlipX(true), CCFlipY::actionWithFlipY(true)), sprite, {0});
    EXPECT_TRUE(sprite->flipX());
    EXPECT_TRUE(sprite->flipY());

    CCFiniteTimeAction* back = CCFlipX::actionWithFlipX(true)->reverse();
    EXPECT_STREQ(back->className(), "CCFlipX");
    runSteps(back, sprite, {0});
    EXPECT_FALSE(sprite->flipX());
    runSteps(autoreleased(CCFlipY::actionWithFlipY(false)->copy()), sprite, {0});
    EXPECT_FALSE(sprite->flipY());

    // On a node that is not a sprite a flip changes nothing.
    Ref<CCNodeRGBA> node = makeNode();
    runSteps(CCFlipX::actionWithFlipX(true), node, {0});
}

}  // namespace
