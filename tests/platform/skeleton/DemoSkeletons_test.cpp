// The generated demo skeletons in the asset pack: every animation, skin, slot and attachment the app
// names is there and resolves against the atlas.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "SkeletonFixture.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/SkeletonNode.h"

namespace skeletontest {
namespace {

using skeleton::SkeletonData;

// The macro has to expand to a string literal, since the slash is joined to it at compile time.
const std::string kRoot = AH_ASSET_ROOT "/";

class DemoSkeletons : public SkeletonFixture {};

TEST_F(DemoSkeletons, VundHasEveryNamedAnimationSkinSlotAndAttachment) {
    LogCapture log;
    auto data = SkeletonData::createFromFiles(kRoot + "spine/Vund.json", kRoot + "spine/Vund.atlas");
    ASSERT_TRUE(data);
    // The streamed `front()` runs only when the check fails, which is when there is a line to
    // show.
    EXPECT_TRUE(log.taggedLines().empty()) << log.taggedLines().front();

    for (const char* name : {"Idle", "Auto", "Klik", "Senang1", "Senang2"}) {
        const skeleton::Animation* a = data->findAnimation(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_GT(a->duration(), 0.f) << name;
    }
    // Accepts roughly 0.9 to 1.5 seconds, so small timing changes in the generated data pass.
    EXPECT_NEAR(data->findAnimation("Idle")->duration(), 1.2f, 0.3f);
    for (const char* name : {"Skin0", "Skin1", "Skin2"}) EXPECT_NE(data->findSkin(name), nullptr) << name;
    // Lookup gives an index, and 0 is a valid one, hence the comparison with 0 rather than a truth
    // test.
    for (const char* bone : {"root", "body", "head"}) EXPECT_GE(data->findBone(bone), 0) << bone;

    // Slot name and attachment prefix, which can differ: slot `LenganKanan` must hold
    // `LenganKanan1Koko0`, `LenganKanan1Koko1` and `LenganKanan1Koko2`. With three numbers per
    // prefix, the nine rows ask for 27 attachments.
    const std::vector<std::pair<std::string, std::string>> slots = {
        {"Peci", "Peci"},
        {"Koko", "Koko"},
        {"LenganKanan", "LenganKanan1Koko"},
        {"LenganKiri", "LenganKiriKoko"},
        {"Sarung", "Sarung"},
        {"SandalKananAtas", "SandalKananAtas"},
        {"SandalKananBawah", "SandalKananBawah"},
        {"SandalKiriAtas", "SandalKiriAtas"},
        {"SandalKiriBawah", "SandalKiriBawah"},
    };
    for (const auto& [slot, prefix] : slots) {
        int index = data->findSlot(slot);
        ASSERT_GE(index, 0) << slot;
        for (int i = 0; i < 3; ++i) {
            std::string name = prefix + std::to_string(i);
            // The search goes to the default skin directly, so an attachment present just in a
            // named skin does not count. The region check then proves that the atlas has a picture
            // for it.
            const skeleton::RegionAttachment* a = data->defaultSkin().find(index, name);
            ASSERT_NE(a, nullptr) << slot << " " << name;
            EXPECT_NE(a->region, nullptr) << name;
        }
    }
}

TEST_F(DemoSkeletons, VundSkinsChangeTheBodyColour) {
    auto node = skeleton::SkeletonNode::createWithFile(kRoot + "spine/Vund.json", kRoot + "spine/Vund.atlas");
    ASSERT_TRUE(node);
    std::vector<const skeleton::AtlasRegion*> heads;
    for (const char* skin : {"Skin0", "Skin1", "Skin2"}) {
        ASSERT_TRUE(node->setSkin(skin));
        // No frame runs between `setSkin` and this lookup, so the slot has to show the new skin's
        // attachment at once.
        const skeleton::Slot* head = node->findSlot("Kepala");
        ASSERT_TRUE(head && head->attachment && head->attachment->region) << skin;
        heads.push_back(head->attachment->region);
    }
    // Reads the pixel in the middle of the region, in page coordinates, so the page texture must
    // be loaded. Different region pointers alone would not prove that the colours differ.
    auto centre = [](const skeleton::AtlasRegion* r) {
        return r->page->texture->pixelAt(r->x + r->width / 2, r->y + r->height / 2);
    };
    // Being unequal does not carry over: the first two checks could pass with the first and third
    // heads alike, so that pair is checked too.
    EXPECT_NE(centre(heads[0]), centre(heads[1]));
    EXPECT_NE(centre(heads[1]), centre(heads[2]));
    EXPECT_NE(centre(heads[0]), centre(heads[2]));
}

TEST_F(DemoSkeletons, VundAnimationsLookDifferent) {
    auto node = skeleton::SkeletonNode::createWithFile(kRoot + "spine/Vund.json", kRoot + "spine/Vund.atlas");
    ASSERT_TRUE(node);
    // The node joins the running scene so that `frames` moves its animation on.
    scene_->addChild(node);
    // Each animation's pose 0.25 s in, as the bounding box and the arm's turn show it.
    std::vector<std::pair<engine::Rect, float>> poses;
    for (const char* name : {"Idle", "Auto", "Klik", "Senang1", "Senang2"}) {
        node->setAnimation(0, name, true);
        frames(0.25, 5);
        poses.emplace_back(node->getBoundingBox(), node->findBone("armRight")->worldRotation);
    }
    // Compares the ten distinct pairs. A pair fails only if both the box and the arm's turn match,
    // so two animations may share one of them.
    for (size_t i = 0; i < poses.size(); ++i)
        for (size_t j = i + 1; j < poses.size(); ++j)
            EXPECT_FALSE(poses[i].first == poses[j].first && poses[i].second == poses[j].second) << i << " vs " << j;
}

TEST_F(DemoSkeletons, ByeWaves) {
    auto node = skeleton::SkeletonNode::createWithFile(kRoot + "spine/bye.json", kRoot + "spine/bye.atlas");
    ASSERT_TRUE(node);
    scene_->addChild(node);
    ASSERT_TRUE(node->setAnimation(0, "Bye", true));
    // Taken after the animation is set but before a frame runs, so the change measured below comes
    // from playback.
    float start = node->findBone("armWave")->worldRotation;
    frames(0.25, 5);
    EXPECT_NE(node->findBone("armWave")->worldRotation, start);
}

TEST_F(DemoSkeletons, TheGeneratorWritesTheSameBytesEveryRun) {
    namespace fs = std::filesystem;
    fs::path a = fs::path(folder_) / "run-a", b = fs::path(folder_) / "run-b";
    for (const fs::path& out : {a, b}) {
        // A shell runs this line and the paths are not quoted, so neither may contain spaces. The
        // generator's normal output is dropped; its error output still shows.
        std::string command = std::string(AH_SKELETON_GENERATOR) + " --out " + out.string() + " > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    for (const char* name : {"Vund.json", "Vund.atlas", "Vund.png", "bye.json", "bye.atlas", "bye.png"}) {
        std::string first = testutil::readFileRaw((a / "spine" / name).string());
        // Without this, files that both came back empty would count as equal.
        EXPECT_FALSE(first.empty()) << name;
        EXPECT_EQ(first, testutil::readFileRaw((b / "spine" / name).string())) << name;
        // Also ties the pack to the generator: changing the generator without regenerating the
        // pack's files fails here, even if both runs agree.
        EXPECT_EQ(first, testutil::readFileRaw((fs::path(kRoot) / "spine" / name).string())) << name << " differs from the pack's";
    }
}

}  // namespace
}  // namespace skeletontest
