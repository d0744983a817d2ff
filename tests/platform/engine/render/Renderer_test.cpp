// Draws small scenes headless and reads the pixels back. Expected colours come from each test's own
// setup: the colours it gives its layers and textures and the blend arithmetic of straight colours over
// an opaque background.
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/director/Director.h"
#include "engine/render/HeadlessContext.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "support/RenderFixture.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

using namespace rendertest;

constexpr Color4B kWhite{255, 255, 255, 255};

// A texture of one colour per pixel, rows listed from the top.
Texture2DPtr makeTexture(int width, int height, const std::vector<Color4B>& topDown) {
    std::vector<uint8_t> rgba;
    for (Color4B c : topDown) rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
    auto texture = Texture2D::createWithRGBA(width, height, std::move(rgba));
    // Nearest sampling keeps each texel's colour exact across its whole area.
    if (texture) texture->setAliasTexParameters();
    return texture;
}

SpritePtr spriteAt(Texture2DPtr texture, Vec2 centre, float scale) {
    auto sprite = Sprite::createWithTexture(std::move(texture));
    sprite->setPosition(centre);
    sprite->setScale(scale);
    return sprite;
}

class RenderTest : public HeadlessFrameTest {};

// --- colour layers ---

TEST_F(RenderTest, ColorLayerFillsItsRectangleAndLeavesTheRestBlack) {
    START_OR_SKIP(64, 64, 64, 64);
    auto layer = LayerColor::create({200, 40, 90, 255}, 32, 16);
    layer->setPosition(8, 8);
    scene_->addChild(layer);
    Image image = draw();
    ASSERT_EQ(image.width(), 64);
    ASSERT_EQ(image.height(), 64);
    EXPECT_TRUE(near(pixel(image, 8, 8), {200, 40, 90, 255}));
    EXPECT_TRUE(near(pixel(image, 39, 23), {200, 40, 90, 255}));
    EXPECT_TRUE(near(pixel(image, 7, 8), kBlack));
    EXPECT_TRUE(near(pixel(image, 40, 8), kBlack));
    EXPECT_TRUE(near(pixel(image, 8, 24), kBlack));
    EXPECT_TRUE(near(pixel(image, 8, 7), kBlack));
}

TEST_F(RenderTest, LayerOpacityBlendsOverWhatIsUnder) {
    START_OR_SKIP(32, 32, 32, 32);
    scene_->addChild(LayerColor::create(kWhite));
    scene_->addChild(LayerColor::create({255, 0, 0, 128}));
    Image image = draw();
    // 128/255 red over white: green and blue keep 127/255 of the white.
    EXPECT_TRUE(near(pixel(image, 16, 16), {255, 127, 127, 255}));
}

TEST_F(RenderTest, CascadedOpacityFadesAChildLayer) {
    START_OR_SKIP(32, 32, 32, 32);
    auto parent = Layer::create();
    parent->setCascadeOpacityEnabled(true);
    parent->addChild(LayerColor::create(kWhite));
    parent->setOpacity(0);
    scene_->addChild(parent);
    EXPECT_TRUE(near(pixel(draw(), 16, 16), kBlack));
}

TEST_F(RenderTest, GradientRunsFromStartToEndAlongItsVector) {
    START_OR_SKIP(64, 16, 64, 16);
    scene_->addChild(LayerGradient::create({0, 0, 0, 255}, {200, 100, 40, 255}, {1, 0}));
    Image image = draw();
    EXPECT_TRUE(near(pixel(image, 0, 8), kBlack, 6));
    EXPECT_TRUE(near(pixel(image, 63, 8), {200, 100, 40, 255}, 6));
    EXPECT_TRUE(near(pixel(image, 32, 8), {100, 50, 20, 255}, 6));
}

// --- sprites ---

