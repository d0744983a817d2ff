// The visual helpers of CustomVar: dressing the mascot skeleton, the shared foreground decoration and
// the characters' frame animation. No host VM: frames are registered by hand, skeletons read from text.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture2D.h"
#include "skeleton/SkeletonNode.h"
#include "support/AppReset.h"
#include "support/Frames.h"
#include "toolkit/CustomVar.h"
#include "toolkit/GlobalVar.h"

namespace {

// --- the wardrobe ---

const std::vector<std::string> kWardrobeSlots = {
    "Peci",           "Koko",            "LenganKanan",    "LenganKiri",      "Sarung",
    "SandalKananAtas", "SandalKananBawah", "SandalKiriAtas", "SandalKiriBawah",
};

// Setup pose shows variant 0 everywhere; the default skin also has variant 2 of every attachment, and
// the skins "Skin0" and "Skin2" exist.
std::string mascotJson() {
    // Gives a slot's two attachment names, variant 0 first. Mostly the base is the slot name, so
    // "Peci" yields "Peci0" and "Peci2". The sleeves differ, and not symmetrically: "LenganKanan"
    // yields "LenganKanan1Koko0", with a 1 in the middle, while "LenganKiri" yields
    // "LenganKiriKoko0".
    auto attachmentsOf = [](const std::string& slot) {
        std::string base = slot;
        if (slot == "LenganKanan") base = "LenganKanan1Koko";
        if (slot == "LenganKiri") base = "LenganKiriKoko";
        return std::vector<std::string>{base + "0", base + "2"};
    };
    // Both JSON fragments grow in the same loop, so a slot's setup attachment is sure to exist in
    // the default skin. A comma goes before an entry unless the fragment is still empty, since
    // JSON allows no trailing comma.
    std::string slots, skin;
    for (const auto& slot : kWardrobeSlots) {
        const auto names = attachmentsOf(slot);
        if (!slots.empty()) slots += ",";
        slots += "{\"name\":\"" + slot + "\",\"bone\":\"root\",\"attachment\":\"" + names[0] + "\"}";
        if (!skin.empty()) skin += ",";
        skin += "\"" + slot + "\":{";
        for (size_t i = 0; i < names.size(); ++i)
            skin += (i ? "," : "") + std::string("\"") + names[i] + "\":{\"width\":10,\"height\":10}";
        skin += "}";
    }
    // The two numbered skins are empty: choosing one changes the node's skin name but brings no
    // attachments of its own.
    return "{\"bones\":[{\"name\":\"root\"}],\"slots\":[" + slots + "],\"skins\":{\"default\":{" + skin +
           "},\"Skin0\":{},\"Skin2\":{}}}";
}

// Takes a snapshot with one key per wardrobe slot. Comparing whole maps therefore also catches a
// change in a slot that should have been left alone. A missing slot and a slot showing nothing
// both read as "".
std::map<std::string, std::string> shownAttachments(const skeleton::SkeletonNode& node) {
    std::map<std::string, std::string> shown;
    for (const auto& slot : kWardrobeSlots) {
        const skeleton::Slot* s = node.findSlot(slot);
        shown[slot] = s && s->attachment ? s->attachment->name : "";
    }
    return shown;
}

class WardrobeTest : public testutil::AppTest {
protected:
    // The base SetUp runs first. If the JSON fails to parse into data, the fatal assertion keeps
    // googletest from running the test body, so the tests can use data without checking it again.
    void SetUp() override {
        AppTest::SetUp();
        data = skeleton::SkeletonData::createFromJson(mascotJson(), nullptr);
        ASSERT_NE(data, nullptr);
    }
    skeleton::SkeletonDataPtr data;
};

struct OutfitCase {
    // A plain int, so the table can also hold values such as -1 that name no part.
    int part;
    // Slots whose attachment changes to variant 2, with the attachment they then show.
    std::map<std::string, std::string> changed;
};

TEST_F(WardrobeTest, EachPartWithVariant2SetsExactlyItsSlots) {
    // Slots not listed in a row must keep variant 0. OUTFIT_KOKO lists three, so the other six
    // stay put. OUTFIT_SKIN lists none because "Skin2" is empty, and the numbers -1 and 5 must
    // have no effect at all.
    const std::vector<OutfitCase> cases = {
        {CustomVar::OUTFIT_PECI, {{"Peci", "Peci2"}}},
        {CustomVar::OUTFIT_KOKO,
         {{"Koko", "Koko2"}, {"LenganKanan", "LenganKanan1Koko2"}, {"LenganKiri", "LenganKiriKoko2"}}},
        {CustomVar::OUTFIT_SARUNG, {{"Sarung", "Sarung2"}}},
        {CustomVar::OUTFIT_SANDAL,
         {{"SandalKananAtas", "SandalKananAtas2"},
          {"SandalKananBawah", "SandalKananBawah2"},
          {"SandalKiriAtas", "SandalKiriAtas2"},
          {"SandalKiriBawah", "SandalKiriBawah2"}}},
        {CustomVar::OUTFIT_SKIN, {}},
        {-1, {}},
        {5, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("part " + std::to_string(c.part));
        // Each case dresses a new node built from the shared data; with a reused node, the variant
        // set by one case would show up in the next one's starting snapshot.
        auto node = skeleton::SkeletonNode::createWithData(data);
        ASSERT_NE(node, nullptr);
        std::map<std::string, std::string> expected = shownAttachments(*node);
        for (const auto& [slot, attachment] : c.changed) expected[slot] = attachment;

        CustomVar::setSpOutfit(node.get(), c.part, 2);

        EXPECT_EQ(shownAttachments(*node), expected);
        // Dressing a single part must not select a skin as a side effect; the skin part is exempt
        // because that is exactly its job.
        if (c.part != CustomVar::OUTFIT_SKIN) {
            EXPECT_EQ(node->getSkeleton().skin(), nullptr);
        }
    }
}

// Going from 2 back to 0 shows that a later choice replaces the earlier one, and that 0 is a real
// skin number and not a way to clear the skin.
TEST_F(WardrobeTest, TheSkinPartPicksTheNumberedSkin) {
    auto node = skeleton::SkeletonNode::createWithData(data);
    CustomVar::setSpOutfit(node.get(), CustomVar::OUTFIT_SKIN, 2);
    ASSERT_NE(node->getSkeleton().skin(), nullptr);
    EXPECT_EQ(node->getSkeleton().skin()->name(), "Skin2");
    CustomVar::setSpOutfit(node.get(), CustomVar::OUTFIT_SKIN, 0);
    EXPECT_EQ(node->getSkeleton().skin()->name(), "Skin0");
}

// The fixture has only "Peci0" and "Peci2", so variant 7 finds nothing. The slot must go on
// showing "Peci0" and not turn empty. The null call has no result to compare; it passes by
// returning.
TEST_F(WardrobeTest, AVariantTheSkeletonLacksLeavesTheSlotAsItWas) {
    auto node = skeleton::SkeletonNode::createWithData(data);
    const auto before = shownAttachments(*node);
    CustomVar::setSpOutfit(node.get(), CustomVar::OUTFIT_PECI, 7);
    EXPECT_EQ(shownAttachments(*node), before);
    CustomVar::setSpOutfit(nullptr, CustomVar::OUTFIT_PECI, 2);  // no mascot: nothing to dress
}

// --- decoration and animation: frames registered by hand, a scene on the virtual clock ---

const std::vector<std::string> kFrames = {
    "Forground.png",           "OrnamenPohon.png",        "OrnamenSemak.png",         "SpriteKarakterCowok1.png",
    "SpriteKarakterCowok2.png", "SpriteKarakterCewek1.png", "SpriteKarakterCewek2.png",
};

// Prepares a running scene with one empty layer for the helpers to fill. The frames and
// relativeSize are set before any helper runs, because the expected positions depend on that
// width.
class SceneHelperTest : public testutil::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        auto& director = engine::Director::instance();
        director.setMainThread(std::this_thread::get_id());
        for (const auto& name : kFrames) {
            // The pixel buffer must match the size: 4 x 2 pixels at 4 bytes each is 32 bytes, all
            // 255, which is opaque white. Texture and frame share a name, and the tests later read
            // that name back from the sprites.
            auto texture = engine::Texture2D::createWithRGBA(4, 2, std::vector<uint8_t>(4 * 2 * 4, 255), name);
            engine::SpriteFrameCache::instance().addSpriteFrame(engine::SpriteFrame::create(texture, name), name);
        }
        GlobalVar::relativeSize = engine::Size(171, 0);
        scene = engine::Scene::create();
        layer = engine::Layer::create();
        scene->addChild(layer);
        director.runWithScene(scene);
        step(0);
    }
    // Makes a zero-length frame before moving the clock, so step(0) still runs a frame while no
    // time passes.
    static void step(double seconds) {
        testutil::frame(0);
        testutil::advance(seconds);
    }
    engine::ScenePtr scene;
    engine::LayerPtr layer;
};

