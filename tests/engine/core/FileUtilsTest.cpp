// File lookup by device suffix and resource folder, the caches, the alias
// table and the path rules, over a bundle the tests build in a temporary folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/CCDeviceKind.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCFileUtils.h"
#include "engine/core/ResourcePath.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/Ref.h"
#include "tests/support/LogCapture.h"

namespace fs = std::filesystem;

namespace {

// Pairs a device profile with the content scale the director is given. utilsFor applies both
// before it makes a lookup, so one profile can appear at two scales, as the tall hd profile does
// below at 1 and at 2.
struct Device {
    const char* name;
    DeviceProfile profile;
    float contentScale;
};

const Device kPhone{"phone", DeviceProfile::phone(), 1};
const Device kPhoneHD{"phone-hd", DeviceProfile::phoneHD(), 2};
// At scale 1 the tall hd profile counts as the plain tall phone: its kind is kCCDeviceiPhone5 and
// its search order starts at "iphone5", not at "iphone5hd".
const Device kTallPhone{"tall phone-hd before retina", DeviceProfile::tallPhoneHD(), 1};
const Device kTallPhoneHD{"tall phone-hd", DeviceProfile::tallPhoneHD(), 2};
const Device kTablet{"tablet", DeviceProfile::tablet(), 1};
const Device kTabletHD{"tablet-hd", DeviceProfile::tabletHD(), 2};

// The bundle directory, the device profile and the director's scale are process-wide. Each test
// points the bundle at a folder under the documents folder, and TearDown puts every one of them
// back so the next test starts from the same state.
class FileUtilsTest : public testing::Test {
protected:
    void SetUp() override {
        // The values are saved before anything changes them, so TearDown can restore whatever the
        // runner had set.
        savedBundle_ = bundleDirectory();
        savedDevice_ = deviceProfile();
        bundle_ = documentsDirectory() + "/bundle";
        fs::create_directories(bundle_);
        setBundleDirectory(bundle_);
    }

    void TearDown() override {
        setBundleDirectory(savedBundle_);
        setDeviceProfile(savedDevice_);
        // The scale goes back to 1 rather than to a saved value, because utilsFor is the only code
        // here that changes it.
        CCDirector::sharedDirector()->setContentScaleFactor(1);
    }

    // A fresh lookup for the device, as the director leaves it after setting
    // its content scale factor.
    Ref<CCFileUtils> utilsFor(const Device& device) {
        // Profile and scale are set before the object is made because the lookup builds its search
        // order when it is made. RetinaRebuildChangesTheOrder shows that later changes take effect
        // only after buildSearchResolutionsOrder.
        setDeviceProfile(device.profile);
        CCDirector::sharedDirector()->setContentScaleFactor(device.contentScale);
        return newObject<CCFileUtils>();
    }

    // Writes a file below the bundle (or below another folder) and answers its path.
    std::string put(const std::string& relative, const std::string& contents = "x", const std::string& root = {}) {
        // An empty root means the bundle. The relative part may hold subfolders, so they are
        // created first or the stream could not open.
        fs::path path = fs::path(root.empty() ? bundle_ : root) / relative;
        fs::create_directories(path.parent_path());
        // The temporary stream is closed at the end of this statement, so the file exists with its
        // contents before its path is returned.
        std::ofstream(path) << contents;
        return path.string();
    }

    // Only joins the strings and checks nothing on disk; tests use it to build expected answers.
    std::string inBundle(const std::string& relative) const { return bundle_ + "/" + relative; }

