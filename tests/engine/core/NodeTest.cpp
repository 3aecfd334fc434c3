/*
 * Checks CCNode behaviour against the shared director's scheduler and action manager. It covers
 * affine transforms and coordinate conversions, the draw order and matrix handling of visit,
 * children by tag and parent, the enter/exit life cycle, actions and timers, cascading opacity and
 * colour, scene sizing and grid hooks. RecordingNode writes its life-cycle calls and draws as
 * name:event strings into a Log owned by the fixture, so tests compare sequences of strings. Time
 * moves only through tick, one frame of the director's scheduler. The fixture's running root has
 * already entered, and its cleanup in TearDown drops what tests left registered in the shared
 * scheduler and action manager.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/CCAction.h"
#include "engine/core/CCActionManager.h"
#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCGridHook.h"
#include "engine/core/CCNode.h"
#include "engine/core/CCNodeRGBA.h"
#include "engine/core/CCScene.h"
#include "engine/core/CCScheduler.h"
#include "engine/core/MatrixStack.h"
#include "platform/foundation/EngineException.h"
#include "platform/foundation/Ref.h"

namespace {

using Log = std::vector<std::string>;

// A node that records its life-cycle calls, draws and timer ticks into a shared log.
class RecordingNode : public CCNode {
public:
    // Sets the z-order directly, before the node has a parent; a null log turns recording off.
    static Ref<RecordingNode> make(const std::string& name, Log* log, int64_t z = 0) {
        Ref<RecordingNode> node = newObject<RecordingNode>();
        node->name = name;
        node->log = log;
        node->_setZOrder(z);
        return node;
    }

    // Each override records first and then calls the base, so the log shows the order in which the
    // base walks the tree, and the base still updates running state and children.
    void onEnter() override {
        record("onEnter");
        CCNode::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        record("didFinish");
        CCNode::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        record("didStart");
        CCNode::onExitTransitionDidStart();
    }
    void onExit() override {
        record("onExit");
        CCNode::onExit();
    }
    void cleanup() override {
        record("cleanup");
        CCNode::cleanup();
    }
    // Draws nothing; it notes the model-view translation in force when visit reaches it, which is
    // where the node's origin was placed in world space.
    void draw() override {
        record("draw");
        kmMat4 modelView;
        matrixStackGet(KM_GL_MODELVIEW, &modelView);
        drawnAt = {modelView.mat[12], modelView.mat[13]};
    }
    void update(ccTime) override { ++updates; }
    void tick(ccTime) { ++ticks; }

    // Exposes the protected dirty flag that setters raise and nodeToParentTransform clears.
    bool transformDirty() const { return isTransformDirty_; }

    std::string name;
    Log* log = nullptr;
    CGPoint drawnAt;
    int updates = 0;
    int ticks = 0;

private:
    void record(const char* event) {
        if (log) log->push_back(name + ":" + event);
    }
};

// An action that remembers the last progress it was given.
class ProgressProbe : public CCActionInterval {
public:
    static Ref<ProgressProbe> make(ccTime duration) {
        return newObject<ProgressProbe>([&](ProgressProbe* a) { return a->initWithDuration(duration); });
    }
    void update(ccTime t) override { progress = t; }
    double progress = -1;
};

// Keeps only draw entries and strips the five-character :draw suffix, so c2:draw becomes c2.
Log drawOrder(const Log& log) {
    Log draws;
    for (const std::string& entry : log)
        if (entry.ends_with(":draw")) draws.push_back(entry.substr(0, entry.size() - 5));
    return draws;
}

// Steps the director's scheduler by dt seconds, which advances actions, timers and per-frame
// updates together.
void tick(ccTime dt) { CCDirector::sharedDirector()->scheduler()->update(dt); }

class NodeTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The shared scheduler and action manager outlive the test: drop what it registered.
        if (root) root->cleanup();
    }

    // Enters the root and finishes its transition, so it counts as running and children added
    // later enter at once; the log is cleared so a test sees only its own events.
    Ref<RecordingNode> runningRoot() {
        root = RecordingNode::make("root", &log);
        root->onEnter();
        root->onEnterTransitionDidFinish();
        log.clear();
        return root;
    }

    Log log;
    Ref<RecordingNode> root;
};

constexpr double kFloatTolerance = 1e-4;

void expectTransformNear(const CGAffineTransform& actual, const CGAffineTransform& expected) {
    EXPECT_NEAR(actual.a, expected.a, kFloatTolerance);
    EXPECT_NEAR(actual.b, expected.b, kFloatTolerance);
    EXPECT_NEAR(actual.c, expected.c, kFloatTolerance);
    EXPECT_NEAR(actual.d, expected.d, kFloatTolerance);
    EXPECT_NEAR(actual.tx, expected.tx, kFloatTolerance);
    EXPECT_NEAR(actual.ty, expected.ty, kFloatTolerance);
}

void expectPointNear(CGPoint actual, CGPoint expected) {
    EXPECT_NEAR(actual.x, expected.x, kFloatTolerance);
    EXPECT_NEAR(actual.y, expected.y, kFloatTolerance);
}

// The anchored node of the transform examples: 100 x 50, anchor at the centre,
// at (200, 100), turned 90 degrees clockwise.
Ref<CCNode> quarterTurnedNode() {
    Ref<CCNode> node(CCNode::node());
    node->setAnchorPoint({0.5, 0.5});
    node->setContentSize({100, 50});
    node->setPosition({200, 100});
    node->setRotation(90);
    return node;
}

TEST_F(NodeTest, QuarterTurnPlacesTheAnchorOnThePosition) {
    Ref<CCNode> node = quarterTurnedNode();
    // Worked: a 90° clockwise turn gives a = 0, b = −1, c = 1, d = 0; the anchor (50, 25) maps to
    // (25, −50) before translation, so tx = 200 − 25 = 175 and ty = 100 + 50 = 150.
    expectTransformNear(node->nodeToParentTransform(), {0, -1, 1, 0, 175, 150});
    expectPointNear(CGPointApplyAffineTransform({50, 25}, node->nodeToParentTransform()), {200, 100});
}

TEST_F(NodeTest, IgnoringTheAnchorPlacesTheOriginOnThePosition) {
    Ref<CCNode> node = quarterTurnedNode();
    node->setIgnoreAnchorPointForPosition(true);
    // Ignoring the anchor puts the anchor at position + anchorInPoints = (250, 125) and turns the
    // node about it, so tx = 250 − 25 = 225 and ty = 125 + 50 = 175; the origin itself maps to
    // (225, 175).
    expectTransformNear(node->nodeToParentTransform(), {0, -1, 1, 0, 225, 175});
    expectPointNear(CGPointApplyAffineTransform({50, 25}, node->nodeToParentTransform()), {250, 125});
}

// position + R·S·K·(p − anchor), built independently from elementary transforms.
CGAffineTransform referenceTransform(CGPoint position, CGPoint anchorInPoints, double rotation, double scaleX,
                                     double scaleY, double skewX, double skewY) {
    // CGAffineTransformConcat(t, u) applies t first, so points go through −anchor, skew,
    // rotate-and-scale, then +position. The rotation is clockwise because b carries −sin; skewY
    // feeds b and skewX feeds c.
    const double radians = rotation * M_PI / 180;
    const CGAffineTransform rotateScale{std::cos(radians) * scaleX, -std::sin(radians) * scaleX,
                                        std::sin(radians) * scaleY, std::cos(radians) * scaleY, 0, 0};
    const CGAffineTransform skew{1, std::tan(skewY * M_PI / 180), std::tan(skewX * M_PI / 180), 1, 0, 0};
    CGAffineTransform t = CGAffineTransformMake(1, 0, 0, 1, -anchorInPoints.x, -anchorInPoints.y);
    t = CGAffineTransformConcat(t, skew);
    t = CGAffineTransformConcat(t, rotateScale);
    return CGAffineTransformConcat(t, CGAffineTransformMake(1, 0, 0, 1, position.x, position.y));
}

TEST_F(NodeTest, CombinedTransformsMatchTheirComposition) {
    struct Case {
        CGPoint position, anchor;
        CGSize size;
        float rotation, scaleX, scaleY, skewX, skewY;
    };
    const Case cases[] = {
        {{10, 20}, {0, 0}, {40, 30}, 0, 2, 3, 0, 0},
        {{-5, 7}, {0.25, 0.75}, {40, 30}, 30, 1.5f, 0.5f, 0, 0},
        {{0, 0}, {0, 0}, {40, 30}, 0, 1, 1, 45, 0},
        {{12, -3}, {0.5, 0.5}, {40, 30}, 60, 2, 1, 20, -10},
        {{3, 4}, {1, 1}, {64, 16}, -135, -1, 2, 0, 30},
    };
    // Cases cover pure scale, an off-centre anchor with rotation, pure skew, all terms together,
    // and a mirrored node with its anchor at the far corner. Each is checked three ways: the
    // matrix against the reference, the anchor landing on the position, and the inverse taking the
    // position back to the anchor.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rotation " << c.rotation << " skew " << c.skewX << "," << c.skewY);
        Ref<CCNode> node(CCNode::node());
        node->setContentSize(c.size);
        node->setAnchorPoint(c.anchor);
        node->setPosition(c.position);
        node->setRotation(c.rotation);
        node->setScaleX(c.scaleX);
        node->setScaleY(c.scaleY);
        node->setSkewX(c.skewX);
        node->setSkewY(c.skewY);
        const CGAffineTransform transform = node->nodeToParentTransform();
        expectTransformNear(transform, referenceTransform(c.position, node->anchorPointInPoints(), c.rotation,
                                                          c.scaleX, c.scaleY, c.skewX, c.skewY));
        expectPointNear(CGPointApplyAffineTransform(node->anchorPointInPoints(), transform), c.position);
        expectPointNear(CGPointApplyAffineTransform(c.position, node->parentToNodeTransform()),
                        node->anchorPointInPoints());
    }
}

TEST_F(NodeTest, AMovedNodesTransformIsBitForBitTheOneItWouldBeMadeWith) {
    struct Case {
        CGPoint anchor;
        bool ignoreAnchor;
        float rotation, scaleX, skewX;
    };
    const Case cases[] = {
        {{0, 0}, false, 0, 1, 0},     {{0.5, 0.5}, false, 0, 1, 0},  {{0.5, 0.5}, true, 0, 1, 0},
        {{0.25, 1}, false, 30, -2, 0}, {{0.5, 0.5}, false, 0, 1, 15}, {{0, 0}, false, 0, 0, 0},
    };
    // Places include a negative zero and a large x, where a different order of float operations
    // could round differently.
    const CGPoint places[] = {{10.1, -3.7}, {-0.0, 0.0}, {1e7 / 3, 2.5}};
    // Exact equality, negative zeros included.
    auto sameBits = [](const CGAffineTransform& a, const CGAffineTransform& b) {
        // memcmp is used because == treats −0.0 and 0.0 as equal and would miss a sign difference.
        return std::memcmp(&a, &b, sizeof a) == 0;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "anchor " << c.anchor.x << "," << c.anchor.y << " rotation " << c.rotation
                                        << " skew " << c.skewX);
        auto made = [&c](CGPoint position) {
            Ref<CCNode> node(CCNode::node());
            node->setContentSize({33, 17});
            node->setAnchorPoint(c.anchor);
            node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
            node->setRotation(c.rotation);
            node->setScaleX(c.scaleX);
            node->setSkewX(c.skewX);
            node->setPosition(position);
            return node;
        };
        Ref<CCNode> moving = made({5, 5});
        // Computing once first means each later move starts from a clean computed transform rather
        // than a fresh node.
        moving->nodeToParentTransform();
        for (CGPoint place : places) {
            moving->setPosition(place);
            EXPECT_TRUE(sameBits(moving->nodeToParentTransform(), made(place)->nodeToParentTransform()))
                << "at " << place.x << "," << place.y;
        }
        // A change other than the position after moves is computed whole again.
        moving->setScaleY(3);
        Ref<CCNode> scaled = made(places[2]);
        scaled->setScaleY(3);
        EXPECT_TRUE(sameBits(moving->nodeToParentTransform(), scaled->nodeToParentTransform()));
    }
}

// Setters given the value already held leave the flag down, while setPosition raises it even for
// the same point.
TEST_F(NodeTest, OnlyChangedAnchorsAndSizesDirtyTheTransform) {
    Ref<RecordingNode> node = RecordingNode::make("n", nullptr);
    node->setAnchorPoint({0.5, 0.5});
    node->setContentSize({10, 10});
    node->setPosition({1, 2});
    node->nodeToParentTransform();

    node->setAnchorPoint({0.5, 0.5});
    node->setContentSize({10, 10});
    node->setIgnoreAnchorPointForPosition(false);
    EXPECT_FALSE(node->transformDirty());
    node->setPosition({1, 2});
    EXPECT_TRUE(node->transformDirty());
    node->nodeToParentTransform();
    node->setAnchorPoint({0, 0.5});
    EXPECT_TRUE(node->transformDirty());
    // Anchor (0, 0.5) of a 10 × 10 node is (0 × 10, 0.5 × 10) = (0, 5) in points.
    EXPECT_EQ(node->anchorPointInPoints(), CGPointMake(0, 5));
}

TEST_F(NodeTest, AScaledAwayNodeKeepsItsTransformAsInverse) {
    Ref<CCNode> node(CCNode::node());
    node->setPosition({30, 40});
    // Scale 0 makes the transform singular: it sends every point to (30, 40).
    // parentToNodeTransform then returns that same matrix rather than an inverse, so converting
    // (1, 1) also yields (30, 40).
    node->setScale(0);
    EXPECT_EQ(node->parentToNodeTransform(), node->nodeToParentTransform());
    EXPECT_EQ(node->convertToNodeSpace({1, 1}), CGPointMake(30, 40));
}

TEST_F(NodeTest, ConvertsBetweenWorldAndNodeSpace) {
    Ref<CCNode> parent(CCNode::node());
    parent->setPosition({100, 50});
    parent->setRotation(90);
    Ref<CCNode> child(CCNode::node());
    child->setPosition({10, 0});
    child->setScale(2);
    child->setContentSize({4, 6});
    child->setAnchorPoint({0.5, 0.5});
    parent->addChild(child);

    // The child's origin: its anchor (2, 3) scaled by 2 sits on (10, 0) in the
    // parent, which turns clockwise by a quarter around (100, 50).
    expectPointNear(child->convertToWorldSpace({0, 0}), {94, 44});
    // The anchor (2, 3) sits on (10, 0) in the parent; the quarter turn sends (x, y) to (y, −x),
    // giving (0, −10), and adding (100, 50) gives (100, 40).
    expectPointNear(child->convertToWorldSpaceAR({0, 0}), {100, 40});
    expectPointNear(child->convertToNodeSpace({100, 40}), {2, 3});
    expectPointNear(child->convertToNodeSpaceAR({100, 40}), {0, 0});
    const CGPoint world = child->convertToWorldSpace({1.5, -7});
    expectPointNear(child->convertToNodeSpace(world), {1.5, -7});
    expectTransformNear(CGAffineTransformConcat(child->nodeToWorldTransform(), child->worldToNodeTransform()),
                        CGAffineTransformIdentity);
}

TEST_F(NodeTest, BoundingBoxEnclosesTheTurnedContent) {
    Ref<CCNode> node(CCNode::node());
    node->setContentSize({100, 50});
    node->setRotation(45);
    // With anchor and position at zero the corners go to (0, 0), (100h, −100h), (50h, 50h) and
    // (150h, −50h), so x spans 0..150h and y spans −100h..50h.
    const CGRect box = node->boundingBox();
    const double h = std::sqrt(0.5);
    expectPointNear(box.origin, {0, -100 * h});
    EXPECT_NEAR(box.size.width, 150 * h, kFloatTolerance);
    EXPECT_NEAR(box.size.height, 150 * h, kFloatTolerance);
}

TEST_F(NodeTest, DrawsChildrenByZOrderThenArrival) {
    Ref<RecordingNode> parent = RecordingNode::make("parent", &log);
    // c1..c5 get z 0, −1, 0, 2, −1: negative z draws before the parent in arrival order (c2, c5),
    // then the parent, then z 0 (c1, c3) and z 2 (c4).
    const int64_t zOrders[] = {0, -1, 0, 2, -1};
    std::vector<Ref<RecordingNode>> children;
    for (int i = 0; i < 5; ++i) {
        children.push_back(RecordingNode::make("c" + std::to_string(i + 1), &log));
        parent->addChild(children.back(), zOrders[i]);
    }
    parent->visit();
    EXPECT_EQ(drawOrder(log), (Log{"c2", "c5", "parent", "c1", "c3", "c4"}));

    // Ties are broken without these counters, which stay 0 for the children and the parent.
    for (CCNode* node : parent->children()->objectsAs<CCNode>()) EXPECT_EQ(node->orderOfArrival(), 0u);
    EXPECT_EQ(parent->orderOfArrival(), 0u);

    // Reordering c1 at its own z 0 sends it behind c3, the later arrival; late joins z −1 after c2
    // and c5.
    parent->reorderChild(children[0], 0);
    Ref<RecordingNode> late = RecordingNode::make("late", &log);
    parent->addChild(late, -1);
    log.clear();
    parent->visit();
    EXPECT_EQ(drawOrder(log), (Log{"c2", "c5", "late", "parent", "c3", "c1", "c4"}));

    // setZOrder on a child also moves it within its parent: c4 at −5 now draws first.
    children[3]->setZOrder(-5);
    log.clear();
    parent->visit();
    EXPECT_EQ(drawOrder(log), (Log{"c4", "c2", "c5", "late", "parent", "c3", "c1"}));
}

TEST_F(NodeTest, VisitAppliesTransformsAndRestoresTheMatrix) {
    Ref<RecordingNode> parent = RecordingNode::make("parent", &log);
    parent->setPosition({100, 50});
    parent->setRotation(90);
    Ref<RecordingNode> child = RecordingNode::make("child", &log);
    child->setPosition({10, 0});
    // A vertex z does not shift x or y, so the child still draws where (10, 0) turned and moved
    // lands: (100, 40).
    child->setVertexZ(3);
    parent->addChild(child);

    matrixStacksFree();  // start from a fresh identity, whatever earlier tests left
    kmMat4 before, after;
    matrixStackGet(KM_GL_MODELVIEW, &before);
    parent->visit();
    matrixStackGet(KM_GL_MODELVIEW, &after);

    expectPointNear(parent->drawnAt, {100, 50});
    expectPointNear(child->drawnAt, {100, 40});
    // Visit must leave the model-view top exactly as it found it.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(after.mat[i], before.mat[i]);
}

TEST_F(NodeTest, AnInvisibleNodeHidesItsSubtreeButKeepsRunning) {
    Ref<RecordingNode> parent = runningRoot();
    Ref<RecordingNode> hidden = RecordingNode::make("hidden", &log);
    Ref<RecordingNode> grandchild = RecordingNode::make("grandchild", &log);
    hidden->addChild(grandchild);
    parent->addChild(hidden);
    hidden->setVisible(false);
    hidden->schedule(SEL(RecordingNode, tick));
    hidden->scheduleUpdate();

    parent->visit();
    tick(0.1);
    tick(0.1);
    // Only the root draws: hiding a node skips its own draw and its grandchild's, yet its timer
    // and update still run.
    EXPECT_EQ(drawOrder(log), (Log{"root"}));
    EXPECT_EQ(hidden->ticks, 1);  // the first tick arms the timer
    EXPECT_EQ(hidden->updates, 2);
}

TEST_F(NodeTest, FindsAndRemovesChildrenByTag) {
    Ref<CCNode> parent(CCNode::node());
    Ref<CCNode> first(CCNode::node()), second(CCNode::node()), third(CCNode::node());
    parent->addChild(first, 5, 7);
    parent->addChild(second, 1, 7);
    parent->addChild(third, 0, 0xFADEFADE);

    // Before any visit the children stay in insertion order, so the first tag-7 child wins even
    // though second has the lower z.
    EXPECT_EQ(parent->getChildByTag(7), first.get());  // order of the array, not yet sorted
    EXPECT_EQ(parent->getChildByTag(0xFADEFADE), third.get());
    // The tag keeps 0xFADEFADE as a positive value beyond the signed 32-bit range instead of
    // wrapping negative.
    EXPECT_EQ(third->tag(), 4208917214);
    EXPECT_EQ(parent->getChildByTag(-1), nullptr);
    EXPECT_EQ(CCNode::node()->getChildByTag(7), nullptr);

    parent->visit();  // sorts: second now comes first
    EXPECT_EQ(parent->getChildByTag(7), second.get());
    // removeChildByTag removes only the first match, second; an unknown tag, null, and a node that
    // is not a child change nothing.
    parent->removeChildByTag(7);
    parent->removeChildByTag(99);
    parent->removeChild(nullptr);
    parent->removeChild(CCNode::node());
    EXPECT_EQ(parent->children()->count(), 2u);
    EXPECT_EQ(second->parent(), nullptr);
    EXPECT_EQ(parent->getChildByTag(7), first.get());

    third->removeFromParent();
    third->removeFromParent();
    EXPECT_EQ(parent->children()->count(), 1u);
}

TEST_F(NodeTest, DescriptionShowsClassAddressAndTag) {
    Ref<CCNode> node(CCNode::node());
    node->setTag(0xC0C05002);
    // The tag prints in decimal: 0xC0C05002 as its positive value, and a scene's default tag as
    // −1.
    EXPECT_TRUE(std::regex_match(node->description(), std::regex("<CCNode = 0x[0-9a-f]+ \\| Tag = 3233828866>")))
        << node->description();
    EXPECT_TRUE(std::regex_match(CCScene::node()->description(), std::regex("<CCScene = 0x[0-9a-f]+ \\| Tag = -1>")));
}

TEST_F(NodeTest, RefusesNullChildrenAndChildrenThatHaveAParent) {
    Ref<CCNode> parent(CCNode::node()), other(CCNode::node()), child(CCNode::node());
    EXPECT_THROW(parent->addChild(nullptr), EngineException);
    parent->addChild(child);
    EXPECT_THROW(other->addChild(child), EngineException);
    EXPECT_THROW(parent->addChild(child), EngineException);
    EXPECT_EQ(parent->children()->count(), 1u);
    // Failed adds leave both lists alone; other, never given a child, still has no children array
    // at all.
    EXPECT_EQ(other->children(), nullptr);
}

TEST_F(NodeTest, EntersAndExitsWithItsRunningParent) {
    Ref<RecordingNode> parent = runningRoot();
    Ref<RecordingNode> a = RecordingNode::make("a", &log);
    Ref<RecordingNode> b = RecordingNode::make("b", &log);
    a->addChild(b);
    EXPECT_TRUE(log.empty());  // a is not running: b waits

    parent->addChild(a);
    // Entering runs depth-first in two passes: every onEnter, parent before child, then every
    // didFinish in the same order.
    EXPECT_EQ(log, (Log{"a:onEnter", "b:onEnter", "a:didFinish", "b:didFinish"}));
    EXPECT_TRUE(a->isRunning() && b->isRunning());

    log.clear();
    // Without cleanup, a leaves its parent but keeps b as its own child.
    parent->removeChild(a, false);
    EXPECT_EQ(log, (Log{"a:didStart", "b:didStart", "a:onExit", "b:onExit"}));
    EXPECT_FALSE(a->isRunning() || b->isRunning());
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), a.get());

    parent->addChild(a);
    log.clear();
    parent->removeAllChildren();
    // removeAllChildren cleans up after the exit calls, and cleanup reaches b through a.
    EXPECT_EQ(log, (Log{"a:didStart", "b:didStart", "a:onExit", "b:onExit", "a:cleanup", "b:cleanup"}));
    EXPECT_EQ(parent->children()->count(), 0u);
}

// A child whose exit takes a sibling away with it.
class SiblingRemover : public RecordingNode {
public:
    // The base exit runs before the removal, so the sibling is taken while its parent is itself
    // removing all children.
    void onExit() override {
        RecordingNode::onExit();
        if (parent_) parent_->removeChild(sibling, true);
    }
    CCNode* sibling = nullptr;
};

TEST_F(NodeTest, RemovingAllChildrenToleratesChildrenRemovingSiblings) {
    Ref<RecordingNode> parent = runningRoot();
    Ref<SiblingRemover> remover = newObject<SiblingRemover>();
    {
        // Once this scope ends, parent holds the only counted reference to victim, so removing it
        // from inside remover's exit may destroy it during the loop.
        Ref<RecordingNode> victim = RecordingNode::make("victim", &log);
        remover->sibling = victim.get();
        parent->addChild(remover);
        parent->addChild(victim);
    }
    parent->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(parent->children()->count(), 0u);
    EXPECT_EQ(remover->parent(), nullptr);
}

TEST_F(NodeTest, ADestroyedParentLeavesNoLinkInItsChildren) {
    Ref<CCNode> child(CCNode::node());
    {
        Ref<CCNode> parent = newObject<CCNode>();
        parent->addChild(child);
    }
    // Destroying the parent clears the child's back link instead of leaving it dangling.
    EXPECT_EQ(child->parent(), nullptr);
}

TEST_F(NodeTest, ActionsAndTimersRunOnlyWhileTheNodeRuns) {
    Ref<RecordingNode> parent = runningRoot();
    Ref<RecordingNode> node = RecordingNode::make("n", &log);
    Ref<ProgressProbe> action = ProgressProbe::make(1.0);
    action->setTag(3);
    EXPECT_EQ(node->runAction(action), action.get());
    node->schedule(SEL(RecordingNode, tick), 0.5);
    node->scheduleUpdateWithPriority(5);
    EXPECT_EQ(node->getActionByTag(3), action.get());
    EXPECT_EQ(node->numberOfRunningActions(), 1u);

    tick(0.5);
    EXPECT_EQ(action->progress, -1);  // registered paused
    EXPECT_EQ(node->updates, 0);

    // Adding to the running root resumes the action, the timer and the update.
    parent->addChild(node);
    tick(0.25);  // first step of the action, arming of the timer
    tick(0.25);
    // Progress is 0 after the first step and 0.25 after the second, each 0.25 s tick adding a
    // quarter of the 1 s duration.
    EXPECT_DOUBLE_EQ(action->progress, 0.25);
    EXPECT_EQ(node->updates, 2);

    // Removed without cleanup: paused, and resumed where it stopped elsewhere.
    node->removeFromParentAndCleanup(false);
    // Paused again by the removal, progress holds at 0.25 through this tick.
    tick(0.25);
    EXPECT_DOUBLE_EQ(action->progress, 0.25);
    Ref<RecordingNode> otherParent = RecordingNode::make("other", &log);
    otherParent->onEnter();
    otherParent->addChild(node);
    // Resumed under a running parent, the action continues to 0.5 and 0.75 without restarting. The
    // timer's interval fills once: 0.25 elapsed before the pause plus 0.25 after reaches 0.5, so
    // one tick.
    tick(0.25);
    tick(0.25);
    EXPECT_DOUBLE_EQ(action->progress, 0.75);
    EXPECT_EQ(node->ticks, 1);

    node->unschedule(Selector<ccTime>());
    node->stopActionByTag(3);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    otherParent->removeChild(node);  // with cleanup: every registration ends
    tick(1);
    // The two updates after the move make four; the final tick adds none once cleanup has run.
    EXPECT_EQ(node->updates, 4);
    EXPECT_EQ(node->ticks, 1);
    // TearDown cleans up only the root, so this second running parent is cleaned up here.
    otherParent->cleanup();
}

TEST_F(NodeTest, ScheduleOnceFiresOnceAfterItsDelay) {
    Ref<RecordingNode> parent = runningRoot();
    Ref<RecordingNode> node = RecordingNode::make("n", &log);
    parent->addChild(node);
    node->scheduleOnce(SEL(RecordingNode, tick), 0.5);
    // Six quarter ticks cover 1.5 s, three times the delay, yet the selector fires only once.
    for (int i = 0; i < 6; ++i) tick(0.25);
    EXPECT_EQ(node->ticks, 1);
}

TEST_F(NodeTest, CleanupReleasesTheRegistrationsThatRetainTheNode) {
    Ref<RecordingNode> node = RecordingNode::make("n", &log);
    // The baseline before any registration; the action, the timer and the update together add
    // retains that cleanup must undo.
    const uint32_t alone = node->retainCount();
    node->runAction(ProgressProbe::make(1.0).get());
    node->schedule(SEL(RecordingNode, tick));
    node->scheduleUpdate();
    EXPECT_GT(node->retainCount(), alone);
    node->cleanup();
    EXPECT_EQ(node->retainCount(), alone);
}

TEST_F(NodeTest, ChangingSchedulerOrActionManagerDropsTheOldRegistrations) {
    Ref<RecordingNode> node = RecordingNode::make("n", &log);
    const uint32_t alone = node->retainCount();
    node->runAction(ProgressProbe::make(1.0).get());
    node->schedule(SEL(RecordingNode, tick));
    Ref<CCScheduler> scheduler = newObject<CCScheduler>();
    Ref<CCActionManager> actionManager = newObject<CCActionManager>();
    // Swapping either manager releases what the old one held for this node, so the count returns
    // to the baseline and the new action manager reports no actions.
    node->setScheduler(scheduler);
    node->setActionManager(actionManager);
    EXPECT_EQ(node->retainCount(), alone);
    EXPECT_EQ(node->scheduler(), scheduler.get());
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(NodeTest, OpacityCascadesThroughCascadingNodes) {
    Ref<CCNodeRGBA> grandparent(CCNodeRGBA::node()), parent(CCNodeRGBA::node()), child(CCNodeRGBA::node());
    // Because grandparent does not cascade, parent's displayed opacity later is 128, not scaled by
    // 10.
    grandparent->setOpacity(10);  // does not cascade: its children see 255
    grandparent->addChild(parent);
    parent->addChild(child);
    child->setOpacity(200);
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->displayedOpacity(), 200);  // enabling recomputes nothing

    // From here parent passes its displayed opacity down to its RGBA child.
    parent->setOpacity(128);
    EXPECT_EQ(parent->displayedOpacity(), 128);
    EXPECT_EQ(child->displayedOpacity(), 100);  // 200 × 128 / 255, truncated
    EXPECT_EQ(child->opacity(), 200);

    child->setCascadeOpacityEnabled(true);
    child->setOpacity(255);
    EXPECT_EQ(child->displayedOpacity(), 128);  // pulled from the cascading parent
}

TEST_F(NodeTest, ColourCascadesPerChannel) {
    Ref<CCNodeRGBA> parent(CCNodeRGBA::node()), child(CCNodeRGBA::node());
    Ref<CCNode> plain(CCNode::node());
    parent->addChild(plain);
    parent->addChild(child);
    child->setColor({200, 100, 255});
    parent->setCascadeColorEnabled(true);
    parent->setColor({128, 255, 0});
    // Each channel is child × parent / 255, truncated: 200 × 128 / 255 gives 100, 100 × 255 / 255
    // = 100, and 255 × 0 / 255 = 0.
    EXPECT_EQ(child->displayedColor(), (ccColor3B{100, 100, 0}));
    EXPECT_EQ(child->color(), (ccColor3B{200, 100, 255}));
    EXPECT_EQ(parent->displayedColor(), (ccColor3B{128, 255, 0}));
}

TEST_F(NodeTest, SceneFillsTheWindowOnceItsSizeIsKnown) {
    CCDirector* director = CCDirector::sharedDirector();
    Ref<CCScene> early(CCScene::node());
    // A scene centres its anchor but ignores it for position; at zero size the anchor in points is
    // (0, 0).
    EXPECT_EQ(early->anchorPoint(), CGPointMake(0.5, 0.5));
    EXPECT_EQ(early->anchorPointInPoints(), CGPointZero);
    EXPECT_TRUE(early->ignoreAnchorPointForPosition());
    early->setContentSize({480, 320});
    EXPECT_EQ(early->anchorPointInPoints(), CGPointMake(240, 160));

    // A scene made while the window size is 1024 × 768 takes it as its content size. Setting the
    // size back to zero afterwards leaves that scene unchanged and returns the director to the
    // state the early scene saw.
    director->reshapeProjection({1024, 768});
    Ref<CCScene> scene(CCScene::node());
    director->reshapeProjection(CGSizeZero);
    EXPECT_EQ(scene->contentSize(), CGSizeMake(1024, 768));
    // Ignoring the anchor adds (512, 384) to the zero position and subtracting the anchor removes
    // it again, so the transform is the identity.
    expectTransformNear(scene->nodeToParentTransform(), CGAffineTransformIdentity);
}

// A grid that records when the visit calls it.
class RecordingGrid : public CCGridHook {
public:
    bool active() const override { return isActive; }
    void beforeDraw() override { log->push_back("grid:before"); }
    // Reports a mismatch as grid:? so a wrong target shows up in the logged sequence.
    void afterDraw(CCNode* target) override { log->push_back(target == expectedTarget ? "grid:after" : "grid:?"); }
    bool isActive = true;
    Log* log = nullptr;
    CCNode* expectedTarget = nullptr;
};

TEST_F(NodeTest, AnActiveGridWrapsTheVisit) {
    Ref<RecordingNode> parent = RecordingNode::make("parent", &log);
    parent->addChild(RecordingNode::make("child", &log).get(), 1);
    Ref<RecordingGrid> grid = newObject<RecordingGrid>();
    grid->log = &log;
    grid->expectedTarget = parent.get();
    parent->setGrid(grid);

    parent->visit();
    // The child at z 1 draws after the parent, and both draws fall between the grid's before and
    // after hooks.
    EXPECT_EQ(log, (Log{"grid:before", "parent:draw", "child:draw", "grid:after"}));

    grid->isActive = false;
    log.clear();
    parent->visit();
    EXPECT_EQ(log, (Log{"parent:draw", "child:draw"}));

    parent->setGrid(newObject<CCNullGrid>().get());
    log.clear();
    parent->visit();
    EXPECT_EQ(log, (Log{"parent:draw", "child:draw"}));
}

// A node whose update notes how far an action had got at that moment.
class ActionWatcher : public RecordingNode {
public:
    void update(ccTime) override { seen.push_back(watched->progress); }
    ProgressProbe* watched = nullptr;
    std::vector<double> seen;
};

TEST_F(NodeTest, ActionsStepBeforeEveryOtherUpdate) {
    // The director registered its action manager at the lowest priority before
    // any node could: a node's update even at that priority comes after it.
    Ref<RecordingNode> parent = runningRoot();
    Ref<ActionWatcher> watcher = newObject<ActionWatcher>();
    parent->addChild(watcher);
    watcher->scheduleUpdateWithPriority(CCSchedulerLowestPriority);
    Ref<ProgressProbe> action = ProgressProbe::make(1.0);
    watcher->watched = action.get();
    watcher->runAction(action);
    tick(0.5);
    tick(0.5);
    // On each tick the action steps before the update reads it: 0 on the first tick, 0.5 on the
    // second.
    EXPECT_EQ(watcher->seen, (std::vector<double>{0, 0.5}));
}

}  // namespace