struct PieceCase {
    std::string frame;
    bool mirrored;
    engine::Vec2 anchor;
    engine::Vec2 rest;
    // Lies 200 units from rest, off the side the piece enters from: the ground from below (0 to
    // -200), mirrored pieces from the right (1383 to 1583), the others from the left (29 to -171).
    engine::Vec2 start;  // where the animated piece begins
};

// rx = 171 (a 1366-wide window).
const std::vector<PieceCase> kPieces = {
    {"Forground.png", false, {0.5f, 0}, {683, 0}, {683, -200}},
    {"OrnamenPohon.png", true, {0.5f, 0.5f}, {1383, 500}, {1583, 500}},
    {"OrnamenPohon.png", false, {0.5f, 0.5f}, {29, 500}, {-171, 500}},
    {"OrnamenSemak.png", true, {0.5f, 0.5f}, {1405, 100}, {1605, 100}},
    {"OrnamenSemak.png", false, {0.5f, 0.5f}, {-39, 100}, {-239, 100}},
};

// Matches children to kPieces by index, so the order in which the pieces are added is part of the
// check. The count is asserted first to keep the indexing in range. A fatal failure here leaves
// only this helper, and the calling test carries on.
void expectPieces(const engine::Layer& layer, int z, bool atStart) {
    const auto& children = layer.getChildren();
    ASSERT_EQ(children.size(), kPieces.size());
    for (size_t i = 0; i < kPieces.size(); ++i) {
        const auto& c = kPieces[i];
        SCOPED_TRACE("piece " + std::to_string(i) + " " + c.frame);
        auto* sprite = dynamic_cast<engine::Sprite*>(children[i].get());
        // The cast gives null for a child that is not a sprite, and the lines below dereference
        // it.
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getSpriteFrameName(), c.frame);
        EXPECT_EQ(sprite->isFlippedX(), c.mirrored);
        EXPECT_EQ(sprite->getAnchorPoint(), c.anchor);
        EXPECT_EQ(sprite->getLocalZOrder(), z);
        const engine::Vec2 at = atStart ? c.start : c.rest;
        EXPECT_NEAR(sprite->getPosition().x, at.x, 1e-3);
        EXPECT_NEAR(sprite->getPosition().y, at.y, 1e-3);
    }
}