    std::string bundle_;
    std::string savedBundle_;
    DeviceProfile savedDevice_;
};

// The kind depends on idiom, window size and scale together. An hd profile at scale 1 still gives
// the plain kind of its family. An idiom value that no profile uses gives kCCDeviceUnknown, even
// at scale 2.
TEST(DeviceKindTest, FollowsIdiomScreenModeAndContentScale) {
    DeviceProfile otherIdiom = DeviceProfile::phone();
    otherIdiom.idiom = 3;
    struct Case {
        DeviceProfile profile;
        float contentScale;
        CCDeviceKind kind;
    } cases[] = {
        {DeviceProfile::phone(), 1, kCCDeviceiPhone},
        {DeviceProfile::phoneHD(), 1, kCCDeviceiPhone},
        {DeviceProfile::phoneHD(), 2, kCCDeviceiPhoneRetinaDisplay},
        {DeviceProfile::tallPhoneHD(), 1, kCCDeviceiPhone5},
        {DeviceProfile::tallPhoneHD(), 2, kCCDeviceiPhone5RetinaDisplay},
        {DeviceProfile::tablet(), 1, kCCDeviceiPad},
        {DeviceProfile::tabletHD(), 1, kCCDeviceiPad},
        {DeviceProfile::tabletHD(), 2, kCCDeviceiPadRetinaDisplay},
        {otherIdiom, 2, kCCDeviceUnknown},
    };
    // The message prints width, idiom and scale so that a failing row can be told apart from the
    // others.
    for (const Case& c : cases)
        EXPECT_EQ(deviceKindFor(c.profile, c.contentScale), c.kind)
            << c.profile.windowSize.width << " idiom " << c.profile.idiom << " at " << c.contentScale;
}

// Orders run from the most specific key down to "default". An hd kind is followed by its plain
// key, and the tall phone adds the phone keys after its own. With the phone-on-tablet fallback,
// the tablet keys are followed by "iphone5hd" and "iphonehd" only, not by the plain phone keys.
// The unknown idiom keeps only "default", even with the fallback on.
TEST_F(FileUtilsTest, SearchOrderFollowsTheDeviceKind) {
    Device other{"other idiom", DeviceProfile::phone(), 1};
    other.profile.idiom = 3;
    using Order = std::vector<std::string>;
    struct Case {
        Device device;
        bool iPhoneOnIPad;
        Order order;
    } cases[] = {
        {kPhone, false, {"iphone", "default"}},
        {kPhoneHD, false, {"iphonehd", "iphone", "default"}},
        {kTallPhone, false, {"iphone5", "iphone", "default"}},
        {kTallPhoneHD, false, {"iphone5hd", "iphonehd", "iphone5", "iphone", "default"}},
        {kTablet, false, {"ipad", "default"}},
        {kTablet, true, {"ipad", "iphone5hd", "iphonehd", "default"}},
        {kTabletHD, false, {"ipadhd", "ipad", "default"}},
        {kTabletHD, true, {"ipadhd", "ipad", "iphone5hd", "iphonehd", "default"}},
        {other, true, {"default"}},
    };
    for (const Case& c : cases) {
        Ref<CCFileUtils> utils = utilsFor(c.device);
        utils->setEnableiPhoneResourcesOniPad(c.iPhoneOnIPad);
        EXPECT_EQ(utils->searchResolutionsOrder(), c.order) << c.device.name << " fallback " << c.iPhoneOnIPad;
    }
}

// After construction, changing the profile and scale leaves the stored order as it was.
// buildSearchResolutionsOrder reads the current values again.
TEST_F(FileUtilsTest, RetinaRebuildChangesTheOrder) {
    Ref<CCFileUtils> utils = utilsFor(kPhone);
    setDeviceProfile(DeviceProfile::phoneHD());
    CCDirector::sharedDirector()->setContentScaleFactor(2);
    EXPECT_EQ(utils->searchResolutionsOrder(), (std::vector<std::string>{"iphone", "default"}));
    utils->buildSearchResolutionsOrder();
    EXPECT_EQ(utils->searchResolutionsOrder(), (std::vector<std::string>{"iphonehd", "iphone", "default"}));
}

TEST_F(FileUtilsTest, FindsTheBestVariantBySuffix) {
    for (const char* file : {"bg.png", "bg-hd.png", "bg-ipad.png", "map-ipad.pvr.gz", "hero-hd.png",
                             "track-hdr.png", "track-hdr-hd.png", "pad-ipadhd.png", "pad-ipadhd-ipad.png",
                             "ui/button.png", "ui/button-hd.png", "sheet.pvr.ccz", "sheet-hd.pvr.ccz"})
        put(file);
    // Each row names the device, the fallback flag, the requested name, the file expected below
    // the bundle and the resolution type the call should report.
    struct Case {
        Device device;
        bool iPhoneOnIPad;
        const char* name;
        const char* found;  // below the bundle; empty when nothing is found
        CCResolutionType type;
    } cases[] = {
        {kPhoneHD, false, "bg.png", "bg-hd.png", kCCResolutioniPhoneRetinaDisplay},
        {kPhoneHD, false, "bg-hd.png", "bg-hd.png", kCCResolutioniPhoneRetinaDisplay},
        {kPhoneHD, false, "ui/button.png", "ui/button-hd.png", kCCResolutioniPhoneRetinaDisplay},
        {kPhoneHD, false, "sheet.pvr.ccz", "sheet-hd.pvr.ccz", kCCResolutioniPhoneRetinaDisplay},
        // A base name that merely contains the suffix still gets it.
        {kPhoneHD, false, "track-hdr.png", "track-hdr-hd.png", kCCResolutioniPhoneRetinaDisplay},
        {kTablet, false, "pad-ipadhd.png", "pad-ipadhd-ipad.png", kCCResolutioniPad},
        {kPhone, false, "bg.png", "bg.png", kCCResolutionUnknown},
        {kTallPhoneHD, false, "bg.png", "bg-hd.png", kCCResolutioniPhoneRetinaDisplay},
        {kTablet, false, "map.pvr.gz", "map-ipad.pvr.gz", kCCResolutioniPad},
        {kTabletHD, false, "bg.png", "bg-ipad.png", kCCResolutioniPad},
        {kTablet, false, "hero.png", "", kCCResolutionUnknown},
        {kTablet, true, "hero.png", "hero-hd.png", kCCResolutioniPhoneRetinaDisplay},
        {kPhoneHD, false, "missing.png", "", kCCResolutionUnknown},
    };
    // The rows show that the suffix goes before the whole extension, even a double one (map.pvr.gz
    // finds map-ipad.pvr.gz). An hd tablet with no -ipadhd file falls back to the -ipad one. A
    // plain tablet finds hero-hd.png only when the phone fallback is on. A file found without a
    // suffix reports kCCResolutionUnknown.
    for (const Case& c : cases) {
        Ref<CCFileUtils> utils = utilsFor(c.device);
        utils->setEnableiPhoneResourcesOniPad(c.iPhoneOnIPad);
        // The type starts at a value that no row expects, so each row proves the call wrote it,
        // Unknown included.
        CCResolutionType type = kCCResolutioniPadRetinaDisplay;
        std::string expected = *c.found ? inBundle(c.found) : "";
        EXPECT_EQ(utils->fullPathForFilename(c.name, &type), expected) << c.device.name << " " << c.name;
        EXPECT_EQ(type, c.type) << c.device.name << " " << c.name;
    }
}

// A relative name that climbs out of the bundle, either directly or through a subfolder, gets an
// empty answer from both lookups. A leading "./" is dropped before the search.
TEST_F(FileUtilsTest, RelativeNamesStayInsideTheBundle) {
    std::string outside = put("outside.png", "x", documentsDirectory());
    put("inside.png");
    Ref<CCFileUtils> utils = utilsFor(kPhone);
    EXPECT_EQ(utils->fullPathForFilename("../outside.png"), "");
    EXPECT_EQ(utils->fullPathForFilenameIgnoringResolutions("../outside.png"), "");
    EXPECT_EQ(utils->fullPathForFilename("sub/../../outside.png"), "");
    // Absolute names are the caller's own choice and are answered as they are.
    CCResolutionType type = kCCResolutioniPad;
    EXPECT_EQ(utils->fullPathForFilename(outside, &type), outside);
    EXPECT_EQ(type, kCCResolutionUnknown);
    EXPECT_EQ(utils->fullPathForFilename("./inside.png"), inBundle("inside.png"));
}

// A folder named like a file is not found. A file that exists only in a .lproj subfolder is still
// found by its bare name.
TEST_F(FileUtilsTest, RegularFilesOnlyAndLocalisedFolders) {
    fs::create_directories(inBundle("folder.png"));
    put("en.lproj/greeting.png");
    Ref<CCFileUtils> utils = utilsFor(kPhone);
    EXPECT_EQ(utils->fullPathForFilename("folder.png"), "");
    EXPECT_EQ(utils->fullPathForFilename("greeting.png"), inBundle("en.lproj/greeting.png"));
}

// The ForFilename forms answer an empty string for a missing file, while the FromRelativePath
// forms return the name they were given.
TEST_F(FileUtilsTest, MissingFilesAnswerNothingOrTheNameItself) {
    Ref<CCFileUtils> utils = utilsFor(kPhoneHD);
    EXPECT_EQ(utils->fullPathForFilename("nope.png"), "");
    EXPECT_EQ(utils->fullPathFromRelativePath("nope.png"), "nope.png");
    EXPECT_EQ(utils->fullPathForFilenameIgnoringResolutions("nope.wav"), "");
    EXPECT_EQ(utils->fullPathFromRelativePathIgnoringResolutions("nope.wav"), "nope.wav");
}

// Search paths are tried, in the order given, before any resolution suffix. So on an hd phone
// "extra/bg.png" wins over "bg-hd.png" at the bundle root. An absolute search path reaches a file
// outside the bundle for both lookups.
TEST_F(FileUtilsTest, SearchPathsComeBeforeResolutions) {
    put("extra/bg.png");
    put("bg-hd.png");
    std::string documentsFile = put("saved.png", "x", documentsDirectory());
    Ref<CCFileUtils> utils = utilsFor(kPhoneHD);
    utils->setSearchPath({"extra", "", documentsDirectory()});
    EXPECT_EQ(utils->fullPathForFilename("bg.png"), inBundle("extra/bg.png"));
    EXPECT_EQ(utils->fullPathForFilename("saved.png"), documentsFile);
    EXPECT_EQ(utils->fullPathForFilenameIgnoringResolutions("saved.png"), documentsFile);
}

// In directory mode, resolution picks a sibling folder named "resources-" plus the key instead of
// a file suffix. This happens inside the file's own folder too, as "ui/bg.png" shows. A file found
// without such a folder reports Unknown.
TEST_F(FileUtilsTest, DirectoryModeLooksInResourceFolders) {
    put("resources-iphonehd/bg.png");
    put("ui/resources-iphonehd/bg.png");
    put("plain.png");
    Ref<CCFileUtils> utils = utilsFor(kPhoneHD);
    utils->setSearchMode(kCCFileUtilsSearchDirectoryMode);
    CCResolutionType type = kCCResolutionUnknown;
    EXPECT_EQ(utils->fullPathForFilename("bg.png", &type), inBundle("resources-iphonehd/bg.png"));
    EXPECT_EQ(type, kCCResolutioniPhoneRetinaDisplay);
    EXPECT_EQ(utils->fullPathForFilename("ui/bg.png"), inBundle("ui/resources-iphonehd/bg.png"));
    EXPECT_EQ(utils->fullPathForFilename("plain.png", &type), inBundle("plain.png"));
    EXPECT_EQ(type, kCCResolutionUnknown);
    // Directory mode keeps suffixes in standardised paths.
    EXPECT_EQ(utils->standarizePath("a/b-hd.png"), "a/b-hd.png");
}

// Every answer is kept: after the files are deleted, the same paths and the same type still come
// back.
TEST_F(FileUtilsTest, AnswersAreCachedUntilPurged) {
    put("bg.png");
    std::string hd = put("bg-hd.png");
    put("music.wav");
    Ref<CCFileUtils> utils = utilsFor(kPhoneHD);
    EXPECT_EQ(utils->fullPathForFilename("bg.png"), hd);
    EXPECT_EQ(utils->fullPathForFilenameIgnoringResolutions("music.wav"), inBundle("music.wav"));
    EXPECT_EQ(utils->removeSuffixFromFile("a-hd.png"), "a.png");
    fs::remove(hd);
    fs::remove(inBundle("music.wav"));
    CCResolutionType type = kCCResolutionUnknown;
    EXPECT_EQ(utils->fullPathForFilename("bg.png", &type), hd);
    EXPECT_EQ(type, kCCResolutioniPhoneRetinaDisplay);
    EXPECT_EQ(utils->fullPathForFilenameIgnoringResolutions("music.wav"), inBundle("music.wav"));
    // A changed suffix leaves the caches as they are.
    utils->setiPhoneRetinaDisplaySuffix("@2x");
    EXPECT_EQ(utils->removeSuffixFromFile("a-hd.png"), "a.png");
    // Only the purge drops the entries. After it, bg.png resolves to the plain file because the
    // -hd one is gone, music.wav is no longer found, and suffix removal uses the new "@2x" suffix
    // instead of "-hd".
    utils->purgeCachedEntries();
    EXPECT_EQ(utils->fullPathForFilename("bg.png"), inBundle("bg.png"));
    EXPECT_EQ(utils->fullPathForFilenameIgnoringResolutions("music.wav"), "");
    EXPECT_EQ(utils->removeSuffixFromFile("a-hd.png"), "a-hd.png");
    EXPECT_EQ(utils->removeSuffixFromFile("a@2x.png"), "a.png");
}

// A suffix is removed only when it ends the base name, right before the extension, which may be a
// double one like pvr.ccz. standarizePath also folds ".", "//" and "..", and it works on absolute
// paths and on names with no extension.
TEST_F(FileUtilsTest, SuffixesAreRemovedOnlyAtTheEndOfTheBaseName) {
    Ref<CCFileUtils> utils = utilsFor(kPhoneHD);
    struct Case {
        const char* path;
        const char* standard;
    } cases[] = {
        {"a/b-hd.png", "a/b.png"},
        {"a/b.png", "a/b.png"},
        {"track-hdr.png", "track-hdr.png"},
        {"track-hdr-hd.png", "track-hdr.png"},
        {"bg-hd.pvr.ccz", "bg.pvr.ccz"},
        {"bg-hd.pvr.gz", "bg.pvr.gz"},
        {"./a//b/../c-hd.png", "a/c.png"},
        {"/abs/x-hd", "/abs/x"},
    };
    for (const Case& c : cases) EXPECT_EQ(utils->standarizePath(c.path), c.standard) << c.path;

    // Only one copy of the suffix is taken. The answer is nullopt when the suffix is not at the
    // end of the base name, such as in a folder name or inside "-ipadhd". An empty suffix returns
    // the path unchanged, not nullopt.
    EXPECT_EQ(CCFileUtils::removeSuffix("-hd", "a/b-hd-hd.png"), "a/b-hd.png");
    EXPECT_EQ(CCFileUtils::removeSuffix("-hd", "a-hd/b.png"), std::nullopt);
    EXPECT_EQ(CCFileUtils::removeSuffix("", "a/b-hd.png"), "a/b-hd.png");
    EXPECT_EQ(CCFileUtils::removeSuffix("-ipad", "a-ipadhd.png"), std::nullopt);
}

// With the tablet suffix set to "-tab", the tablet check finds bg-tab.png. The tablet-hd check
// keeps its own suffix: it finds one-ipadhd.png but no bg variant. getPathForFilename accepts both
// absolute and bundle-relative names and answers empty when the suffixed file is missing.
// pathForResource joins name and extension, and an empty directory searches the bundle.
TEST_F(FileUtilsTest, SuffixCandidatesAndExistenceChecks) {
    put("bg.png");
    put("bg-hd.png");
    std::string tablet = put("bg-tab.png");
    put("one-ipadhd.png");
    Ref<CCFileUtils> utils = utilsFor(kPhoneHD);
    utils->setiPadSuffix("-tab");
    EXPECT_TRUE(utils->iPhoneRetinaDisplayFileExistsAtPath("bg.png"));
    EXPECT_TRUE(utils->iPadFileExistsAtPath("bg.png"));
    EXPECT_FALSE(utils->iPadRetinaDisplayFileExistsAtPath("bg.png"));
    EXPECT_TRUE(utils->iPadRetinaDisplayFileExistsAtPath("one.png"));
    EXPECT_EQ(utils->getPathForFilename(inBundle("bg.png"), "-tab"), tablet);
    EXPECT_EQ(utils->getPathForFilename("bg.png", "-tab"), tablet);
    EXPECT_EQ(utils->getPathForFilename("bg.png", "-none"), "");
    EXPECT_EQ(utils->pathForResource("bg-hd", "png", ""), inBundle("bg-hd.png"));
    EXPECT_EQ(utils->pathForResource("bg-tab", "png", bundle_), tablet);
    EXPECT_EQ(utils->pathForResource("bg", "jpg", bundle_), "");
}

// Two keys hold "-hd", and the answer is the tablet-hd type although "ipadhd" is listed second. So
// "first" follows the dictionary's own iteration order, not the order of the initialiser. A value
// that no key holds gives Unknown.
TEST_F(FileUtilsTest, ResolutionTypeComesFromTheFirstKeyHoldingTheValue) {
    StringDictionary suffixes{{"iphonehd", "-hd"}, {"ipadhd", "-hd"}, {"iphone5", "-x"}};
    EXPECT_EQ(CCFileUtils::resolutionTypeForKey("-hd", suffixes), kCCResolutioniPadRetinaDisplay);
    EXPECT_EQ(CCFileUtils::resolutionTypeForKey("-x", suffixes), kCCResolutioniPhone5);
    EXPECT_EQ(CCFileUtils::resolutionTypeForKey("-y", suffixes), kCCResolutionUnknown);
}

// The version element and the filenames entries are passed in as raw XML, so a test can vary the
// element type of the version as well as its value.
std::string aliasPlist(const std::string& version, const std::string& filenames) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>metadata</key><dict><key>version</key>" + version + "</dict>"
           "<key>filenames</key><dict>" + filenames + "</dict></dict></plist>\n";
}

