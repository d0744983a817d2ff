/*
 * Checks how sprites are made from files, frames and textures, how they change what they show, and
 * the geometry that results. The fixture provides a 40 x 20 picture and a 64 x 64 sheet whose two
 * frames are already in the frame cache. Size tests separate the content size, which is the
 * untrimmed original, from the rect actually cut out of the texture. Geometry tests compare
 * bounding boxes and the quad's corners, where positions run upwards in y while texture
 * coordinates run down from the top row.
 */
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <cmath>

#include "SceneFixtures.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "support/LogCapture.h"
#include "support/Pictures.h"
#include "support/SpriteSheet.h"
#include "support/TempFolder.h"

namespace {

using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using engine::Texture2D;
using engine::Vec2;
using testutil::LogCapture;
using testutil::plistText;
using testutil::writePng;
using testutil::writeFileRaw;

class SpriteTest : public scenetest::SceneTest {
protected:
    // The base set-up comes first because asset() depends on the root it sets. The pictures are
    // written before the list is loaded, since loading a list needs its sheet.
    void SetUp() override {
        SceneTest::SetUp();
        writePng(asset("bg.png"), 40, 20, {255, 255, 255, 255});
        writePng(asset("menu.png"), 64, 64, {255, 255, 255, 255});
        // The first frame is trimmed: 30 x 20 out of an original 40 x 30, shifted by (3,-1). The
        // second is untrimmed, so its rect and original size agree.
        writeFileRaw(asset("menu.plist"),
                  plistText({{"SceneMenu/ButtonBermain.png", "{{2,4},{30,20}}", "{3,-1}", false, "{40,30}"},
                             {"SceneMenu/Small.png", "{{40,40},{8,6}}", "{0,0}", false, "{8,6}"}},
                            "menu.png"));
        // A fatal failure here makes GoogleTest skip the test body, so no test goes on to use
        // frames that were never loaded.
        ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("menu.plist"));
    }
};

// The tolerance absorbs rounding from the rotation's sine and cosine; exact comparison would be
// too strict for the turned boxes.
void expectRectNear(const Rect& actual, const Rect& expected, const char* what) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-3f) << what;
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-3f) << what;
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3f) << what;
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3f) << what;
}

// ---- making sprites ----

