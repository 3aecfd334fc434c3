/*
 * Checks, on both the phone and the tablet profile, that each size table used to build physics
 * bodies matches the pixel size of the image drawn for that object. Goods types, rewards, plain
 * goods, the shelf and every truck model are each compared, so a body and its sprite cannot drift
 * apart after an image changes.
 */
#include <gtest/gtest.h>

#include "engine/render/CCSprite.h"
#include "game/world/GoodsTypes.h"
#include "game/world/TruckModels.h"
#include "tests/game/world/GamePhysicsTest.h"

namespace {

using GoodsSizesTest = GamePhysicsTest;

// Loads the image as a sprite and returns its content size, or a zero size when loading fails, so
// a missing image only passes against a zero table entry.
CGSize imageSize(const std::string& image) {
    CCSprite* sprite = CCSprite::spriteWithFile(image);
    return sprite ? sprite->contentSize() : CGSize{};
}

// The bodies take their sizes from the tables: each must be its image's size.
TEST_F(GoodsSizesTest, TheTablesGiveEachImagesSizeOnBothDevices) {
    // The device is switched before any image is loaded, because the loaded sprite sizes and the
    // table values both depend on the active profile.
    for (const DeviceProfile& device : {DeviceProfile::phone(), DeviceProfile::tablet()}) {
        const bool tablet = device.idiom == kDeviceIdiomPad;
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        useDevice(device);
        // Goods types run from 1 to VGT_TYPES_N inclusive; type 0 is not a goods type.
        for (int type = 1; type <= VGT_TYPES_N; ++type) {
            const CGSize size = imageSize(goodsImage(type));
            EXPECT_EQ(goodsSize(type, tablet).width, size.width) << type;
            EXPECT_EQ(goodsSize(type, tablet).height, size.height) << type;
        }
        // Rewards are round, so only the image width is checked, against the table's diameter for
        // reward types 1 and 2.
        for (int type : {1, 2}) EXPECT_EQ(rewardDiameter(type, tablet), imageSize(rewardKind(type).image).width);
        EXPECT_EQ(plainGoodsSize(tablet), imageSize(kPlainGoodsImage).width);
        EXPECT_EQ(plainGoodsSize(tablet), imageSize(kPlainGoodsImage).height);
        EXPECT_EQ(shelfSize(tablet).width, imageSize(kShelfImage).width);
        EXPECT_EQ(shelfSize(tablet).height, imageSize(kShelfImage).height);
        // All truck models share one truck size, so each model's image must have that same width
        // and height.
        for (int truck = 0; truck < kTruckModelCount; ++truck) {
            EXPECT_EQ(truckSize(tablet).width, imageSize(truckModel(truck).image).width) << truck;
            EXPECT_EQ(truckSize(tablet).height, imageSize(truckModel(truck).image).height) << truck;
        }
    }
}

}  // namespace