// Entries whose target leaves the bundle, or is absolute, are dropped, and the log names each
// dropped key. A kept alias is mapped first and then goes through the resolution suffixes, so
// logo.png finds the -hd file of its target. Names with no alias are looked up as they are.
TEST_F(FileUtilsTest, AliasTableMapsNamesInsideTheBundle) {
    put("brand/logo-v2.png");
    put("brand/logo-v2-hd.png");
    put("old.png");
    put("aliases.plist", aliasPlist("<integer>1</integer>",
                                    "<key>logo.png</key><string>brand/logo-v2.png</string>"
                                    "<key>escape.png</key><string>../outside.png</string>"
                                    "<key>absolute.png</key><string>/etc/hostname</string>"));
    Ref<CCFileUtils> utils = utilsFor(kPhoneHD);
    LogCapture log;
    utils->loadFilenameLookupDictionaryFromFile("aliases.plist");
    EXPECT_EQ(utils->filenameLookup(), (StringDictionary{{"logo.png", "brand/logo-v2.png"}}));
    EXPECT_TRUE(log.contains("escape.png"));
    EXPECT_TRUE(log.contains("absolute.png"));
    EXPECT_EQ(utils->fullPathForFilename("logo.png"), inBundle("brand/logo-v2-hd.png"));
    EXPECT_EQ(utils->fullPathForFilenameIgnoringResolutions("logo.png"), inBundle("brand/logo-v2.png"));
    EXPECT_EQ(utils->fullPathForFilename("old.png"), inBundle("old.png"));
}