TEST_F(RenderTest, SpriteShowsItsTextureTintedAndFaded) {
    START_OR_SKIP(64, 64, 64, 64);
    struct Case {
        const char* name;
        Color4B texel;
        Color3B tint;
        uint8_t opacity;
        Color4B expected;  // over black
    } cases[] = {
        {"plain", {200, 100, 50, 255}, colors::kWhite, 255, {200, 100, 50, 255}},
        {"tinted", {200, 200, 200, 255}, {255, 128, 0}, 255, {200, 100, 0, 255}},
        {"half opacity", {200, 100, 50, 255}, colors::kWhite, 128, {100, 50, 25, 255}},
        {"half-transparent texel", {255, 255, 255, 128}, colors::kWhite, 255, {128, 128, 128, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene_->removeAllChildren();
        auto sprite = spriteAt(makeTexture(1, 1, {c.texel}), {32, 32}, 16);
        sprite->setColor(c.tint);
        sprite->setOpacity(c.opacity);
        scene_->addChild(sprite);
        Image image = draw();
        EXPECT_TRUE(near(pixel(image, 32, 32), c.expected, 3));
        // 16 units wide around the centre: the sprite ends at 24 and 40.
        EXPECT_TRUE(near(pixel(image, 23, 32), kBlack));
        EXPECT_TRUE(near(pixel(image, 40, 32), kBlack));
    }
}

TEST_F(RenderTest, FlippedSpriteMirrorsItsPicture) {
    START_OR_SKIP(64, 64, 64, 64);
    // Left texel red, right blue; top row of the tall one green, bottom row white.
    struct Case {
        const char* name;
        bool wide;
        bool flipX, flipY;
        Color4B lowOrLeft, highOrRight;
    } cases[] = {
        {"wide", true, false, false, kRed, kBlue},
        {"wide flipped x", true, true, false, kBlue, kRed},
        {"wide flipped y", true, false, true, kRed, kBlue},
        {"tall", false, false, false, kWhite, kGreen},
        {"tall flipped y", false, false, true, kGreen, kWhite},
        {"tall flipped x", false, true, false, kWhite, kGreen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene_->removeAllChildren();
        auto texture = c.wide ? makeTexture(2, 1, {kRed, kBlue}) : makeTexture(1, 2, {kGreen, kWhite});
        auto sprite = spriteAt(texture, {32, 32}, 16);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        scene_->addChild(sprite);
        Image image = draw();
        if (c.wide) {
            EXPECT_TRUE(near(pixel(image, 20, 32), c.lowOrLeft));
            EXPECT_TRUE(near(pixel(image, 44, 32), c.highOrRight));
        } else {
            EXPECT_TRUE(near(pixel(image, 32, 20), c.lowOrLeft));
            EXPECT_TRUE(near(pixel(image, 32, 44), c.highOrRight));
        }
    }
}

TEST_F(RenderTest, SpriteFollowsItsWorldTransform) {
    START_OR_SKIP(64, 64, 64, 64);
    auto parent = Node::create();
    parent->setPosition(40, 40);
    parent->setScale(2);
    auto sprite = spriteAt(makeTexture(1, 1, {kGreen}), {-5, -5}, 4);
    parent->addChild(sprite);
    scene_->addChild(parent);
    Image image = draw();
    // Centre at 40 + 2 * -5 = 30, 8 units across: 26..34.
    EXPECT_TRUE(near(pixel(image, 30, 30), kGreen));
    EXPECT_TRUE(near(pixel(image, 26, 26), kGreen));
    EXPECT_TRUE(near(pixel(image, 25, 30), kBlack));
    EXPECT_TRUE(near(pixel(image, 34, 30), kBlack));
}

TEST_F(RenderTest, TextureIsUploadedOnFirstDrawAndAgainWhenItChanges) {
    START_OR_SKIP(16, 16, 16, 16);
    auto texture = makeTexture(1, 1, {kRed});
    scene_->addChild(spriteAt(texture, {8, 8}, 16));
    EXPECT_EQ(texture->getGLName(), 0u);
    EXPECT_TRUE(near(pixel(draw(), 8, 8), kRed));
    EXPECT_NE(texture->getGLName(), 0u);
    EXPECT_FALSE(texture->needsUpload());
    std::vector<uint8_t> blue{0, 0, 255, 255};
    texture->updateWithRGBA(1, 1, blue);
    EXPECT_TRUE(near(pixel(draw(), 8, 8), kBlue));
}

TEST_F(RenderTest, AFilesTextureKeepsOnlyItsGLCopyAndStillDraws) {
    START_OR_SKIP(16, 16, 16, 16);
    testutil::TempFolder folder;
    const std::string path = folder.path() + "red.png";
    testutil::writePng(path, 1, 1, kRed);
    auto texture = TextureCache::instance().addImage(path);
    ASSERT_NE(texture, nullptr);
    texture->setAliasTexParameters();
    scene_->addChild(spriteAt(texture, {8, 8}, 16));
    EXPECT_TRUE(near(pixel(draw(), 8, 8), kRed));
    EXPECT_FALSE(texture->hasPixels()) << "the CPU copy goes once GL has the picture";
    // A change of filtering alone does not read the file again.
    texture->setAntiAliasTexParameters();
    EXPECT_TRUE(near(pixel(draw(), 8, 8), kRed));
    EXPECT_FALSE(texture->hasPixels());
    // A renderer of a new context reads it again to upload it there.
    renderer_ = std::make_unique<Renderer>();
    renderer_->setTarget(context_->framebuffer(), 16, 16);
    EXPECT_EQ(texture->getGLName(), 0u);
    EXPECT_TRUE(near(pixel(draw(), 8, 8), kRed));
    EXPECT_FALSE(texture->hasPixels());
    TextureCache::instance().removeTextureForKey(path);
}

TEST_F(RenderTest, RotatedFrameShowsThePictureTurnedBackUpright) {
    START_OR_SKIP(64, 64, 64, 64);
    // A 2 x 1 picture (red left, blue right) kept turned 90 degrees clockwise: 1 x 2 in the sheet, its
    // left texel on top.
    auto sheet = makeTexture(1, 2, {kRed, kBlue});
    auto frame = SpriteFrame::create(sheet, Rect(0, 0, 2, 1), true, {0, 0}, {2, 1});
    auto sprite = Sprite::createWithSpriteFrame(frame);
    sprite->setPosition(32, 32);
    sprite->setScale(16);
    scene_->addChild(sprite);
    Image image = draw();
    EXPECT_TRUE(near(pixel(image, 20, 32), kRed));
    EXPECT_TRUE(near(pixel(image, 44, 32), kBlue));
    EXPECT_TRUE(near(pixel(image, 32, 44), kBlack));
}

// A node drawing its own textured triangles, as skeleton attachments do.
class TriangleNode : public Node {
public:
    Texture2DPtr texture;
    void draw(Renderer& renderer, const AffineTransform& transform) override {
        // A right triangle over the lower-left half of a 10 x 10 square, and one more over the upper right,
        // sampling the texture's left (green) and right (red) texels.
        const Vertex v[6] = {{0, 0, 0.25f, 0.5f, {255, 255, 255, 255}},  {10, 0, 0.25f, 0.5f, {255, 255, 255, 255}},
                             {0, 10, 0.25f, 0.5f, {255, 255, 255, 255}}, {10, 0, 0.75f, 0.5f, {255, 255, 255, 128}},
                             {10, 10, 0.75f, 0.5f, {255, 255, 255, 128}}, {0, 10, 0.75f, 0.5f, {255, 255, 255, 128}}};
        const uint16_t indices[6] = {0, 1, 2, 3, 4, 5};
        renderer.drawTriangles(texture, transform, v, 6, indices, 6, BlendFunc::kAlphaPremultiplied);
    }
};

TEST_F(RenderTest, TriangleListsDrawWithTheNodesTransformAndVertexColours) {
    START_OR_SKIP(64, 64, 64, 64);
    auto node = std::make_shared<TriangleNode>();
    node->texture = makeTexture(2, 1, {kGreen, kRed});
    node->setPosition(12, 12);
    node->setScale(4);  // covers 12..52
    scene_->addChild(node);
    Image image = draw();
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 1u);
    EXPECT_TRUE(near(pixel(image, 16, 16), kGreen));
    EXPECT_TRUE(near(pixel(image, 48, 48), {128, 0, 0, 255}));  // half-opaque red over black
    EXPECT_TRUE(near(pixel(image, 8, 8), kBlack));
    EXPECT_TRUE(near(pixel(image, 56, 56), kBlack));
}

// --- batching ---

TEST_F(RenderTest, SpritesOfSeveralTexturesShareOneDrawCallInPaintersOrder) {
    START_OR_SKIP(64, 64, 64, 64);
    auto a = makeTexture(1, 1, {kRed});
    auto b = makeTexture(1, 1, {kBlue});
    for (int i = 0; i < 10; ++i) scene_->addChild(spriteAt(a, {float(3 + 6 * i), 10}, 4));
    for (int i = 0; i < 10; ++i) scene_->addChild(spriteAt(b, {float(3 + 6 * i), 30}, 4));
    // Overlapping, alternating: each one covers the left half of the one before.
    for (int i = 0; i < 6; ++i) scene_->addChild(spriteAt(i % 2 ? a : b, {float(52 - 4 * i), 50}, 8));
    Image image = draw();
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 1u);
    EXPECT_TRUE(near(pixel(image, 3, 10), kRed));
    EXPECT_TRUE(near(pixel(image, 3, 30), kBlue));
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(near(pixel(image, 54 - 4 * i, 50), i % 2 ? kRed : kBlue)) << i;
}

TEST_F(RenderTest, ADrawCallTakesAtMostEightTextures) {
    START_OR_SKIP(64, 16, 64, 16);
    std::vector<Texture2DPtr> textures;
    for (int i = 0; i < 9; ++i) {
        const auto shade = static_cast<uint8_t>(40 + 20 * i);
        textures.push_back(makeTexture(1, 1, {{shade, 0, 0, 255}}));
        scene_->addChild(spriteAt(textures.back(), {float(3 + 6 * i), 8}, 4));
    }
    Image image = draw();
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 2u);
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(near(pixel(image, 3 + 6 * i, 8), {static_cast<uint8_t>(40 + 20 * i), 0, 0, 255})) << i;
}

