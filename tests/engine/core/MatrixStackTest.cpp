/*
 * Exercises the bare MatrixStack buffer and the process-wide stacks for the model-view, projection
 * and texture modes. Reading, selecting a mode or loading identity builds the three stacks, each
 * holding one identity, with model-view current. Translate and pop on freed stacks raise
 * EngineException instead. Matrices are compared exactly, and translations are read back through
 * elements 12 and 13.
 */
#include <gtest/gtest.h>

#include "engine/core/MatrixStack.h"
#include "platform/foundation/EngineException.h"

namespace {

// The x offset lands in mat[12] and y in mat[13].
kmMat4 translation(float x, float y = 0, float z = 0) {
    kmMat4 m;
    return *mat4Translation(&m, x, y, z);
}

// Also builds the stacks if they are freed.
kmMat4 top(uint32_t mode) {
    kmMat4 m;
    matrixStackGet(mode, &m);
    return m;
}

bool same(const kmMat4& a, const kmMat4& b) {
    for (int i = 0; i < 16; ++i) {
        if (a.mat[i] != b.mat[i]) return false;
    }
    return true;
}

const kmMat4 kIdentity = translation(0);

// The process-wide stacks start uninitialised in every test.
class MatrixStackTest : public testing::Test {
protected:
    void SetUp() override { matrixStacksFree(); }
    void TearDown() override { matrixStacksFree(); }
};

TEST_F(MatrixStackTest, GrowsByFiftyWhenAPushFillsTheBuffer) {
    MatrixStack stack;
    matrixStackInit(&stack);
    EXPECT_EQ(stack.capacity, 30u);
    EXPECT_EQ(stack.itemCount, 0);
    EXPECT_EQ(stack.top, nullptr);
    matrixStackPush(&stack, &kIdentity);
    for (int i = 1; i <= 30; ++i) {
        kmMat4 m = translation(static_cast<float>(i));
        matrixStackPush(&stack, &m);
        // Growth comes on the push that makes itemCount equal capacity: the identity plus i = 29
        // fill all 30 slots, so capacity becomes 30 + 50 = 80.
        EXPECT_EQ(stack.capacity, i < 29 ? 30u : 80u) << i;
    }
    EXPECT_EQ(stack.itemCount, 31);
    EXPECT_EQ(stack.top, &stack.buffer[30]);
    EXPECT_TRUE(same(stack.buffer[0], kIdentity));
    for (int i = 1; i <= 30; ++i) EXPECT_EQ(stack.buffer[i].mat[12], static_cast<float>(i));
    // Popping steps top back to the i = 29 matrix but never shrinks the buffer.
    matrixStackPop(&stack);
    EXPECT_EQ(stack.top->mat[12], 29.0f);
    EXPECT_EQ(stack.capacity, 80u);
    matrixStackRelease(&stack);
    EXPECT_EQ(stack.capacity, 0u);
    EXPECT_EQ(stack.top, nullptr);
}

TEST_F(MatrixStackTest, LazyInitGivesThreeIdentitiesWithModelViewCurrent) {
    kmMat4 untouched = translation(5);
    // A mode outside the three leaves the output untouched, still translated by 5.
    matrixStackGet(0x1703, &untouched);
    EXPECT_EQ(untouched.mat[12], 5.0f);
    for (uint32_t mode : {KM_GL_MODELVIEW, KM_GL_PROJECTION, KM_GL_TEXTURE}) EXPECT_TRUE(same(top(mode), kIdentity));

    matrixStackTranslate(1, 2, 3);
    EXPECT_TRUE(same(top(KM_GL_MODELVIEW), translation(1, 2, 3)));
    EXPECT_TRUE(same(top(KM_GL_PROJECTION), kIdentity));

    // After freeing, the first lazily-initialising call rebuilds them.
    matrixStacksFree();
    // The rebuild after freeing makes model-view current again, so the earlier projection
    // selection is lost.
    matrixStackSelectMode(KM_GL_PROJECTION);
    matrixStacksFree();
    matrixStackLoadIdentity();
    matrixStackTranslate(4, 0, 0);
    EXPECT_EQ(top(KM_GL_MODELVIEW).mat[12], 4.0f);
    EXPECT_TRUE(same(top(KM_GL_PROJECTION), kIdentity));
}

TEST_F(MatrixStackTest, SelectModeIgnoresUnknownModes) {
    matrixStackSelectMode(KM_GL_PROJECTION);
    // Projection stays current, so the translate reaches it alone.
    matrixStackSelectMode(0x1703);
    matrixStackTranslate(9, 0, 0);
    EXPECT_EQ(top(KM_GL_PROJECTION).mat[12], 9.0f);
    EXPECT_TRUE(same(top(KM_GL_MODELVIEW), kIdentity));

    matrixStackSelectMode(KM_GL_TEXTURE);
    matrixStackTranslate(0, 8, 0);
    EXPECT_EQ(top(KM_GL_TEXTURE).mat[13], 8.0f);
}

TEST_F(MatrixStackTest, PushMultiplyPopPairUp) {
    matrixStackLoadIdentity();
    matrixStackPushCurrent();
    kmMat4 scale = kIdentity;
    scale.mat[0] = 2;
    matrixStackTranslate(10, 0, 0);
    matrixStackMultiply(&scale);  // top × scale: the scale applies first
    {
        kmMat4 m = top(KM_GL_MODELVIEW);
        EXPECT_EQ(m.mat[0], 2.0f);
        EXPECT_EQ(m.mat[12], 10.0f);
    }
    matrixStackPopCurrent();
    EXPECT_TRUE(same(top(KM_GL_MODELVIEW), kIdentity));

    // Deep visits push past the first buffer; every level comes back intact.
    for (int depth = 1; depth <= 60; ++depth) {
        matrixStackPushCurrent();
        matrixStackTranslate(1, 0, 0);
    }
    for (int depth = 60; depth >= 1; --depth) {
        EXPECT_EQ(top(KM_GL_MODELVIEW).mat[12], static_cast<float>(depth));
        matrixStackPopCurrent();
    }
    EXPECT_TRUE(same(top(KM_GL_MODELVIEW), kIdentity));
}

TEST_F(MatrixStackTest, MisuseRaises) {
    // On freed stacks, pop and translate raise instead of building them.
    EXPECT_THROW(matrixStackPopCurrent(), EngineException);
    EXPECT_THROW(matrixStackTranslate(1, 0, 0), EngineException);
    matrixStackLoadIdentity();
    EXPECT_THROW(matrixStackPopCurrent(), EngineException);  // the base identity stays
    EXPECT_TRUE(same(top(KM_GL_MODELVIEW), kIdentity));
}

}  // namespace