// A version that is not the integer 1 makes the load leave the table as it was. That covers
// another integer, the string "1" and a real. Loading a missing file leaves a fresh table empty.
TEST_F(FileUtilsTest, AliasTableNeedsMetadataVersionOne) {
    put("target.png");
    const char* versions[] = {"<integer>2</integer>", "<string>1</string>", "<real>1.5</real>"};
    for (const char* version : versions) {
        std::string file = std::string("aliases-") + std::to_string(&version - versions) + ".plist";
        put(file, aliasPlist(version, "<key>a.png</key><string>target.png</string>"));
        Ref<CCFileUtils> utils = utilsFor(kPhone);
        // A table set before the load shows that a rejected file neither clears nor replaces it.
        utils->setFilenameLookup({{"kept.png", "target.png"}});
        utils->loadFilenameLookupDictionaryFromFile(file);
        EXPECT_EQ(utils->filenameLookup(), (StringDictionary{{"kept.png", "target.png"}})) << version;
    }
    Ref<CCFileUtils> utils = utilsFor(kPhone);
    utils->loadFilenameLookupDictionaryFromFile("absent.plist");
    EXPECT_TRUE(utils->filenameLookup().empty());
}

// The calling thread purges the caches after each of its rounds while the other thread keeps
// looking up. Both path lookup and suffix removal must keep giving the right answer while entries
// are dropped and filled again.
TEST_F(FileUtilsTest, LookupsFromTwoThreadsShareTheCaches) {
    for (int i = 0; i < 8; ++i) put("f" + std::to_string(i) + "-hd.png");
    Ref<CCFileUtils> utils = utilsFor(kPhoneHD);
    auto work = [&](bool purging) {
        for (int round = 0; round < 300; ++round) {
            for (int i = 0; i < 8; ++i) {
                std::string name = "f" + std::to_string(i) + ".png";
                EXPECT_EQ(utils->fullPathForFilename(name), inBundle("f" + std::to_string(i) + "-hd.png"));
                EXPECT_EQ(utils->standarizePath("f" + std::to_string(i) + "-hd.png"), name);
            }
            if (purging) utils->purgeCachedEntries();
        }
    };
    // The lambda captures by reference, and join keeps utils and the fixture alive until the
    // second thread has finished.
    std::thread loader(work, false);
    work(true);
    loader.join();
}

