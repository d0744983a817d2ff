// Whole scenes drawn headless: texture-pack sprites under the resolution policies, a fade half-way,
// label ink against its box, and batching of one pack. Expected pixels come from each test's own
// setup: the sheet it writes, the colours it picks and the policy arithmetic.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "support/RenderFixture.h"
#include "support/SpriteSheet.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

using namespace rendertest;

constexpr Color4B kYellow{255, 255, 0, 255};

// A texture pack written to a temporary folder: an 8 x 4 sheet holding three frames of one colour each
// (rects in sheet pixels, y down from the top row), the rest of the sheet yellow.
//   "red.png"   {{0,0},{2,2}}
//   "blue.png"  {{2,0},{4,3}}
//   "green.png" {{6,1},{2,3}}
struct Pack {
    testutil::TempFolder folder;
    std::string plist;

    Pack() {
        std::vector<uint8_t> rgba;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x) {
                Color4B c = kYellow;
                if (x < 2 && y < 2) c = kRed;
                else if (x >= 2 && x < 6 && y < 3) c = kBlue;
                else if (x >= 6 && y >= 1) c = kGreen;
                rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
            }
        testutil::writePngPixels(folder.path() + "sheet.png", 8, 4, rgba);
        plist = folder.path() + "sheet.plist";
        testutil::writeFileRaw(plist, testutil::plistText({testutil::packFrame("red.png", 0, 0, 2, 2),
                                                           testutil::packFrame("blue.png", 2, 0, 4, 3),
                                                           testutil::packFrame("green.png", 6, 1, 2, 3)},
                                                          "sheet.png"));
    }
    // Loads the pack; nearest sampling keeps each frame's edge texels from mixing with their neighbours.
    bool load() const {
        if (!SpriteFrameCache::instance().addSpriteFramesWithFile(plist)) return false;
        auto frame = SpriteFrameCache::instance().findSpriteFrame("blue.png");
        if (!frame || !frame->getTexture()) return false;
        frame->getTexture()->setAliasTexParameters();
        return true;
    }
};

class RenderTestScenes : public HeadlessFrameTest {};

// --- texture-pack sprites under the resolution policies ---

TEST_F(RenderTestScenes, PackSpriteLandsAtItsDesignPositionUnderEachPolicy) {
    // Design 64 x 48. The blue frame (4 x 3) at scale 2 covers 8 x 6 design units around (16, 24):
    // x 12..20, y 21..27. A design point (x, y) lands at (offsetX + scale * x, offsetY + scale * y).
    struct Case {
        const char* name;
        int frameWidth, frameHeight;
        ResolutionPolicy policy;
        float scale, offsetX, offsetY;
    } cases[] = {
        // Wider than 4:3. Fixed height: 96 / 48 = 2 from the left edge. Show all: also 2 (the height
        // limits), the 128 pixels of design width centred in 200: (200 - 128) / 2 = 36 from the left.
        {"wide, fixed height", 200, 96, ResolutionPolicy::FixedHeight, 2, 0, 0},
        {"wide, show all", 200, 96, ResolutionPolicy::ShowAll, 2, 36, 0},
        // Taller than 4:3. Fixed height: 192 / 48 = 4. Show all: 128 / 64 = 2, the 96 pixels of design
        // height centred in 192: 48 from the bottom.
        {"tall, fixed height", 128, 192, ResolutionPolicy::FixedHeight, 4, 0, 0},
        {"tall, show all", 128, 192, ResolutionPolicy::ShowAll, 2, 0, 48},
    };
    Pack pack;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        renderer_.reset();
        context_.reset();
        if (!start(c.frameWidth, c.frameHeight, 64, 48, c.policy))
            GTEST_SKIP() << "no headless EGL / GL ES 2 context here";
        ASSERT_TRUE(pack.load());
        auto sprite = Sprite::createWithSpriteFrameName("blue.png");
        ASSERT_TRUE(sprite);
        sprite->setPosition(16, 24);
        sprite->setScale(2);
        scene_->addChild(sprite);
        Image image = draw();
        ASSERT_EQ(image.width(), c.frameWidth);
        ASSERT_EQ(image.height(), c.frameHeight);
        int left = int(c.offsetX + c.scale * 12), right = int(c.offsetX + c.scale * 20);  // right: first pixel past
        int bottom = int(c.offsetY + c.scale * 21), top = int(c.offsetY + c.scale * 27);
        int midX = (left + right) / 2, midY = (bottom + top) / 2;
        // The corners and the middle of the mapped rectangle.
        EXPECT_TRUE(near(pixel(image, left, bottom), kBlue));
        EXPECT_TRUE(near(pixel(image, right - 1, bottom), kBlue));
        EXPECT_TRUE(near(pixel(image, left, top - 1), kBlue));
        EXPECT_TRUE(near(pixel(image, right - 1, top - 1), kBlue));
        EXPECT_TRUE(near(pixel(image, midX, midY), kBlue));
        // One pixel past each side.
        EXPECT_TRUE(near(pixel(image, left - 1, midY), kBlack));
        EXPECT_TRUE(near(pixel(image, right, midY), kBlack));
        EXPECT_TRUE(near(pixel(image, midX, bottom - 1), kBlack));
        EXPECT_TRUE(near(pixel(image, midX, top), kBlack));
        // Cache and texture outlive the context: the next case uploads into a fresh one.
        scene_->removeAllChildren();
        SpriteFrameCache::instance().removeSpriteFramesFromFile(pack.plist);
    }
}

// --- transitions ---