TEST_F(SpriteTest, FromAFileItIsTheWholePictureAnchoredAtItsCentre) {
    auto s = Sprite::create("bg.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), (Size{40, 20}));
    EXPECT_EQ(s->getAnchorPoint(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(s->getTextureRect(), (Rect{0, 0, 40, 20}));
    EXPECT_EQ(s->getSpriteFrameName(), "bg.png");
    EXPECT_EQ(s->getTexture(), engine::TextureCache::instance().getTextureForKey("bg.png"));
    // The tag reads -1 as long as none has been set.
    EXPECT_EQ(s->getTag(), -1);
}

TEST_F(SpriteTest, FromAFrameItTakesTheOriginalSizeAndTheFrameName) {
    auto s = Sprite::createWithSpriteFrameName("SceneMenu/ButtonBermain.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), (Size{40, 30}));
    // The texture rect stays at the trimmed 30 x 20 while the content size is 40 x 30, so layout
    // follows the original picture and not the part kept in the sheet.
    EXPECT_EQ(s->getTextureRect(), (Rect{2, 4, 30, 20}));
    EXPECT_EQ(s->getSpriteFrameName(), "SceneMenu/ButtonBermain.png");
    EXPECT_EQ(s->getSpriteFrame(), SpriteFrameCache::instance().findSpriteFrame("SceneMenu/ButtonBermain.png"));
    EXPECT_TRUE(s->isFrameDisplayed(s->getSpriteFrame().get()));
}

TEST_F(SpriteTest, MissingSourcesGiveNullWithOneLogLine) {
    struct Case {
        const char* what;
        // A function, not a finished sprite, so that the attempt runs inside the log capture of
        // its own case. Made while the table was being built, the sprites would log before
        // anything was listening.
        std::function<engine::SpritePtr()> make;
        const char* logged;
    };
    const Case cases[] = {
        {"frame", [] { return Sprite::createWithSpriteFrameName("SceneMenu/Gone.png"); }, "SceneMenu/Gone.png"},
        {"file", [] { return Sprite::create("gone.png"); }, "gone.png"},
        {"file with rect", [] { return Sprite::create("gone.png", Rect{0, 0, 1, 1}); }, "gone.png"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(c.make(), nullptr) << c.what;
        ASSERT_EQ(log.lines().size(), 1u) << c.what;
        EXPECT_NE(log.lines()[0].find(c.logged), std::string::npos) << log.lines()[0];
    }
    // Null sources are checked outside the capture, so these two lines settle the result but say
    // nothing about logging.
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
}

TEST_F(SpriteTest, AnEmptySpriteHasNoSizeAndNoTexture) {
    auto s = Sprite::create();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), (Size{0, 0}));
    EXPECT_EQ(s->getTexture(), nullptr);
    EXPECT_EQ(s->getSpriteFrameName(), "");
    // With nothing to show the quad collapses: even its top-right corner lies at the origin.
    EXPECT_EQ(s->getQuad().tr.position, (Vec2{0, 0}));
}

TEST_F(SpriteTest, FromATextureWithARect) {
    auto tex = engine::TextureCache::instance().addImage("menu.png");
    auto whole = Sprite::createWithTexture(tex);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->getContentSize(), (Size{64, 64}));
    auto part = Sprite::createWithTexture(tex, Rect{10, 10, 12, 7});
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getContentSize(), (Size{12, 7}));
    // A sprite made straight from a texture reports the full path of the file, while one made from
    // a file name reports the name as it was given.
    EXPECT_EQ(part->getSpriteFrameName(), asset("menu.png"));
    auto fromFileRect = Sprite::create("bg.png", Rect{5, 5, 10, 4});
    ASSERT_NE(fromFileRect, nullptr);
    EXPECT_EQ(fromFileRect->getContentSize(), (Size{10, 4}));
}

// ---- changing what it shows ----

TEST_F(SpriteTest, ReinitAndSetSpriteFrameChangeSizeAndName) {
    auto s = Sprite::create("bg.png");
    // The same object is initialised again in place, so size and name must both follow the new
    // source, with nothing kept from bg.png.
    ASSERT_TRUE(s->initWithSpriteFrameName("SceneMenu/Small.png"));
    EXPECT_EQ(s->getContentSize(), (Size{8, 6}));
    EXPECT_EQ(s->getSpriteFrameName(), "SceneMenu/Small.png");

    s->setSpriteFrame(SpriteFrameCache::instance().findSpriteFrame("SceneMenu/ButtonBermain.png"));
    EXPECT_EQ(s->getContentSize(), (Size{40, 30}));
    EXPECT_EQ(s->getSpriteFrameName(), "SceneMenu/ButtonBermain.png");

    ASSERT_TRUE(s->initWithFile("bg.png"));
    EXPECT_EQ(s->getSpriteFrameName(), "bg.png");
    EXPECT_EQ(s->getContentSize(), (Size{40, 20}));

    // The capture starts after the successful changes. Each of the three failing calls below adds
    // one line, which makes the count 3.
    LogCapture log;
    EXPECT_FALSE(s->initWithSpriteFrameName("nope.png"));
    EXPECT_FALSE(s->initWithFile("nope.png"));
    s->setSpriteFrame("nope.png");
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(s->getSpriteFrameName(), "bg.png") << "a failed change leaves the sprite as it was";
    EXPECT_EQ(s->getContentSize(), (Size{40, 20}));
}

TEST_F(SpriteTest, SetTextureRectAndSetTexture) {
    auto s = Sprite::create("bg.png");
    s->setTextureRect(Rect{4, 2, 10, 8});
    // Choosing a part of the texture also resizes the sprite to that part, while the name still
    // refers to the whole file.
    EXPECT_EQ(s->getContentSize(), (Size{10, 8}));
    EXPECT_EQ(s->getTextureRect(), (Rect{4, 2, 10, 8}));
    EXPECT_EQ(s->getSpriteFrameName(), "bg.png");

    auto sheet = engine::TextureCache::instance().addImage("menu.png");
    s->setTexture(sheet);
    EXPECT_EQ(s->getTexture(), sheet);
    EXPECT_EQ(s->getTextureRect(), (Rect{4, 2, 10, 8})) << "the rect is kept";

    auto empty = Sprite::create();
    // With no earlier rect to keep, the sprite takes the texture's full size here, unlike the case
    // above.
    empty->setTexture("bg.png");
    EXPECT_EQ(empty->getContentSize(), (Size{40, 20})) << "an empty sprite takes the whole texture";
}

// ---- geometry ----

TEST_F(SpriteTest, BoundingBoxIsInParentSpaceWithScaleAnchorAndRotation) {
    // Boxes are given by their lower-left corner, and positive rotation turns clockwise. For the
    // quarter turn about the corner at (100,50), the width of 40 points down to y = 10 and the
    // height of 20 points right to x = 120, giving {100, 10, 20, 40}. A negative scale mirrors the
    // sprite, yet the box keeps a positive size.
    struct Case {
        const char* what;
        Vec2 anchor;
        float scaleX, scaleY, rotation;
        Rect box;
    };
    // 40 x 20 at (100, 50).
    const Case cases[] = {
        {"centre anchor", {0.5f, 0.5f}, 1, 1, 0, {80, 40, 40, 20}},
        {"scaled twice", {0.5f, 0.5f}, 2, 2, 0, {60, 30, 80, 40}},
        {"corner anchor, half size", {0, 0}, 0.5f, 0.5f, 0, {100, 50, 20, 10}},
        {"top-right anchor", {1, 1}, 1, 1, 0, {60, 30, 40, 20}},
        {"quarter turn", {0.5f, 0.5f}, 1, 1, 90, {90, 30, 20, 40}},
        {"quarter turn about the corner", {0, 0}, 1, 1, 90, {100, 10, 20, 40}},
        {"mirrored by scale", {0.5f, 0.5f}, -1, 1, 0, {80, 40, 40, 20}},
        {"stretched one way", {0.5f, 0}, 3, 0.5f, 0, {40, 50, 120, 10}},
    };
    for (const auto& c : cases) {
        auto s = Sprite::create("bg.png");
        s->setPosition(100, 50);
        s->setAnchorPoint(c.anchor);
        s->setScale(c.scaleX, c.scaleY);
        s->setRotation(c.rotation);
        expectRectNear(s->getBoundingBox(), c.box, c.what);
    }
}

TEST_F(SpriteTest, BoundingBoxOfAChildIsInItsParentsSpace) {
    auto parent = Sprite::create("bg.png");
    parent->setPosition(500, 500);
    parent->setScale(4);
    auto child = Sprite::create("bg.png");
    child->setPosition(20, 10);
    parent->addChild(child);
    // The child is centred on (20,10), so its 40 x 20 box starts at the origin. The parent's scale
    // of 4 and its position play no part in it.
    expectRectNear(child->getBoundingBox(), Rect{0, 0, 40, 20}, "child");
    // The parent's scale shows only in world space: the child's centre sits on the parent's centre.
    Vec2 world = child->convertToWorldSpace({20, 10});
    // Local (20,10) is the child's centre and lands on (20,10) in the parent. That is also the
    // parent's anchor point, which scaling leaves in place, so it comes out at the parent's
    // position.
    EXPECT_NEAR(world.x, 500, 1e-3f);
    EXPECT_NEAR(world.y, 500, 1e-3f);
}

TEST_F(SpriteTest, TrimmedFrameSitsInsideTheOriginalByItsOffset) {
    // Frame 30 x 20 of an original 40 x 30, offset (3, -1): centred would be at (5, 5).
    auto s = Sprite::createWithSpriteFrameName("SceneMenu/ButtonBermain.png");
    const auto& q = s->getQuad();
    // The centred corner (5,5) plus the offset (3,-1) gives (8,4); adding the frame's 30 x 20
    // gives the opposite corner (38,24).
    EXPECT_EQ(q.bl.position, (Vec2{8, 4}));
    EXPECT_EQ(q.tr.position, (Vec2{38, 24}));
    EXPECT_EQ(s->getOffsetPosition(), (Vec2{8, 4}));
    // Texture coordinates are the frame's rect in the 64 x 64 sheet, v from the top.
    EXPECT_EQ(q.tl.texCoord, (Vec2{2.f / 64, 4.f / 64}));
    // The right edge is 2 + 30 = 32 and the bottom row 4 + 20 = 24, each divided by the sheet's
    // 64.
    EXPECT_EQ(q.br.texCoord, (Vec2{32.f / 64, 24.f / 64}));

    s->setFlippedX(true);
    // Flipping negates the horizontal offset, so the corner moves from 5 + 3 = 8 to 5 - 3 = 2.
    EXPECT_EQ(s->getQuad().bl.position, (Vec2{2, 4})) << "flipping mirrors where the trimmed picture sits";
    s->setFlippedY(true);
    // The vertical offset is now negated too, 5 + 1 = 6, while x stays at 2 because the first flip
    // is still on.
    EXPECT_EQ(s->getQuad().bl.position, (Vec2{2, 6}));
    EXPECT_EQ(s->getContentSize(), (Size{40, 30}));
}

// The picture a sprite shows, read back through its quad's texture coordinates, for every rotation and
// flip: each displayed pixel must be the picture's pixel at the mirrored place.
TEST_F(SpriteTest, QuadShowsThePictureUprightForEveryRotationAndFlip) {
    // Unequal sides make a mix-up of width and height visible in the rotated cases.
    constexpr int kW = 2, kH = 3;
    // Red encodes the column and green the row, so no two pixels match: column 1, row 2 is (50,
    // 90, 77). A wrong sample therefore cannot pass by chance.
    auto colourOf = [](int x, int y) { return engine::Color4B(uint8_t(10 + 40 * x), uint8_t(10 + 40 * y), 77, 255); };
    struct Case {
        bool rotated, flipX, flipY;
    };
    const Case cases[] = {{false, false, false}, {false, true, false}, {false, false, true}, {false, true, true},
                          {true, false, false},  {true, true, false},  {true, false, true},  {true, true, true}};
    for (const auto& c : cases) {
        // An 8 x 8 sheet with the picture at (3, 2); a rotated one is stored turned 90 degrees clockwise.
        constexpr int kSheet = 8;
        // The rest of the sheet stays zero, a colour colourOf never gives, so a sample that strays
        // outside the picture fails.
        std::vector<uint8_t> px(kSheet * kSheet * 4, 0);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                // The clockwise turn sends the picture's top-left pixel (0,0) to stored column 2,
                // row 0, the top right of a block now 3 wide and 2 high. Its bottom-left pixel
                // (0,2) goes to column 0, row 0.
                int sx = c.rotated ? kH - 1 - y : x;
                int sy = c.rotated ? x : y;
                auto col = colourOf(x, y);
                // Byte position of the stored pixel, with the picture's origin at column 3, row 2.
                // For sx = sy = 0 that is (2 * 8 + 3) * 4 = 76.
                size_t i = (static_cast<size_t>(2 + sy) * kSheet + 3 + sx) * 4;
                px[i] = col.r;
                px[i + 1] = col.g;
                px[i + 2] = col.b;
                px[i + 3] = col.a;
            }
        auto tex = Texture2D::createWithRGBA(kSheet, kSheet, px);
        // The rect takes the picture's upright size, 2 x 3, even when the stored block covers 3 x
        // 2; the rotated flag tells the two apart.
        auto frame = SpriteFrame::create(tex, Rect{3, 2, kW, kH}, c.rotated, {0, 0}, Size{kW, kH}, "pic.png");
        auto s = Sprite::createWithSpriteFrame(frame);
        s->setFlippedX(c.flipX);
        s->setFlippedY(c.flipY);
        EXPECT_EQ(s->isFlippedX(), c.flipX);
        EXPECT_EQ(s->isFlippedY(), c.flipY);
        const auto& q = s->getQuad();
        for (int j = 0; j < kH; ++j)
            for (int i = 0; i < kW; ++i) {
                // The half steps aim at pixel centres, so small rounding errors cannot push the
                // floor below into a neighbouring pixel.
                float fx = (i + 0.5f) / kW, fy = (j + 0.5f) / kH;  // fy up
                // Blends the four corners, first along the bottom and top edges, then between
                // them. Using the same fractions for positions and texture coordinates pairs each
                // place on the sprite with the texel shown there.
                auto mix = [&](Vec2 bl, Vec2 br, Vec2 tl, Vec2 tr) {
                    Vec2 bottom = bl + (br - bl) * fx, top = tl + (tr - tl) * fx;
                    return bottom + (top - bottom) * fy;
                };
                Vec2 pos = mix(q.bl.position, q.br.position, q.tl.position, q.tr.position);
                // The offset is zero, so the positions must come out the same in all eight cases:
                // rotation and flips may change the texture coordinates but not where the quad
                // sits.
                EXPECT_NEAR(pos.x, fx * kW, 1e-4f);
                EXPECT_NEAR(pos.y, fy * kH, 1e-4f);
                Vec2 uv = mix(q.bl.texCoord, q.br.texCoord, q.tl.texCoord, q.tr.texCoord);
                auto seen = tex->pixelAt(int(std::floor(uv.x * kSheet)), int(std::floor(uv.y * kSheet)));
                int px0 = c.flipX ? kW - 1 - i : i;
                // Here j counts up from the bottom while the picture's rows count down from the
                // top. For j = 0 the row is 2, and a vertical flip turns it into row 0.
                int rowFromTop = kH - 1 - j;
                int py0 = c.flipY ? kH - 1 - rowFromTop : rowFromTop;
                EXPECT_EQ(seen, colourOf(px0, py0)) << "rotated " << c.rotated << " flipX " << c.flipX << " flipY "
                                                    << c.flipY << " at " << i << "," << j;
            }
    }
}

TEST_F(SpriteTest, BlendDefaultsToPremultipliedAlpha) {
    auto s = Sprite::create("bg.png");
    EXPECT_EQ(s->getBlendFunc(), engine::BlendFunc::kAlphaPremultiplied);
    // Setting a different mode and reading it back shows that the default is a starting value and
    // not fixed.
    s->setBlendFunc(engine::BlendFunc::kAdditive);
    EXPECT_EQ(s->getBlendFunc(), engine::BlendFunc::kAdditive);
}

}  // namespace