// Only "pvr.ccz" and "pvr.gz" count as double extensions; a lone gz stands alone. Any other dots
// stay in the base name, and a leading dot belongs to the base.
TEST(ResourcePathTest, DoubleExtensionsAndContainedNames) {
    struct Split {
        const char* name;
        const char* base;
        const char* extension;
    } splits[] = {
        {"bg.png", "bg", "png"},       {"bg.pvr.ccz", "bg", "pvr.ccz"}, {"map.pvr.gz", "map", "pvr.gz"},
        {"data.gz", "data", "gz"},     {"noext", "noext", ""},          {".hidden", ".hidden", ""},
        {"a.b.png", "a.b", "png"},
    };
    for (const Split& s : splits) {
        ResourceFileName name = splitResourceFileName(s.name);
        EXPECT_EQ(name.base, s.base) << s.name;
        EXPECT_EQ(name.extension, s.extension) << s.name;
    }
    // "..", accepted inside a component, is rejected as a component of its own. Empty and absolute
    // names are rejected too.
    EXPECT_TRUE(isContainedRelativeName("a/b.png"));
    EXPECT_TRUE(isContainedRelativeName("a..b.png"));
    EXPECT_FALSE(isContainedRelativeName("../b.png"));
    EXPECT_FALSE(isContainedRelativeName("a/../../b.png"));
    EXPECT_FALSE(isContainedRelativeName("/b.png"));
    EXPECT_FALSE(isContainedRelativeName(""));
    // Joining collapses the slashes between the two parts. Deleting the last component of a
    // top-level path leaves the root, and a trailing slash is ignored when taking the last
    // component.
    EXPECT_EQ(appendingPathComponent("a/", "/b"), "a/b");
    EXPECT_EQ(appendingPathComponent("/", "b"), "/b");
    EXPECT_EQ(deletingLastPathComponent("/b"), "/");
    EXPECT_EQ(lastPathComponent("a/b/"), "b");
}

}  // namespace