// Painter's order decides only where pictures cover the same pixels: a draw joins an earlier batch
// that can take it unless it overlaps a draw between them. 8 x 8 squares drawn in order: plain red,
// additive blue (a batch of its own blend function), plain green.
TEST_F(RenderTest, DrawsJoinAnEarlierBatchOnlyPastDrawsTheyDoNotOverlap) {
    START_OR_SKIP(64, 32, 64, 32);
    auto red = makeTexture(1, 1, {kRed});
    auto blue = makeTexture(1, 1, {kBlue});
    auto green = makeTexture(1, 1, {kGreen});
    constexpr Color4B kMagenta{255, 0, 255, 255};  // blue added over red
    struct Square {
        char kind;  // 'r' red, 'b' additive blue, 'g' green
        float x;    // centre; y is 16
    };
    struct Case {
        const char* name;
        std::vector<Square> squares;
        unsigned calls;
        std::vector<std::pair<int, Color4B>> pixels;  // x along the row y = 16
    } cases[] = {
        // The green square lies clear of the blue one: it goes out with the red one, first.
        {"apart", {{'r', 8}, {'b', 14}, {'g', 40}}, 2u, {{6, kRed}, {11, kMagenta}, {16, kBlue}, {40, kGreen}}},
        // The green square covers part of the blue: it must come after it (else it would turn cyan).
        {"over the blue", {{'r', 8}, {'b', 14}, {'g', 20}}, 3u, {{11, kMagenta}, {17, kGreen}}},
        // Half a unit apart is too close to tell apart after rounding: kept in order.
        {"nearly touching", {{'r', 8}, {'b', 14}, {'g', 22.5f}}, 3u, {{16, kBlue}, {20, kGreen}}},
        // Plain and additive alternating, each plain one clear of the additive ones: one call per blend.
        {"alternating apart",
         {{'r', 8}, {'b', 12}, {'g', 28}, {'b', 40}, {'r', 52}},
         2u,
         {{5, kRed}, {9, kMagenta}, {14, kBlue}, {28, kGreen}, {40, kBlue}, {52, kRed}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene_->removeAllChildren();
        for (const Square& q : c.squares) {
            auto sprite = spriteAt(q.kind == 'r' ? red : q.kind == 'b' ? blue : green, {q.x, 16}, 8);
            if (q.kind == 'b') sprite->setBlendFunc(BlendFunc::kAdditive);
            scene_->addChild(sprite);
        }
        Image image = draw();
        EXPECT_EQ(renderer_->drawCallsLastFrame(), c.calls);
        for (const auto& [x, colour] : c.pixels) EXPECT_TRUE(near(pixel(image, x, 16), colour)) << "x " << x;
    }
}

TEST_F(RenderTest, ABlendChangeStartsANewBatch) {
    START_OR_SKIP(32, 32, 32, 32);
    // Overlapping squares of one texture; the middle one additive.
    auto a = makeTexture(1, 1, {kRed});
    scene_->addChild(spriteAt(a, {8, 8}, 4));
    auto additive = spriteAt(a, {10, 8}, 4);
    additive->setBlendFunc(BlendFunc::kAdditive);
    scene_->addChild(additive);
    scene_->addChild(spriteAt(a, {12, 8}, 4));
    draw();
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 3u);
}

TEST_F(RenderTest, BatchesDoNotReachAcrossAClip) {
    START_OR_SKIP(64, 32, 64, 32);
    // One texture throughout, no two squares overlapping: only the clip keeps them apart.
    auto red = makeTexture(1, 1, {kRed});
    scene_->addChild(spriteAt(red, {8, 16}, 8));
    // Clipped to x < 32: the square over the line shows only left of it.
    auto clip = ClippingNode::create(LayerColor::create({0, 0, 0, 0}, 32, 32));
    clip->addChild(spriteAt(red, {32, 16}, 16));
    scene_->addChild(clip);
    scene_->addChild(spriteAt(red, {52, 16}, 8));
    Image image = draw();
    EXPECT_TRUE(near(pixel(image, 8, 16), kRed));
    EXPECT_TRUE(near(pixel(image, 28, 16), kRed));
    EXPECT_TRUE(near(pixel(image, 36, 16), kBlack));
    EXPECT_TRUE(near(pixel(image, 52, 16), kRed));
}

// --- clipping ---

TEST_F(RenderTest, ClippedChildShowsOnlyInsideTheStencilOrOutsideWhenInverted) {
    START_OR_SKIP(64, 64, 64, 64);
    for (bool inverted : {false, true}) {
        SCOPED_TRACE(inverted ? "inverted" : "plain");
        scene_->removeAllChildren();
        scene_->addChild(LayerColor::create(kBlue));
        // The stencil is fully transparent: its geometry clips all the same.
        auto stencil = LayerColor::create({255, 255, 255, 0}, 32, 64);
        auto clip = ClippingNode::create(stencil);
        clip->setInverted(inverted);
        clip->addChild(LayerColor::create(kRed));
        scene_->addChild(clip);
        // Drawn after the clipping node: no clip left over.
        auto after = LayerColor::create(kGreen, 8, 8);
        after->setPosition(52, 52);
        scene_->addChild(after);
        Image image = draw();
        Color4B inside = inverted ? kBlue : kRed;
        Color4B outside = inverted ? kRed : kBlue;
        EXPECT_TRUE(near(pixel(image, 4, 32), inside));
        EXPECT_TRUE(near(pixel(image, 31, 10), inside));
        EXPECT_TRUE(near(pixel(image, 32, 10), outside));
        EXPECT_TRUE(near(pixel(image, 48, 32), outside));
        EXPECT_TRUE(near(pixel(image, 56, 56), kGreen));
    }
}

TEST_F(RenderTest, NestedClipsShowOnlyWhereBothStencilsAre) {
    START_OR_SKIP(64, 64, 64, 64);
    auto outer = ClippingNode::create(LayerColor::create({0, 0, 0, 0}, 40, 64));  // x < 40
    auto innerStencil = LayerColor::create({0, 0, 0, 0}, 64, 64);
    innerStencil->setPosition(20, 0);  // x >= 20
    auto inner = ClippingNode::create(innerStencil);
    inner->addChild(LayerColor::create(kRed));
    outer->addChild(inner);
    scene_->addChild(outer);
    Image image = draw();
    EXPECT_TRUE(near(pixel(image, 10, 32), kBlack));
    EXPECT_TRUE(near(pixel(image, 30, 32), kRed));
    EXPECT_TRUE(near(pixel(image, 50, 32), kBlack));
}

TEST_F(RenderTest, EightNestedClipsEachKeepTheirOwnStencilBit) {
    START_OR_SKIP(64, 64, 64, 64);
    // Each level cuts four more columns off the left: only x >= 32 is inside all eight.
    NodePtr parent = scene_;
    for (int level = 1; level <= 8; ++level) {
        auto stencil = LayerColor::create({0, 0, 0, 0}, 64, 64);
        stencil->setPosition(static_cast<float>(4 * level), 0);
        auto clip = ClippingNode::create(stencil);
        parent->addChild(clip);
        parent = clip;
    }
    parent->addChild(LayerColor::create(kRed));
    Image image = draw();
    EXPECT_TRUE(near(pixel(image, 2, 32), kBlack));
    EXPECT_TRUE(near(pixel(image, 29, 32), kBlack));
    EXPECT_TRUE(near(pixel(image, 31, 32), kBlack));
    EXPECT_TRUE(near(pixel(image, 33, 32), kRed));
    EXPECT_TRUE(near(pixel(image, 60, 32), kRed));
}

TEST_F(RenderTest, AlphaThresholdClipsByTheStencilsOpaquePixels) {
    START_OR_SKIP(64, 64, 64, 64);
    // Left half opaque, right half transparent.
    auto stencil = spriteAt(makeTexture(2, 1, {kWhite, {0, 0, 0, 0}}), {32, 32}, 32);
    auto clip = ClippingNode::create(stencil);
    clip->setAlphaThreshold(0.5f);
    clip->addChild(LayerColor::create(kRed));
    scene_->addChild(clip);
    Image image = draw();
    EXPECT_TRUE(near(pixel(image, 20, 32), kRed));
    EXPECT_TRUE(near(pixel(image, 44, 32), kBlack));
}

// --- progress timer ---

TEST_F(RenderTest, BarProgressShowsTheSharedPartOfItsSprite) {
    START_OR_SKIP(64, 64, 64, 64);
    auto timer = ProgressTimer::create(Sprite::createWithTexture(makeTexture(1, 1, {kGreen})));
    timer->setType(ProgressTimer::Type::Bar);
    timer->setMidpoint({0, 0.5f});
    timer->setBarChangeRate({1, 0});
    timer->setPercentage(50);
    timer->setScale(64);
    timer->setPosition(32, 32);
    scene_->addChild(timer);
    Image image = draw();
    EXPECT_TRUE(near(pixel(image, 10, 32), kGreen));
    EXPECT_TRUE(near(pixel(image, 31, 60), kGreen));
    EXPECT_TRUE(near(pixel(image, 33, 32), kBlack));
    EXPECT_TRUE(near(pixel(image, 60, 32), kBlack));
}

// --- labels ---

// Pixels brighter than the black background inside and outside a rectangle (pixels, y up).
struct Coverage {
    int inside = 0;
    int outside = 0;
    int reddish = 0;  // inside, lit by red alone
};
Coverage coverage(const Image& image, const Rect& box) {
    Coverage c;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            Color4B p = pixel(image, x, y);
            if (p.r + p.g + p.b < 60) continue;
            bool in = box.containsPoint({x + 0.5f, y + 0.5f});
            (in ? c.inside : c.outside)++;
            if (in && p.g < 8 && p.b < 8) ++c.reddish;
        }
    return c;
}

