/*
 * Walks the tree depth first, each node before its children, and feeds every node's position,
 * rotation, rotation about y, scale along x and y, then its child count, into one FNV-1a
 * accumulator. A null root yields the FNV offset basis untouched. transformHashAfterFrames ticks
 * the shared director's scheduler first, so whatever it drives has moved before the walk.
 */
#include "tests/support/TransformHash.h"

#include <cstring>

#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCNode.h"
#include "engine/core/CCScheduler.h"

namespace {

// FNV-1a over the exact bytes of each value.
class Fnv1a {
public:
    template <class T>
    void add(T value) {
        // The raw bytes are hashed, so 0.0 and -0.0 differ, and the hash depends on each value's
        // type width and the machine's byte order.
        unsigned char bytes[sizeof value];
        std::memcpy(bytes, &value, sizeof value);
        // Unsigned arithmetic wraps modulo 2^64, giving the 64-bit FNV-1a step.
        for (unsigned char byte : bytes) hash_ = (hash_ ^ byte) * 0x100000001b3ull;
    }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

void addTree(Fnv1a& hash, CCNode* node) {
    const CGPoint position = node->position();
    hash.add(position.x);
    hash.add(position.y);
    hash.add(node->rotation());
    hash.add(node->rotationY());
    hash.add(node->scaleX());
    hash.add(node->scaleY());
    const CCArray* children = node->children();
    // A node with no children array counts as zero children.
    const uint64_t count = children ? children->count() : 0;
    // The count marks where a node's children end, so moving a node to another parent changes the hash.
    hash.add(count);
    // Stops here because children may be null when count is zero.
    if (count == 0) return;
    for (CCNode* child : children->objectsAs<CCNode>()) addTree(hash, child);
}

}  // namespace

uint64_t transformHash(CCNode* root) {
    Fnv1a hash;
    if (root) addTree(hash, root);
    return hash.value();
}

uint64_t transformHashAfterFrames(CCNode* root, int frames, double dt) {
    CCScheduler* scheduler = CCDirector::sharedDirector()->scheduler();
    // Each tick passes the same dt, so 30 frames of 1/60 advance the actions by about half a
    // second; frames of zero or less hash the tree without ticking.
    for (int frame = 0; frame < frames; ++frame) scheduler->update(dt);
    return transformHash(root);
}
