// The texture atlas: quad editing by index, resizing, bounds, and uploads
// that happen once per change.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/CCConfiguration.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureAtlas.h"
#include "platform/foundation/EngineException.h"
#include "platform/foundation/Ref.h"
#include "tests/support/GLCallCounter.h"
#include "tests/support/HeadlessGL.h"

namespace {

// Records the quads that BufferSubData receives, as (first, count), and passes the call on.
class SubDataRecorder {
public:
    // The GL entry point is swapped in process-wide, and `original_` is static because `record` is
    // a plain function pointer that has no object. Only one recorder may exist at a time, and the
    // destructor puts the saved pointer back.
    SubDataRecorder() {
        original_ = gl().BufferSubData;
        ranges().clear();
        gl().BufferSubData = &record;
    }
    ~SubDataRecorder() { gl().BufferSubData = original_; }
    SubDataRecorder(const SubDataRecorder&) = delete;
    SubDataRecorder& operator=(const SubDataRecorder&) = delete;

    // A function-local static vector, shared by every recorder. Tests clear it between phases.
    static std::vector<std::pair<uint64_t, uint64_t>>& ranges() {
        static std::vector<std::pair<uint64_t, uint64_t>> recorded;
        return recorded;
    }

private:
    static void GL_APIENTRY record(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) {
        // Offsets and sizes arrive in bytes and are divided down to quad units. For example, an
        // upload that starts at 10 quads' worth of bytes and spans 3 quads is recorded as (10, 3).
        constexpr auto quadBytes = static_cast<GLsizeiptr>(sizeof(ccV3F_C4B_T2F_Quad));
        ranges().emplace_back(offset / quadBytes, size / quadBytes);
        original_(target, offset, size, data);
    }
    static inline decltype(GLFunctions::BufferSubData) original_ = nullptr;
};

// A quad recognisable by one number.
ccV3F_C4B_T2F_Quad quadNamed(char name) {
    // Zero-initialised apart from the top-left x, which holds the character code so that namesIn
    // can read it back.
    ccV3F_C4B_T2F_Quad quad{};
    quad.tl.vertices.x = static_cast<float>(name);
    return quad;
}

}  // namespace

class TextureAtlasTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        // When headless GL is missing the base class skips, and no texture is made.
        if (IsSkipped()) return;
        // The atlas needs some texture, so a 1 × 1 opaque white RGBA8888 one is used.
        const uint8_t pixel[4] = {255, 255, 255, 255};
        texture_ = newObject<CCTexture2D>([&](CCTexture2D* t) {
            return t->initWithData(pixel, kCCTexture2DPixelFormat_RGBA8888, 1, 1, CGSizeMake(1, 1));
        });
    }

    // An atlas holding quads named by the letters, in order.
    Ref<CCTextureAtlas> atlasOf(const std::string& names, uint64_t capacity = 8) {
        Ref<CCTextureAtlas> atlas(CCTextureAtlas::textureAtlasWithTexture(texture_.get(), capacity));
        for (char name : names) {
            const ccV3F_C4B_T2F_Quad quad = quadNamed(name);
            // Inserting at totalQuads appends, so the quads keep the order of `names`.
            atlas->insertQuad(&quad, atlas->totalQuads());
        }
        return atlas;
    }

    static std::string namesIn(CCTextureAtlas* atlas) {
        std::string names;
        const ccV3F_C4B_T2F_Quad* quads = atlas->quads();
        for (uint64_t i = 0; i < atlas->totalQuads(); ++i) names += static_cast<char>(quads[i].tl.vertices.x);
        return names;
    }

    Ref<CCTexture2D> texture_;
};