TEST_F(RenderTest, LabelsShowTheirTextInsideTheirBoxAndShareOneDrawCall) {
    START_OR_SKIP(128, 64, 128, 64);
    auto top = Label::createWithTTF("Hi", Label::kDefaultSystemFontPath, 24);
    ASSERT_TRUE(top->hasFont());
    top->setPosition(32, 44);
    auto bottom = Label::createWithTTF("Ho", Label::kDefaultSystemFontPath, 24);
    bottom->setPosition(96, 16);
    bottom->setColor({255, 0, 0});
    scene_->addChild(top);
    scene_->addChild(bottom);
    Image image = draw();
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 1u);
    Coverage a = coverage(image, top->getBoundingBox());
    Coverage b = coverage(image, bottom->getBoundingBox());
    EXPECT_GT(a.inside, 20);
    EXPECT_EQ(a.reddish, 0);  // white text stays white
    EXPECT_GT(b.inside, 20);
    EXPECT_EQ(b.reddish, b.inside);  // the tint turns it red
    // Nothing lit outside both boxes.
    EXPECT_EQ(a.outside, b.inside);
}

TEST_F(RenderTest, LabelShowsItsNewTextAfterAChange) {
    START_OR_SKIP(128, 64, 128, 64);
    auto label = Label::createWithTTF("-", Label::kDefaultSystemFontPath, 40);
    label->setPosition(64, 32);
    scene_->addChild(label);
    Image dash = draw();
    label->setString("WWW");
    Image wide = draw();
    Rect box = label->getBoundingBox();
    EXPECT_GT(coverage(wide, box).inside, 2 * coverage(dash, box).inside);
    EXPECT_EQ(coverage(wide, box).outside, 0);
}