// No step comes between the call and the check, so the pieces must be at rest without waiting for
// a frame. The order 3 shows that the argument reaches the sprites.
TEST_F(SceneHelperTest, StillDecorationIsInPlaceAtOnce) {
    CustomVar::addFGBase(layer.get(), 3, false);
    expectPieces(*layer, 3, false);
}

TEST_F(SceneHelperTest, AnimatedDecorationSlidesInFrom200UnitsAndRestsAfterHalfASecond) {
    CustomVar::addFGBase(layer.get(), 0, true);
    expectPieces(*layer, 0, true);
    step(0.25);
    // Sine-out: past half way at half time, not yet there.
    const auto* ground = layer->getChildren()[0].get();
    // The ground climbs from -200 to 0. Sine-out at half time has covered sin(45°), about 0.707 of
    // the way, which puts it near -58.6. A linear move would be at about -100 and fail the lower
    // bound.
    EXPECT_GT(ground->getPosition().y, -100);
    EXPECT_LT(ground->getPosition().y, 0);
    step(0.25);
    expectPieces(*layer, 0, false);
    // One more second shows that the pieces stay at rest and do not drift on or start again.
    step(1.0);
    expectPieces(*layer, 0, false);
}

TEST_F(SceneHelperTest, TheCharacterAnimationsShowTheirFramesInTurn) {
    struct Case {
        bool boy;
        std::vector<std::string> frames;
    };
    const std::string boy1 = "SpriteKarakterCowok1.png", boy2 = "SpriteKarakterCowok2.png";
    const std::string girl1 = "SpriteKarakterCewek1.png", girl2 = "SpriteKarakterCewek2.png";
    // Eight entries at 0.2 seconds each make up the 1.6 second duration checked below. The second
    // picture appears once per run: last for the boy, fourth for the girl.
    const std::vector<Case> cases = {
        {true, {boy1, boy1, boy1, boy1, boy1, boy1, boy1, boy2}},
        {false, {girl1, girl1, girl1, girl2, girl1, girl1, girl1, girl1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.boy ? "boy" : "girl");
        auto animate = CustomVar::getAnimation(c.boy);
        ASSERT_NE(animate, nullptr);
        EXPECT_FLOAT_EQ(animate->getDuration(), 1.6f);
        EXPECT_EQ(animate->getAnimation()->getLoops(), 1u);

        auto sprite = engine::Sprite::create();
        layer->addChild(sprite);
        sprite->runAction(animate);
        // Starting 0.1 in and stepping by 0.2 samples at 0.1, 0.3 and so on up to 1.5, the middle
        // of each frame. Sampling on the boundaries would leave the result to rounding.
        step(0.1);  // the middle of the first frame
        std::vector<std::string> shown;
        for (int i = 0; i < 8; ++i) {
            shown.push_back(sprite->getSpriteFrameName());
            step(0.2);
        }
        EXPECT_EQ(shown, c.frames);
        // Played once: the last frame stays.
        step(1.0);
        // By now about 2.7 seconds have passed. If the boy's animation had looped, it would be 1.1
        // seconds into a second run and show the first picture instead of the second.
        EXPECT_EQ(sprite->getSpriteFrameName(), c.frames.back());
    }
}

}  // namespace
