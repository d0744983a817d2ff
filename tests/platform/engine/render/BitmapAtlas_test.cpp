// The label atlas on a headless GL context: pictures placed on pages, read back from the page textures
// through a framebuffer. Expected texels are the pictures' own colours, premultiplied by their alpha.
#include "engine/render/BitmapAtlas.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/HeadlessContext.h"

namespace engine {
namespace {

constexpr int kPageHeight = BitmapAtlas::kPageHeight;
// Padded to 1024 x 102: two to a shelf, five shelves (510 rows) to a page.
constexpr int kWide = 1022, kHigh = 100;
constexpr int kPerPage = 10;

std::vector<uint8_t> picture(int width, int height, Color4B straight) {
    std::vector<uint8_t> rgba;
    rgba.reserve(static_cast<size_t>(width) * height * 4);
    for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {straight.r, straight.g, straight.b, straight.a});
    return rgba;
}

// A distinct opaque colour for picture i.
Color4B colourOf(int i) {
    return {static_cast<uint8_t>(10 + 20 * (i % 12)), static_cast<uint8_t>(40 + 50 * (i % 4)),
            static_cast<uint8_t>(250 - 6 * i), 255};
}

bool overlap(const Rect& a, const Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

class BitmapAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        context_ = HeadlessContext::create(16, 16);
        if (!context_) GTEST_SKIP() << "no headless EGL / GL ES 2 context here";
        atlas_ = std::make_unique<BitmapAtlas>();
        atlas_->beginFrame();
    }
    void TearDown() override {
        atlas_.reset();
        context_.reset();
    }

    BitmapAtlas::Placement place(int i, int width = kWide, int height = kHigh) {
        const std::vector<uint8_t> rgba = picture(width, height, colourOf(i));
        BitmapAtlas::Placement placed;
        EXPECT_TRUE(atlas_->place(width, height, rgba.data(), placed)) << "picture " << i;
        return placed;
    }
    // Places picture i if it fits.
    bool fits(int i = 0, BitmapAtlas::Placement* placed = nullptr, int width = kWide, int height = kHigh) {
        const std::vector<uint8_t> rgba = picture(width, height, colourOf(i));
        BitmapAtlas::Placement where;
        return atlas_->place(width, height, rgba.data(), placed ? *placed : where);
    }

    // The texels of a page's rectangle (rows in the order they were uploaded), straight from GL.
    std::vector<Color4B> texels(int page, const Rect& r) {
        GLuint framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, atlas_->pageName(page), 0);
        std::vector<Color4B> out(static_cast<size_t>(r.size.width * r.size.height));
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(static_cast<GLint>(r.origin.x), static_cast<GLint>(r.origin.y),
                         static_cast<GLsizei>(r.size.width), static_cast<GLsizei>(r.size.height), GL_RGBA,
                         GL_UNSIGNED_BYTE, out.data());
        } else {
            ADD_FAILURE() << "page " << page << " cannot be read back";
        }
        glBindFramebuffer(GL_FRAMEBUFFER, context_->framebuffer());
        glDeleteFramebuffers(1, &framebuffer);
        return out;
    }
    // Every texel of the placed picture is colour, and the border around it transparent.
    ::testing::AssertionResult shows(const BitmapAtlas::Placement& placed, Color4B colour) {
        const Rect& p = placed.pixels;
        const Rect padded{p.origin.x - 1, p.origin.y - 1, p.size.width + 2, p.size.height + 2};
        const std::vector<Color4B> got = texels(placed.page, padded);
        const int w = static_cast<int>(padded.size.width), h = static_cast<int>(padded.size.height);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
                const Color4B want = border ? Color4B{0, 0, 0, 0} : colour;
                const Color4B c = got[static_cast<size_t>(y * w + x)];
                if (c.r != want.r || c.g != want.g || c.b != want.b || c.a != want.a)
                    return ::testing::AssertionFailure()
                           << "page " << placed.page << " texel " << x << "," << y << " of the padded picture is "
                           << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a);
            }
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<HeadlessContext> context_;
    std::unique_ptr<BitmapAtlas> atlas_;
};

TEST(BitmapAtlasSizes, TakesPicturesUpToHalfAPageWideAndAPageHighLessItsBorder) {
    struct Case {
        int width, height;
        bool taken;
    };
    const Case cases[] = {{1, 1, true},       {1024, 510, true}, {1025, 10, false}, {10, 511, false},
                          {0, 10, false},     {10, 0, false},    {-5, 10, false}};
    for (const Case& c : cases)
        EXPECT_EQ(BitmapAtlas::takes(c.width, c.height), c.taken) << c.width << " x " << c.height;
}