// Labels of about 650 x 75 pixels, three to a row: ten rows take more than an atlas page.
std::vector<LabelPtr> wideLabels(Scene& scene, const std::string& prefix, int count) {
    std::vector<LabelPtr> labels;
    for (int i = 0; i < count; ++i) {
        auto label = Label::createWithTTF(prefix + std::to_string(i), Label::kDefaultSystemFontPath, 60);
        EXPECT_TRUE(label->hasFont());
        label->setScale(0.1f);
        label->setPosition(45.f + 80.f * static_cast<float>(i % 3), 12.f + 24.f * static_cast<float>(i / 3));
        scene.addChild(label);
        labels.push_back(label);
    }
    return labels;
}

bool samePixels(const Image& a, const Image& b) {
    return a.width() == b.width() && a.height() == b.height() && a.pixels() == b.pixels();
}

TEST_F(RenderTest, LabelsThatOverflowAnAtlasPageGoOnAFurtherOneInOneDrawCall) {
    START_OR_SKIP(256, 256, 256, 256);
    std::vector<LabelPtr> labels = wideLabels(*scene_, "WWWWWWWWW", 30);
    ASSERT_GT(10 * (labels[0]->getContentSize().height + 2), BitmapAtlas::kPageHeight);
    const Image first = draw();
    Image image;
    for (int frame = 0; frame < 3; ++frame) image = draw();
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 1u);
    for (const auto& label : labels) EXPECT_GT(coverage(image, label->getBoundingBox()).inside, 5);
    // Every later frame samples each label where its first frame put it.
    EXPECT_TRUE(samePixels(image, first));
}