TEST_F(TextureAtlasTest, EditsMoveQuadsInOrder) {
    struct Case {
        const char* what;
        void (*edit)(CCTextureAtlas*);
        const char* expected;
    };
    // In moveQuadsFromIndex(old, amount, new), the run is taken out first and then inserted.
    // Taking AB from ABCDEF leaves CDEF, and inserting at 3 gives CDEABF. insertQuadFromIndex
    // moves a single quad, so B taken from index 1 and put at 4 gives ACDEBF.
    const Case cases[] = {
        {"run of 2 from 3 to 0", [](CCTextureAtlas* a) { a->moveQuadsFromIndex(3, 2, 0); }, "DEABCF"},
        {"run of 2 from 0 to 3", [](CCTextureAtlas* a) { a->moveQuadsFromIndex(0, 2, 3); }, "CDEABF"},
        {"one quad from 1 to 4", [](CCTextureAtlas* a) { a->insertQuadFromIndex(1, 4); }, "ACDEBF"},
        {"one quad from 4 to 1", [](CCTextureAtlas* a) { a->insertQuadFromIndex(4, 1); }, "AEBCDF"},
        {"insert at the end appends",
         [](CCTextureAtlas* a) {
             const auto quad = quadNamed('G');
             a->insertQuad(&quad, 6);
         },
         "ABCDEFG"},
        {"insert in the middle",
         [](CCTextureAtlas* a) {
             const ccV3F_C4B_T2F_Quad quads[2] = {quadNamed('X'), quadNamed('Y')};
             a->insertQuads(quads, 2, 2);
         },
         "ABXYCDEF"},
        {"remove the last only lowers the count", [](CCTextureAtlas* a) { a->removeQuadAtIndex(5); }, "ABCDE"},
        {"remove a run", [](CCTextureAtlas* a) { a->removeQuadsAtIndex(1, 3); }, "AEF"},
        {"resize below the count cuts it", [](CCTextureAtlas* a) { EXPECT_TRUE(a->resizeCapacity(4)); }, "ABCD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from its own fresh six-quad atlas, so no edit carries over into the
        // next case.
        Ref<CCTextureAtlas> atlas = atlasOf("ABCDEF");
        c.edit(atlas.get());
        EXPECT_EQ(namesIn(atlas.get()), c.expected);
    }
}

TEST_F(TextureAtlasTest, UpdateBeyondTheCountRaisesItAndKeepsTheGap) {
    Ref<CCTextureAtlas> atlas = atlasOf("AB");
    // Index 3 is written straight into the array past the count of 2.
    atlas->quads()[3] = quadNamed('Q');
    const ccV3F_C4B_T2F_Quad quad = quadNamed('F');
    // Updating index 5 raises the count to 6 (index + 1). The 'Q' written at index 3 survives, so
    // the quads in the gap are not cleared.
    atlas->updateQuad(&quad, 5);
    EXPECT_EQ(atlas->totalQuads(), 6u);
    EXPECT_EQ(atlas->quads()[3].tl.vertices.x, 'Q');
    EXPECT_EQ(atlas->quads()[5].tl.vertices.x, 'F');
}

TEST_F(TextureAtlasTest, IndicesOutsideTheAtlasRaiseInsteadOfWritingPastIt) {
    // Capacity 4 with 3 quads in use. Writing at 4 lands on the capacity. Inserting at 5 is past
    // the count. Removing 2 quads from 2 runs past the count, as does moving quads 0–1 to start at
    // 2. Growing the count by 2 would reach 5. Each of these throws and leaves ABC in place.
    Ref<CCTextureAtlas> atlas = atlasOf("ABC", 4);
    const ccV3F_C4B_T2F_Quad quad = quadNamed('X');
    EXPECT_THROW(atlas->updateQuad(&quad, 4), EngineException);
    EXPECT_THROW(atlas->insertQuad(&quad, 5), EngineException);
    EXPECT_THROW(atlas->removeQuadsAtIndex(2, 2), EngineException);
    EXPECT_THROW(atlas->moveQuadsFromIndex(0, 2, 2), EngineException);
    EXPECT_THROW(atlas->increaseTotalQuadsWith(2), EngineException);
    EXPECT_EQ(namesIn(atlas.get()), "ABC");

    EXPECT_EQ(CCTextureAtlas::textureAtlasWithTexture(texture_.get(), kCCTextureAtlasMaxCapacity + 1), nullptr);
    // A failed resize past the maximum leaves the atlas with no capacity and no quads, not with
    // its old contents.
    EXPECT_FALSE(atlas->resizeCapacity(kCCTextureAtlasMaxCapacity + 1));
    EXPECT_EQ(atlas->capacity(), 0u);
    EXPECT_EQ(atlas->totalQuads(), 0u);
}

TEST_F(TextureAtlasTest, UploadsOncePerChangeAndDrawsOnce) {
    Ref<CCTextureAtlas> atlas = atlasOf("ABCD");
    GLCallCounter<&GLFunctions::BufferData> uploads;
    GLCallCounter<&GLFunctions::DrawElements> draws;
    // The second draw of an unchanged atlas uploads nothing, so the count covers just the first.
    atlas->drawQuads();
    atlas->drawQuads();
    EXPECT_EQ(uploads.take(), 1);
    EXPECT_EQ(draws.take(), 2);

    // Counting more quads in use without an edit still uploads them before a draw reads them.
    atlas->removeAllQuads();
    // The count rises to 6 through the array with no quad edited, yet the next draw still uploads
    // once.
    atlas->increaseTotalQuadsWith(6);
    atlas->drawQuads();
    EXPECT_EQ(uploads.take(), 1);
    EXPECT_EQ(draws.take(), 1);

    atlas->removeAllQuads();
    atlas->drawQuads();
    // With no quads in use, a draw issues no DrawElements call.
    EXPECT_EQ(draws.take(), 0);
}

TEST_F(TextureAtlasTest, AFewChangedQuadsUploadAloneAndManyUploadEverything) {
    using Ranges = std::vector<std::pair<uint64_t, uint64_t>>;
    // Forty quads in an atlas of 64. The first draw uploads everything before the counters start,
    // so only later uploads are counted.
    Ref<CCTextureAtlas> atlas = atlasOf("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN", 64);
    atlas->drawQuads();
    GLCallCounter<&GLFunctions::BufferData> wholeUploads;
    SubDataRecorder partialUploads;

    const ccV3F_C4B_T2F_Quad changed = quadNamed('!');
    // Quads 10 and 12 change but 11 does not, and the recorded run still covers 10 to 12. Nearby
    // changes are sent together, while quad 30 goes on its own.
    for (uint64_t index : {12, 10, 30}) atlas->updateQuad(&changed, index);
    atlas->drawQuads();
    EXPECT_EQ(wholeUploads.take(), 0);
    EXPECT_EQ(SubDataRecorder::ranges(), (Ranges{{10, 3}, {30, 1}})) << "quads 10 to 12 go as one run";

    // Moving the run at the end fills only what moved, though it leaves the atlas clean.
    SubDataRecorder::ranges().clear();
    // This form moves the two quads at 38–39 to 36. The upload then covers 36 to 39, and the
    // separate change at 0 is listed first, so ranges come out in ascending order.
    atlas->moveQuadsFromIndex(38, 36);
    atlas->updateQuad(&changed, 0);
    atlas->drawQuads();
    EXPECT_EQ(wholeUploads.take(), 0);
    EXPECT_EQ(SubDataRecorder::ranges(), (Ranges{{0, 1}, {36, 4}}));

    SubDataRecorder::ranges().clear();
    // Twenty of the forty quads change, and a single whole-buffer upload replaces the partial
    // ones.
    for (uint64_t index = 0; index < 40; index += 2) atlas->updateQuad(&changed, index);
    atlas->drawQuads();
    EXPECT_EQ(wholeUploads.take(), 1) << "half the quads changed";
    EXPECT_TRUE(SubDataRecorder::ranges().empty());

    atlas->drawQuads();
    EXPECT_EQ(wholeUploads.take(), 0) << "nothing changed";
    EXPECT_TRUE(SubDataRecorder::ranges().empty());
}

TEST_F(TextureAtlasTest, WideIndicesHoldMoreThanSixteenThousandQuads) {
    if (!CCConfiguration::sharedConfiguration()->supportsElementIndexUint()) GTEST_SKIP() << "no 32-bit indices";
    Ref<CCTextureAtlas> wide = newObject<CCTextureAtlas>(
        [&](CCTextureAtlas* a) { return a->initWithTexture(texture_.get(), kCCTextureAtlasMaxCapacity + 1, true); });
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->maxCapacity(), kCCTextureAtlasWideMaxCapacity);
    EXPECT_TRUE(wide->resizeCapacity(2 * kCCTextureAtlasMaxCapacity));
    EXPECT_FALSE(wide->resizeCapacity(kCCTextureAtlasWideMaxCapacity + 1));

    Ref<CCTextureAtlas> narrow = atlasOf("AB");
    // An atlas made without the wide flag uses 16-bit indices and keeps the narrow limit.
    EXPECT_FALSE(narrow->hasWideIndices());
    EXPECT_EQ(narrow->maxCapacity(), kCCTextureAtlasMaxCapacity);
}