TEST_F(RenderTestScenes, FadeAtAQuarterShowsTheOutgoingSceneHalfCovered) {
    START_OR_SKIP(32, 32, 32, 32);
    constexpr Color4B kOutgoing{200, 40, 60, 255};
    constexpr Color3B kFade{20, 220, 100};
    auto outgoing = Scene::create();
    outgoing->addChild(LayerColor::create(kOutgoing));
    auto incoming = Scene::create();
    incoming->addChild(LayerColor::create(kBlue));
    renderer_->install();
    auto& director = Director::instance();
    director.runWithScene(outgoing);
    director.mainLoop(1.0 / 8, true);
    EXPECT_TRUE(near(pixel(renderer_->readPixels(), 16, 16), kOutgoing));

    // Two seconds; a quarter is half a second, four steps of 1/8 (exact in binary).
    auto fade = TransitionFade::create(2, incoming, kFade);
    director.replaceScene(fade);
    for (int i = 0; i < 100 && fade->progress() < 0.25f; ++i) director.mainLoop(1.0 / 8, true);
    ASSERT_FLOAT_EQ(fade->progress(), 0.25f);
    // The first half fades the outgoing scene to the colour: at a quarter the overlay is half opaque,
    // so each channel is half-way between the two.
    Color4B half{uint8_t((kOutgoing.r + kFade.r) / 2), uint8_t((kOutgoing.g + kFade.g) / 2),
                 uint8_t((kOutgoing.b + kFade.b) / 2), 255};
    EXPECT_TRUE(near(pixel(renderer_->readPixels(), 16, 16), half, 3));
    renderer_->uninstall();
}

// --- labels ---

// Where the lit pixels (brighter than the black background) are, in pixels of the frame.
struct Ink {
    int count = 0;
    int outside = 0;  // lit pixels outside the box given
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
};
Ink inkOf(const Image& image, const Rect& box) {
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            Color4B p = pixel(image, x, y);
            if (p.r + p.g + p.b < 60) continue;
            ++ink.count;
            if (!box.containsPoint({x + 0.5f, y + 0.5f})) ++ink.outside;
            ink.minX = std::min(ink.minX, x);
            ink.maxX = std::max(ink.maxX, x);
            ink.minY = std::min(ink.minY, y);
            ink.maxY = std::max(ink.maxY, y);
        }
    return ink;
}

TEST_F(RenderTestScenes, LabelInkStaysInItsBoxAndAnOutlineWidensIt) {
    // Design 80 x 40 shown in 240 x 80: scale 2, the design frame from x 40 (bars of 40 each side).
    START_OR_SKIP(240, 80, 80, 40, ResolutionPolicy::ShowAll);
    auto toPixels = [](const Rect& design) {
        return Rect(40 + 2 * design.minX(), 2 * design.minY(), 2 * design.size.width, 2 * design.size.height);
    };
    auto plain = Label::createWithTTF("Hg", Label::kDefaultSystemFontPath, 16);
    ASSERT_TRUE(plain->hasFont());
    plain->setPosition(40, 20);
    scene_->addChild(plain);
    Image plainImage = draw();
    Ink plainInk = inkOf(plainImage, toPixels(plain->getBoundingBox()));

    scene_->removeAllChildren();
    auto outlined = Label::createWithTTF("Hg", Label::kDefaultSystemFontPath, 16);
    outlined->enableOutline(kRed, 2);
    outlined->setPosition(40, 20);
    scene_->addChild(outlined);
    Image outlinedImage = draw();
    Ink outlinedInk = inkOf(outlinedImage, toPixels(outlined->getBoundingBox()));

    EXPECT_GT(plainInk.count, 20);
    EXPECT_EQ(plainInk.outside, 0);
    EXPECT_EQ(outlinedInk.outside, 0);
    EXPECT_GT(outlinedInk.count, plainInk.count);
    // The outline goes round every glyph: the ink reaches further on every side.
    EXPECT_LT(outlinedInk.minX, plainInk.minX);
    EXPECT_GT(outlinedInk.maxX, plainInk.maxX);
    EXPECT_LT(outlinedInk.minY, plainInk.minY);
    EXPECT_GT(outlinedInk.maxY, plainInk.maxY);
    EXPECT_GT(outlined->getContentSize().width, plain->getContentSize().width);
    EXPECT_GT(outlined->getContentSize().height, plain->getContentSize().height);
}

// --- batching ---

TEST_F(RenderTestScenes, GridOfOnePacksFramesGoesOutInOneDrawCall) {
    START_OR_SKIP(100, 100, 100, 100);
    Pack pack;
    ASSERT_TRUE(pack.load());
    const char* names[] = {"red.png", "blue.png", "green.png"};
    const Color4B colours[] = {kRed, kBlue, kGreen};
    // 10 x 10 cells of 10 units, each sprite 6 x 6 in the middle of its cell, frames taken in turn.
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 10; ++col) {
            const char* name = names[(row * 10 + col) % 3];
            auto sprite = Sprite::createWithSpriteFrameName(name);
            ASSERT_TRUE(sprite);
            sprite->setScaleX(6 / sprite->getContentSize().width);
            sprite->setScaleY(6 / sprite->getContentSize().height);
            sprite->setPosition(float(10 * col + 5), float(10 * row + 5));
            scene_->addChild(sprite);
        }
    Image image = draw();
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 1u);
    // Each cell shows its own frame: one batch does not mean one picture.
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 10; ++col) {
            SCOPED_TRACE(::testing::Message() << "cell " << col << ", " << row);
            EXPECT_TRUE(near(pixel(image, 10 * col + 5, 10 * row + 5), colours[(row * 10 + col) % 3]));
            EXPECT_TRUE(near(pixel(image, 10 * col + 1, 10 * row + 5), kBlack));
        }
}

}  // namespace
}  // namespace engine