TEST_F(RenderTest, AScreenOfLabelsLargerThanAPageAfterAnotherScreensLabelsDrawsThemAll) {
    START_OR_SKIP(256, 256, 256, 256);
    // The screen before fills most of the first page.
    std::vector<LabelPtr> before = wideLabels(*scene_, "MMMMMMMMM", 15);
    for (int frame = 0; frame < 3; ++frame) draw();
    auto next = Scene::create();
    std::vector<LabelPtr> labels = wideLabels(*next, "WWWWWWWWW", 30);
    scene_ = next;
    before.clear();
    const Image first = draw();
    std::vector<Image> later;
    for (int frame = 0; frame < 3; ++frame) later.push_back(draw());
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 1u);
    for (const auto& label : labels) EXPECT_GT(coverage(first, label->getBoundingBox()).inside, 5);
    for (const Image& image : later) EXPECT_TRUE(samePixels(image, first));
    // Back to the first screen's labels: the atlas starts over and shows them again.
    auto again = Scene::create();
    std::vector<LabelPtr> back = wideLabels(*again, "MMMMMMMMM", 15);
    scene_ = again;
    const Image backFirst = draw();
    for (const auto& label : back) EXPECT_GT(coverage(backFirst, label->getBoundingBox()).inside, 5);
    for (int frame = 0; frame < 2; ++frame) EXPECT_TRUE(samePixels(draw(), backFirst));
}

