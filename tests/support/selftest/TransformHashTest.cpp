// The transform hash: equal for trees that stand the same, after the same
// frames, and changed by any one change of position, rotation, scale or shape.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/actions/CCActionMove.h"
#include "engine/actions/CCActionRotate.h"
#include "engine/actions/CCActionScale.h"
#include "engine/core/CCNode.h"
#include "platform/foundation/Ref.h"
#include "tests/support/TransformHash.h"

namespace {

// A root with two children, the first with a child of its own.
struct Tree {
    // The Refs keep every node alive for the test, even once it is taken out of its parent.
    Ref<CCNode> root{CCNode::node()};
    Ref<CCNode> first{CCNode::node()};
    Ref<CCNode> second{CCNode::node()};
    Ref<CCNode> grandchild{CCNode::node()};

    Tree() {
        root->addChild(first);
        root->addChild(second);
        first->addChild(grandchild);
        first->setPosition({10, 20});
        second->setRotation(30);
        grandchild->setScale(2);
    }
    // Cleaning up the root stops the actions start() began, so none keeps running on the shared
    // scheduler after the tree is gone.
    ~Tree() { root->cleanup(); }

    void start() {
        // start() must run before the frames are ticked, or the actions set here do not move the
        // nodes.
        root->onEnter();
        first->runAction(CCMoveBy::actionWithDuration(1, {50, -5}));
        second->runAction(CCRotateBy::actionWithDuration(2, 90));
        grandchild->runAction(CCScaleTo::actionWithDuration(0.5, 0.25f));
    }
};

}  // namespace

TEST(TransformHash, TheSameFramesGiveTheSameHash) {
    Tree one, two;
    const uint64_t before = transformHash(one.root);
    EXPECT_EQ(transformHash(two.root), before);
    one.start();
    two.start();
    // The scheduler is shared, so these 30 frames also move the second tree's actions; that is
    // what the check two lines below relies on.
    const uint64_t after = transformHashAfterFrames(one.root, 30, 1.0 / 60);
    EXPECT_NE(after, before);
    EXPECT_EQ(transformHash(two.root), after) << "the second tree ran the same frames";
    // After half a second the one-second move is still running, so one more frame must move the
    // tree.
    EXPECT_NE(transformHashAfterFrames(two.root, 1, 1.0 / 60), after);
}

TEST(TransformHash, AnyOneChangeChangesTheHash) {
    const std::vector<std::pair<const char*, std::function<void(Tree&)>>> changes = {
        {"a position by the least step", [](Tree& t) { t.first->setPosition({std::nextafter(10.0, 11.0), 20}); }},
        {"a rotation", [](Tree& t) { t.grandchild->setRotation(1); }},
        {"a rotation about y", [](Tree& t) { t.second->setRotationY(45); }},
        {"a scale along x", [](Tree& t) { t.root->setScaleX(0.5f); }},
        {"a scale along y", [](Tree& t) { t.grandchild->setScaleY(3); }},
        {"a node moved to another parent",
         [](Tree& t) {
             // Every value stays the same and so does the number of nodes; only the child counts
             // change (first 1 to 0, second 0 to 1), and the hash catches the move through them.
             t.first->removeChild(t.grandchild, false);
             t.second->addChild(t.grandchild);
         }},
        {"a node more", [](Tree& t) { t.second->addChild(CCNode::node()); }},
    };
    // A fresh temporary Tree, destroyed as soon as it is hashed.
    const uint64_t unchanged = transformHash(Tree().root.get());
    for (const auto& [what, change] : changes) {
        Tree tree;
        change(tree);
        EXPECT_NE(transformHash(tree.root), unchanged) << what;
    }
}
