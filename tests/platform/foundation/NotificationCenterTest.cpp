/*
 * Checks delivery through the shared default notification centre. Observers register a selector or
 * a block under a notification name, optionally limited to one sender, and each post calls the
 * matching observers in the order they were added. The file-wide heard list records each call as
 * label, name and userInfo detail; the fixture clears it before each test. Each test removes its
 * observers again before ending, since the centre outlives the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/NSNotificationCenter.h"

namespace {

std::vector<std::string> heard;

struct Listener : Object {
    std::string label;
    Listener* victim = nullptr;  // removed from the centre when this listener is called
    void onNotice(NSNotification* n) {
        // A post without userInfo gives an empty detail, hence the expected strings ending in a
        // colon.
        heard.push_back(label + ":" + n->name() + ":" + n->userInfo().stringFor("detail"));
        if (victim) NSNotificationCenter::defaultCenter()->removeObserver(victim);
    }
};

struct NotificationCenterTest : testing::Test {
    void SetUp() override { heard.clear(); }
    Ref<Listener> make(const std::string& label) {
        Ref<Listener> l = Ref<Listener>::adopt(new Listener);
        l->label = label;
        return l;
    }
    NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
};

TEST_F(NotificationCenterTest, DeliversByNameAndSenderInRegistrationOrder) {
    Ref<Listener> named = make("named"), any = make("any"), fromSender = make("sender");
    Ref<Object> sender = newObject<Object>();
    center->addObserver(named, SEL(Listener, onNotice), "kLoaded", nullptr);
    // An empty name matches every notification, so any also hears kOther.
    center->addObserver(any, SEL(Listener, onNotice), "", nullptr);
    center->addObserver(fromSender, SEL(Listener, onNotice), "kLoaded", sender);
    // The returned token is the handle that later removes the block.
    Object* token = center->addObserverForName("kLoaded", nullptr, [](NSNotification* n) {
        heard.push_back("block:" + n->name());
    });

    PlistDictionary info;
    info.set("detail", "x");
    center->postNotificationName("kLoaded", nullptr, info);
    center->postNotificationName("kLoaded", sender);
    center->postNotificationName("kOther");
    // The first post has no sender, so named, any and the block hear it but fromSender does not.
    // The post from sender reaches all four in registration order. kOther reaches only any.
    EXPECT_EQ(heard, (std::vector<std::string>{"named:kLoaded:x", "any:kLoaded:x", "block:kLoaded",
                                               "named:kLoaded:", "any:kLoaded:", "sender:kLoaded:", "block:kLoaded",
                                               "any:kOther:"}));

    heard.clear();
    center->addObserver(named, SEL(Listener, onNotice), "kOther", nullptr);
    // Removing by name drops only named's kOther registration; its kLoaded one stays.
    center->removeObserver(named, "kOther");
    center->removeObserver(token);
    center->removeObserver(fromSender);
    center->postNotificationName("kLoaded", sender);
    center->postNotificationName("kOther");
    EXPECT_EQ(heard, (std::vector<std::string>{"named:kLoaded:", "any:kLoaded:", "any:kOther:"}));
    center->removeObserver(named);
    center->removeObserver(any);
}

TEST_F(NotificationCenterTest, ObserverRemovedDuringAPostIsNotCalled) {
    Ref<Listener> first = make("first"), second = make("second");
    first->victim = second.get();
    center->addObserver(first, SEL(Listener, onNotice), "kTick", nullptr);
    center->addObserver(second, SEL(Listener, onNotice), "kTick", nullptr);
    // The second listener is gone once the first has run.
    second.reset();
    center->postNotificationName("kTick");
    // second was removed by first's callback during the same post, so it is never called.
    EXPECT_EQ(heard, (std::vector<std::string>{"first:kTick:"}));
    center->removeObserver(first);
}

}  // namespace