// --- particles ---

TEST_F(RenderTest, ParticlesDrawAsTexturedSquaresWithTheirBlending) {
    START_OR_SKIP(64, 64, 64, 64);
    struct Case {
        const char* name;
        bool additive;
        Color4B expected;  // one red particle over blue
    } cases[] = {{"normal", false, kRed}, {"additive", true, {255, 0, 255, 255}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene_->removeAllChildren();
        scene_->addChild(LayerColor::create(kBlue));
        auto particles = ParticleSystem::createWithTotalParticles(4);
        particles->setTexture(makeTexture(1, 1, {kWhite}));
        particles->setEmissionRate(100);
        particles->setLife(10);
        particles->setSpeed(0);
        particles->setStartSize(16);
        particles->setEndSize(ParticleSystem::kStartSizeEqualToEndSize);
        particles->setStartColor({1, 0, 0, 1});
        particles->setEndColor({1, 0, 0, 1});
        particles->setBlendAdditive(c.additive);
        particles->setPosition(32, 32);
        scene_->addChild(particles);
        particles->update(0.015f);  // one particle
        ASSERT_EQ(particles->getParticleCount(), 1);
        Image image = draw();
        EXPECT_TRUE(near(pixel(image, 32, 32), c.expected));
        EXPECT_TRUE(near(pixel(image, 25, 25), c.expected));
        EXPECT_TRUE(near(pixel(image, 20, 32), kBlue));
        EXPECT_TRUE(near(pixel(image, 44, 32), kBlue));
    }
}

TEST_F(RenderTest, RadialProgressSweepsClockwiseFromTwelveOClock) {
    START_OR_SKIP(64, 64, 64, 64);
    struct Case {
        float percent;
        bool topRight, bottomRight, bottomLeft, topLeft;
    } cases[] = {{25, true, false, false, false}, {50, true, true, false, false}, {75, true, true, true, false},
                 {100, true, true, true, true}, {0, false, false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        scene_->removeAllChildren();
        auto timer = ProgressTimer::create(Sprite::createWithTexture(makeTexture(1, 1, {kGreen})));
        timer->setType(ProgressTimer::Type::Radial);
        timer->setPercentage(c.percent);
        timer->setScale(64);
        timer->setPosition(32, 32);
        scene_->addChild(timer);
        Image image = draw();
        EXPECT_TRUE(near(pixel(image, 48, 48), c.topRight ? kGreen : kBlack));
        EXPECT_TRUE(near(pixel(image, 48, 16), c.bottomRight ? kGreen : kBlack));
        EXPECT_TRUE(near(pixel(image, 16, 16), c.bottomLeft ? kGreen : kBlack));
        EXPECT_TRUE(near(pixel(image, 16, 48), c.topLeft ? kGreen : kBlack));
    }
}

// --- resolution policies ---

TEST_F(RenderTest, ShowAllLeavesBlackBarsBesideTheDesignFrame) {
    // A square design in a frame twice as wide: 32 pixels of bar on each side.
    START_OR_SKIP(128, 64, 64, 64, ResolutionPolicy::ShowAll);
    scene_->addChild(LayerColor::create(kWhite, 2000, 2000));
    Image image = draw();
    EXPECT_TRUE(near(pixel(image, 0, 32), kBlack));
    EXPECT_TRUE(near(pixel(image, 31, 32), kBlack));
    EXPECT_TRUE(near(pixel(image, 32, 32), kWhite));
    EXPECT_TRUE(near(pixel(image, 95, 63), kWhite));
    EXPECT_TRUE(near(pixel(image, 96, 32), kBlack));
    EXPECT_TRUE(near(pixel(image, 127, 0), kBlack));
}

TEST_F(RenderTest, ShowAllScalesDesignUnitsToTheFrame) {
    // Design 32 x 16 in 128 x 128: scale 4, the frame 128 x 64 centred vertically from y 32.
    START_OR_SKIP(128, 128, 32, 16, ResolutionPolicy::ShowAll);
    auto corner = LayerColor::create(kRed, 4, 4);  // design (0,0)-(4,4) -> pixels (0,32)-(16,48)
    scene_->addChild(corner);
    Image image = draw();
    EXPECT_TRUE(near(pixel(image, 0, 32), kRed));
    EXPECT_TRUE(near(pixel(image, 15, 47), kRed));
    EXPECT_TRUE(near(pixel(image, 16, 40), kBlack));
    EXPECT_TRUE(near(pixel(image, 8, 31), kBlack));
}

TEST_F(RenderTest, FixedHeightFillsTheWholeFrame) {
    START_OR_SKIP(128, 64, 64, 64, ResolutionPolicy::FixedHeight);
    ASSERT_EQ(Director::instance().getWinSize(), Size(128, 64));
    scene_->addChild(LayerColor::create(kWhite));
    Image image = draw();
    EXPECT_TRUE(near(pixel(image, 0, 0), kWhite));
    EXPECT_TRUE(near(pixel(image, 127, 63), kWhite));
}

// --- the director's hook and PNG files ---

TEST_F(RenderTest, InstalledRendererDrawsEachDirectorFrame) {
    START_OR_SKIP(32, 32, 32, 32);
    scene_->addChild(LayerColor::create(kGreen));
    renderer_->install();
    Director::instance().runWithScene(scene_);
    Director::instance().mainLoop(1.0 / 60, true);
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 1u);
    EXPECT_TRUE(near(pixel(renderer_->readPixels(), 16, 16), kGreen));
    renderer_->uninstall();
}

TEST_F(RenderTest, FrameWrittenAsPngReadsBackTheSame) {
    START_OR_SKIP(48, 32, 48, 32);
    auto left = LayerColor::create({10, 200, 30, 255}, 24, 32);
    auto right = LayerColor::create({250, 120, 5, 255}, 24, 16);
    right->setPosition(24, 16);
    scene_->addChild(left);
    scene_->addChild(right);
    Image frame = draw();
    testutil::TempFolder folder;
    const std::string path = folder.path() + "frame.png";
    ASSERT_TRUE(renderer_->saveFrame(path));
    Image decoded = testutil::readPng(path);
    ASSERT_EQ(decoded.width(), 48);
    ASSERT_EQ(decoded.height(), 32);
    EXPECT_EQ(decoded.pixels(), frame.pixels());
    // Rows start at the top in the file: the right layer fills the upper right quarter.
    EXPECT_TRUE(near(pixel(decoded, 30, 24), {250, 120, 5, 255}));
    EXPECT_TRUE(near(pixel(decoded, 30, 8), kBlack));
    EXPECT_TRUE(near(pixel(decoded, 10, 8), {10, 200, 30, 255}));
}

}  // namespace
}  // namespace engine
