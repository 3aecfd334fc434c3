/*
 * Keeps three growable matrix arrays in one file-level struct, along with a pointer to the
 * selected one. Most mode functions lazily create all three, each with an identity base, and then
 * act in place on the selected stack's top; pop and translate require the stacks to exist already.
 * matrixStacksFree returns everything to the uninitialised state, and the next lazy call rebuilds
 * it.
 */
#include "engine/core/MatrixStack.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/foundation/EngineException.h"

namespace {

constexpr uint32_t kInitialCapacity = 30;
constexpr uint32_t kGrowth = 50;

kmMat4* allocateMatrices(uint32_t capacity) {
    auto* buffer = static_cast<kmMat4*>(std::malloc(capacity * sizeof(kmMat4)));
    // Raises instead of answering null, so a stack never holds a missing buffer.
    if (!buffer) throw std::bad_alloc();
    return buffer;
}

struct MatrixStacks {
    MatrixStack modelView;
    MatrixStack projection;
    MatrixStack texture;
    MatrixStack* current = nullptr;
    bool initialised = false;
};

MatrixStacks stacks;

// An unknown mode gives null, and the callers then leave the selection or the output untouched.
MatrixStack* stackForMode(uint32_t mode) {
    switch (mode) {
        case KM_GL_MODELVIEW: return &stacks.modelView;
        case KM_GL_PROJECTION: return &stacks.projection;
        case KM_GL_TEXTURE: return &stacks.texture;
        default: return nullptr;
    }
}

MatrixStack* currentStack() {
    engineAssert(stacks.current != nullptr, "matrix stacks used before initialisation");
    return stacks.current;
}

}  // namespace

void matrixStackInit(MatrixStack* stack) {
    stack->buffer = allocateMatrices(kInitialCapacity);
    stack->capacity = kInitialCapacity;
    stack->itemCount = 0;
    stack->top = nullptr;
}

void matrixStackPush(MatrixStack* stack, const kmMat4* matrix) {
    engineAssert(stack->buffer != nullptr, "push onto a matrix stack that was never initialised");
    // The matrix is copied before any growth, so it may be the stack's own top.
    stack->buffer[stack->itemCount] = *matrix;
    stack->top = &stack->buffer[stack->itemCount];
    ++stack->itemCount;
    // Reaching capacity grows the buffer at once, which keeps a free slot above the top for the
    // next push; the 30th push turns 30 slots into 80.
    if (static_cast<uint32_t>(stack->itemCount) >= stack->capacity) {
        uint32_t capacity = stack->capacity + kGrowth;
        kmMat4* buffer = allocateMatrices(capacity);
        std::memcpy(static_cast<void*>(buffer), stack->buffer, stack->itemCount * sizeof(kmMat4));
        std::free(stack->buffer);
        stack->buffer = buffer;
        stack->capacity = capacity;
        // top is re-pointed into the new buffer because the old pointer went with the freed one.
        stack->top = &buffer[stack->itemCount - 1];
    }
}

void matrixStackPop(MatrixStack* stack) {
    // Keeping at least one matrix leaves top valid for the mode functions that write through it.
    engineAssert(stack->itemCount > 1, "pop of a matrix stack's base matrix");
    --stack->itemCount;
    stack->top = &stack->buffer[stack->itemCount - 1];
}

void matrixStackRelease(MatrixStack* stack) {
    std::free(stack->buffer);
    stack->buffer = nullptr;
    stack->capacity = 0;
    stack->itemCount = 0;
    stack->top = nullptr;
}

void matrixStacksLazyInit() {
    if (stacks.initialised) return;
    matrixStackInit(&stacks.modelView);
    matrixStackInit(&stacks.projection);
    matrixStackInit(&stacks.texture);
    stacks.current = &stacks.modelView;
    stacks.initialised = true;
    // Each stack starts with one identity, which pop refuses to remove.
    kmMat4 identity;
    mat4Identity(&identity);
    matrixStackPush(&stacks.modelView, &identity);
    matrixStackPush(&stacks.projection, &identity);
    matrixStackPush(&stacks.texture, &identity);
}

void matrixStackSelectMode(uint32_t mode) {
    matrixStacksLazyInit();
    if (MatrixStack* stack = stackForMode(mode)) stacks.current = stack;
}

void matrixStackPushCurrent() {
    matrixStacksLazyInit();
    // Duplicates the top, so later changes touch only the copy and a pop restores the matrix below
    // it.
    matrixStackPush(stacks.current, stacks.current->top);
}

void matrixStackPopCurrent() { matrixStackPop(currentStack()); }

void matrixStackLoadIdentity() {
    matrixStacksLazyInit();
    mat4Identity(stacks.current->top);
}

void matrixStackMultiply(const kmMat4* matrix) {
    matrixStacksLazyInit();
    // top is both the output and the first operand.
    mat4Multiply(stacks.current->top, stacks.current->top, matrix);
}

void matrixStackTranslate(float x, float y, float z) {
    MatrixStack* stack = currentStack();
    kmMat4 translation;
    mat4Translation(&translation, x, y, z);
    mat4Multiply(stack->top, stack->top, &translation);
}

void matrixStackGet(uint32_t mode, kmMat4* out) {
    matrixStacksLazyInit();
    if (MatrixStack* stack = stackForMode(mode)) *out = *stack->top;
}

void matrixStacksFree() {
    matrixStackRelease(&stacks.modelView);
    matrixStackRelease(&stacks.projection);
    matrixStackRelease(&stacks.texture);
    // Clearing these lets a later lazy call build fresh stacks; pop and translate raise until
    // then.
    stacks.current = nullptr;
    stacks.initialised = false;
}