TEST_F(BitmapAtlasTest, APicturePlacedReadsBackPremultipliedInsideATransparentBorder) {
    const std::vector<uint8_t> rgba = picture(5, 3, {200, 100, 50, 128});
    BitmapAtlas::Placement placed;
    ASSERT_TRUE(atlas_->place(5, 3, rgba.data(), placed));
    EXPECT_EQ(placed.page, 0);
    EXPECT_EQ(placed.pixels.origin.x, 1.f);
    EXPECT_EQ(placed.pixels.origin.y, 1.f);
    EXPECT_EQ(placed.pixels.size.width, 5.f);
    EXPECT_EQ(placed.pixels.size.height, 3.f);
    // 200 * 128 / 255 = 100.4, 100 * 128 / 255 = 50.2, 50 * 128 / 255 = 25.1.
    EXPECT_TRUE(shows(placed, {100, 50, 25, 128}));
    EXPECT_TRUE(atlas_->holds(placed));
    EXPECT_EQ(atlas_->pages(), 1);
}

TEST_F(BitmapAtlasTest, AFullPageGoesOnToANewPageAndKeepsWhatItHolds) {
    std::vector<BitmapAtlas::Placement> first;
    for (int i = 0; i < kPerPage; ++i) first.push_back(place(i));
    EXPECT_FALSE(fits());
    EXPECT_EQ(atlas_->pages(), 1);

    ASSERT_TRUE(atlas_->nextPage());
    EXPECT_EQ(atlas_->pages(), 2);
    EXPECT_NE(atlas_->pageName(1), 0u);
    EXPECT_NE(atlas_->pageName(1), atlas_->pageName(0));
    const BitmapAtlas::Placement next = place(kPerPage);
    EXPECT_EQ(next.page, 1);
    EXPECT_EQ(next.pixels.origin.x, 1.f);
    EXPECT_EQ(next.pixels.origin.y, 1.f);
    for (int i = 0; i < kPerPage; ++i) {
        EXPECT_EQ(first[i].page, 0);
        EXPECT_EQ(first[i].generation, next.generation) << "picture " << i;
        EXPECT_TRUE(atlas_->holds(first[i])) << "picture " << i;
        EXPECT_TRUE(shows(first[i], colourOf(i))) << "picture " << i;
    }
    EXPECT_TRUE(shows(next, colourOf(kPerPage)));
}

TEST_F(BitmapAtlasTest, AtMostFourPagesAndAClearKeepsThemMade) {
    for (int page = 1; page < BitmapAtlas::kMaxPages; ++page) ASSERT_TRUE(atlas_->nextPage()) << page;
    EXPECT_EQ(atlas_->pages(), 4);
    EXPECT_FALSE(atlas_->nextPage());
    EXPECT_EQ(atlas_->pages(), 4);
    const BitmapAtlas::Placement last = place(1);
    EXPECT_EQ(last.page, 3);

    std::vector<uint32_t> names;
    for (int page = 0; page < 4; ++page) names.push_back(atlas_->pageName(page));
    EXPECT_EQ(atlas_->pageName(4), 0u);
    atlas_->beginFrame();
    atlas_->clear();
    EXPECT_FALSE(atlas_->holds(last));
    // Filling goes on from the top of the page it was on, then the pages made before, in turn.
    const BitmapAtlas::Placement again = place(2);
    EXPECT_EQ(again.page, 3);
    EXPECT_EQ(again.pixels.origin.y, 1.f);
    for (int page : {0, 1, 2}) {
        ASSERT_TRUE(atlas_->nextPage());
        EXPECT_EQ(place(3).page, page);
    }
    EXPECT_FALSE(atlas_->nextPage());
    EXPECT_EQ(atlas_->pages(), 4);
    for (int page = 0; page < 4; ++page) EXPECT_EQ(atlas_->pageName(page), names[page]);
}