TEST_F(TextureAtlasTest, EveryEditKeepsTrackOfWhetherAllQuadsInUseAreUntinted) {
    ccV3F_C4B_T2F_Quad white{};
    white.tl.colors = white.bl.colors = white.tr.colors = white.br.colors = {255, 255, 255, 255};
    ccV3F_C4B_T2F_Quad tinted = white;
    // One byte of alpha in one corner is enough to make the quad count as tinted.
    tinted.br.colors.a = 254;
    struct Case {
        const char* what;
        void (*edit)(CCTextureAtlas* atlas, const ccV3F_C4B_T2F_Quad& white, const ccV3F_C4B_T2F_Quad& tinted);
        bool untinted;
    };
    // Each starts from three white quads in use in an atlas of eight.
    const Case cases[] = {
        {"nothing", [](CCTextureAtlas*, const auto&, const auto&) {}, true},
        {"a tinted quad written", [](CCTextureAtlas* a, const auto&, const auto& t) { a->updateQuad(&t, 1); }, false},
        {"tinted, then white again",
         [](CCTextureAtlas* a, const auto& w, const auto& t) {
             a->updateQuad(&t, 1);
             a->updateQuad(&w, 1);
         },
         true},
        {"a tinted quad inserted, then removed",
         [](CCTextureAtlas* a, const auto&, const auto& t) {
             a->insertQuad(&t, 0);
             a->removeQuadAtIndex(0);
         },
         true},
        {"a tinted quad moved about",
         [](CCTextureAtlas* a, const auto&, const auto& t) {
             a->updateQuad(&t, 0);
             a->swapQuads(0, 2);
             a->insertQuadFromIndex(2, 1);
             a->moveQuadsFromIndex(0, 2, 1);
         },
         false},
        {"tinted beyond the count, which then grows over it",
         [](CCTextureAtlas* a, const auto&, const auto& t) {
             a->updateQuad(&t, 5);
             a->removeQuadsAtIndex(3, 3);
             a->increaseTotalQuadsWith(3);
         },
         false},
        {"every quad removed", [](CCTextureAtlas* a, const auto&, const auto& t) {
             a->updateQuad(&t, 1);
             a->removeAllQuads();
         },
         true},
        {"emptied quads have no colour", [](CCTextureAtlas* a, const auto&, const auto&) {
             // Empty quads have all-zero colours, which count as tinted.
             a->fillWithEmptyQuadsFromIndex(0, 1);
         },
         false},
        {"written through the array",
         [](CCTextureAtlas* a, const auto&, const auto&) { a->quads()[2].tl.colors.r = 0; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<CCTextureAtlas> atlas(CCTextureAtlas::textureAtlasWithTexture(texture_.get(), 8));
        for (int i = 0; i < 3; ++i) atlas->insertQuad(&white, atlas->totalQuads());
        ASSERT_TRUE(atlas->quadsAreUntinted());
        c.edit(atlas.get(), white, tinted);
        EXPECT_EQ(atlas->quadsAreUntinted(), c.untinted);
    }
}
