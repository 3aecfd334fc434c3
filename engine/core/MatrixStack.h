#pragma once
// The three process-wide matrix stacks standing in for the GL matrix modes
// (model-view, projection, texture), each starting with the identity. Node
// visits push, multiply and pop the model-view stack; the director loads the
// projection stack; GL programs read both. One thread (the GL thread).
//
// Popping a stack's base identity, or using a stack before the lazy
// initialisation, raises.

#include <cstdint>

#include "engine/core/kmMat4.h"

inline constexpr uint32_t KM_GL_MODELVIEW = 0x1700;
inline constexpr uint32_t KM_GL_PROJECTION = 0x1701;
inline constexpr uint32_t KM_GL_TEXTURE = 0x1702;

struct MatrixStack {
    uint32_t capacity = 0;   // kmMat4 slots allocated
    int32_t itemCount = 0;
    kmMat4* top = nullptr;   // null while empty
    kmMat4* buffer = nullptr;
};

// A single stack. A push that fills the buffer grows it by 50 slots, so one free
// slot always lies above the top.
void matrixStackInit(MatrixStack* stack);
void matrixStackPush(MatrixStack* stack, const kmMat4* matrix);
void matrixStackPop(MatrixStack* stack);
void matrixStackRelease(MatrixStack* stack);

// The process-wide stacks.
void matrixStacksLazyInit();
void matrixStackSelectMode(uint32_t mode);
void matrixStackPushCurrent();
void matrixStackPopCurrent();
void matrixStackLoadIdentity();
void matrixStackMultiply(const kmMat4* matrix);
void matrixStackTranslate(float x, float y, float z);
void matrixStackGet(uint32_t mode, kmMat4* out);
void matrixStacksFree();