TEST_F(BitmapAtlasTest, AClearForgetsEarlierFramesAndFillsAroundTheFramesOwn) {
    // Earlier frames fill three shelves; this frame places two pictures on the fourth.
    std::vector<BitmapAtlas::Placement> earlier;
    for (int i = 0; i < 6; ++i) earlier.push_back(place(i));
    atlas_->beginFrame();
    const BitmapAtlas::Placement own[2] = {place(6), place(7)};
    atlas_->clear();
    for (const auto& p : earlier) EXPECT_FALSE(atlas_->holds(p));
    for (const auto& p : own) EXPECT_TRUE(atlas_->holds(p));

    // Placing starts at the top of the first page again and stops short of the frame's own.
    std::vector<BitmapAtlas::Placement> after;
    BitmapAtlas::Placement placed;
    while (fits(8 + static_cast<int>(after.size()), &placed)) {
        after.push_back(placed);
        ASSERT_LE(after.size(), 10u);
    }
    ASSERT_EQ(after.size(), 6u);
    EXPECT_EQ(after[0].page, 0);
    EXPECT_EQ(after[0].pixels.origin.y, 1.f);
    for (size_t k = 0; k < after.size(); ++k) {
        EXPECT_TRUE(atlas_->holds(after[k]));
        EXPECT_TRUE(shows(after[k], colourOf(8 + static_cast<int>(k))));
        for (const auto& o : own) EXPECT_FALSE(overlap(after[k].pixels, o.pixels));
    }
    EXPECT_TRUE(shows(own[0], colourOf(6)));
    EXPECT_TRUE(shows(own[1], colourOf(7)));
    // Past them, the next page.
    ASSERT_TRUE(atlas_->nextPage());
    EXPECT_EQ(place(20).page, 1);
    EXPECT_TRUE(shows(own[1], colourOf(7)));
}

TEST_F(BitmapAtlasTest, AFrameThatFilledThePageFromTheTopLeavesItWholeToTheFrame) {
    // A first frame whose pictures fill the whole page: clearing frees nothing of it.
    std::vector<BitmapAtlas::Placement> own;
    for (int i = 0; i < kPerPage; ++i) own.push_back(place(i));
    atlas_->clear();
    EXPECT_FALSE(fits(0, nullptr, 1, 1));
    ASSERT_TRUE(atlas_->nextPage());
    EXPECT_EQ(place(kPerPage).page, 1);
    for (int i = 0; i < kPerPage; ++i) {
        EXPECT_TRUE(atlas_->holds(own[i]));
        EXPECT_TRUE(shows(own[i], colourOf(i)));
    }
    // What the clear kept goes at the next one, which fills the second page from its top again, then
    // the first.
    atlas_->beginFrame();
    atlas_->clear();
    for (const auto& p : own) EXPECT_FALSE(atlas_->holds(p));
    const BitmapAtlas::Placement top = place(0);
    EXPECT_EQ(top.page, 1);
    EXPECT_EQ(top.pixels.origin.y, 1.f);
    ASSERT_TRUE(atlas_->nextPage());
    EXPECT_EQ(place(1).page, 0);
    EXPECT_EQ(atlas_->pages(), 2);
}

TEST_F(BitmapAtlasTest, AClearForgetsTheFramesOwnTooWhenTheyAreNotOnOnePageOrClearedBefore) {
    struct Case {
        const char* name;
        bool turnPage;  // the frame's own go on to a second page before the clear
        bool clearedBefore;  // or a clear came earlier in the frame
        bool ownBeforeClear;  // pictures placed in the frame before the clear at all
    };
    const Case cases[] = {{"on two pages", true, false, true},
                          {"second clear of the frame", false, true, true},
                          {"nothing placed in the frame", false, false, false}};
    for (const Case& c : cases) {
        atlas_ = std::make_unique<BitmapAtlas>();
        atlas_->beginFrame();
        const BitmapAtlas::Placement older = place(0);
        atlas_->beginFrame();
        if (c.clearedBefore) atlas_->clear();
        std::vector<BitmapAtlas::Placement> own;
        if (c.ownBeforeClear) own.push_back(place(1));
        if (c.turnPage) {
            ASSERT_TRUE(atlas_->nextPage()) << c.name;
            own.push_back(place(2));
        }
        atlas_->clear();
        EXPECT_FALSE(atlas_->holds(older)) << c.name;
        for (const auto& p : own) EXPECT_FALSE(atlas_->holds(p)) << c.name;
        // The whole page being filled is free again.
        const BitmapAtlas::Placement fresh = place(3);
        EXPECT_EQ(fresh.page, c.turnPage ? 1 : 0) << c.name;
        EXPECT_EQ(fresh.pixels.origin.y, 1.f) << c.name;
        int more = 1;  // fresh
        while (fits()) ++more;
        EXPECT_EQ(more, kPerPage) << c.name;
    }
}

}  // namespace
}  // namespace engine
