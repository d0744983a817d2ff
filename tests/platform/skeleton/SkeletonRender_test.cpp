// The mascot drawn headless: in its setup pose each attachment's picture shows where the skeleton file
// places it, and a later frame of "Idle" differs. Expected places come from the file's own numbers
// (bone offsets plus the attachment's centre; the setup pose has no rotation), expected colours from
// the page picture at the region's centre. Read on another thread it draws the same pixels. Skips where
// no EGL context can be made.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <stb/stb_image.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "SkeletonFixture.h"
#include "engine/director/GLView.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Renderer.h"
#include "engine/scene/TextureCache.h"
#include "skeleton/SkeletonNode.h"
#include "support/Pictures.h"

namespace skeletontest {
namespace {

const std::string kRoot = AH_ASSET_ROOT "/spine/";
constexpr int kSize = 400;
const engine::Vec2 kOrigin{200, 40};

using testutil::readFileRaw;

// The page's colours are opaque and the frame's pixels too: within 3 of each channel.
::testing::AssertionResult near(engine::Color4B actual, engine::Color4B expected) {
    return testutil::near(actual, expected, 3);
}

// What the files say about one attachment, read without the runtime.
struct Expected {
    engine::Vec2 centre;  // skeleton space
    engine::Color4B colour;
};

class MascotFrame : public SkeletonFixture {
protected:
    void SetUp() override {
        SkeletonFixture::SetUp();
        context_ = engine::HeadlessContext::create(kSize, kSize);
        if (!context_) return;
        auto view = engine::GLView::create("skeleton test", {float(kSize), float(kSize)});
        view->setDesignResolutionSize(kSize, kSize, engine::ResolutionPolicy::ShowAll);
        director().setOpenGLView(view);
        renderer_ = std::make_unique<engine::Renderer>();
        if (!renderer_->valid()) return;
        renderer_->setTarget(context_->framebuffer(), kSize, kSize);
        json_.Parse(readFileRaw(kRoot + "Vund.json").c_str());
        atlas_ = readFileRaw(kRoot + "Vund.atlas");
        int channels = 0;
        page_ = stbi_load((kRoot + "Vund.png").c_str(), &pageWidth_, &pageHeight_, &channels, 4);
        ready_ = !json_.HasParseError() && page_;
    }
    void TearDown() override {
        if (page_) stbi_image_free(page_);
        renderer_.reset();
        context_.reset();
        SkeletonFixture::TearDown();
    }

    engine::Image draw() {
        renderer_->renderFrame(*scene_);
        return renderer_->readPixels();
    }

    // Sum of the bone chain's offsets plus the attachment's centre; the region's centre colour.
    Expected expected(const std::string& skin, const std::string& slot, const std::string& attachment) {
        const rapidjson::Value* slotValue = nullptr;
        for (const auto& s : json_["slots"].GetArray())
            if (slot == s["name"].GetString()) slotValue = &s;
        EXPECT_NE(slotValue, nullptr) << slot;
        if (!slotValue) return {};
        std::string bone = (*slotValue)["bone"].GetString();
        engine::Vec2 centre;
        while (!bone.empty()) {
            std::string parent;
            for (const auto& b : json_["bones"].GetArray()) {
                if (bone != b["name"].GetString()) continue;
                EXPECT_EQ(b["rotation"].GetFloat(), 0.f) << bone;
                centre += {b["x"].GetFloat(), b["y"].GetFloat()};
                parent = b.HasMember("parent") ? b["parent"].GetString() : "";
            }
            bone = parent;
        }
        const rapidjson::Value& a = json_["skins"][skin.c_str()][slot.c_str()][attachment.c_str()];
        centre += {a["x"].GetFloat(), a["y"].GetFloat()};
        std::string region = a["region"].GetString();
        // "region: NAME", then "  xy: X, Y" and "  size: W, H".
        size_t at = atlas_.find("region: " + region + "\n");
        EXPECT_NE(at, std::string::npos) << region;
        int x = 0, y = 0, w = 0, h = 0;
        size_t xy = atlas_.find("xy:", at), size = atlas_.find("size:", at);
        std::sscanf(atlas_.c_str() + xy, "xy: %d, %d", &x, &y);
        std::sscanf(atlas_.c_str() + size, "size: %d, %d", &w, &h);
        const unsigned char* p = page_ + (size_t(y + h / 2) * size_t(pageWidth_) + size_t(x + w / 2)) * 4;
        return {centre, {p[0], p[1], p[2], p[3]}};
    }

    engine::Color4B shownAt(const engine::Image& image, engine::Vec2 centre) {
        return testutil::pixel(image, int(kOrigin.x + centre.x), int(kOrigin.y + centre.y));
    }

    skeleton::SkeletonNodePtr addMascot() {
        auto node = skeleton::SkeletonNode::createWithFile(kRoot + "Vund.json", kRoot + "Vund.atlas");
        if (!node) return nullptr;
        node->setPosition(kOrigin);
        scene_->addChild(node);
        return node;
    }

    std::unique_ptr<engine::HeadlessContext> context_;
    std::unique_ptr<engine::Renderer> renderer_;
    rapidjson::Document json_;
    std::string atlas_;
    unsigned char* page_ = nullptr;
    int pageWidth_ = 0, pageHeight_ = 0;
    bool ready_ = false;
};

#define READY_OR_SKIP()                                                              \
    if (!context_ || !renderer_ || !renderer_->valid()) GTEST_SKIP() << "no headless EGL / GL ES 2 context here"; \
    ASSERT_TRUE(ready_)

TEST_F(MascotFrame, SetupPoseShowsEachAttachmentWhereTheFilePlacesIt) {
    READY_OR_SKIP();
    auto node = addMascot();
    ASSERT_TRUE(node);
    engine::Image image = draw();
    const std::vector<std::pair<const char*, const char*>> shown = {
        {"Koko", "Koko0"},         {"Sarung", "Sarung0"},           {"Kepala", "Kepala"},
        {"Peci", "Peci0"},         {"LenganKanan", "LenganKanan1Koko0"}, {"TanganKanan", "TanganKanan"},
        {"SandalKananBawah", "SandalKananBawah0"},
    };
    for (const auto& [slot, attachment] : shown) {
        Expected e = expected("default", slot, attachment);
        EXPECT_TRUE(near(shownAt(image, e.centre), e.colour)) << slot;
    }
    // Outside the figure: the black clear.
    EXPECT_TRUE(near(testutil::pixel(image, 10, 390), {0, 0, 0, 255}));
}

TEST_F(MascotFrame, ChosenSkinAndClothesShowTheirColours) {
    READY_OR_SKIP();
    auto node = addMascot();
    ASSERT_TRUE(node->setSkin("Skin2"));
    ASSERT_TRUE(node->setAttachment("Koko", "Koko1"));
    engine::Image image = draw();
    Expected head = expected("Skin2", "Kepala", "Kepala");
    Expected shirt = expected("default", "Koko", "Koko1");
    EXPECT_TRUE(near(shownAt(image, head.centre), head.colour));
    EXPECT_TRUE(near(shownAt(image, shirt.centre), shirt.colour));
}

TEST_F(MascotFrame, ALaterFrameOfIdleDiffers) {
    READY_OR_SKIP();
    auto node = addMascot();
    ASSERT_TRUE(node->setAnimation(0, "Idle", true));
    frame(0);
    engine::Image first = draw();
    frames(0.5, 10);
    engine::Image later = draw();
    ASSERT_EQ(first.pixels().size(), later.pixels().size());
    size_t differing = 0;
    for (size_t i = 0; i < first.pixels().size(); i += 4)
        if (first.pixels()[i] != later.pixels()[i] || first.pixels()[i + 1] != later.pixels()[i + 1] ||
            first.pixels()[i + 2] != later.pixels()[i + 2])
            ++differing;
    EXPECT_GT(differing, 100u);
}

TEST_F(MascotFrame, ReadOnAnotherThreadItDrawsTheSamePixels) {
    READY_OR_SKIP();
    std::shared_ptr<skeleton::Atlas> atlas;
    skeleton::SkeletonDataPtr data;
    std::thread reader([&] {
        atlas = skeleton::Atlas::readFile(kRoot + "Vund.atlas", engine::TextureCache::readImage);
        if (!atlas) return;
        skeleton::AttachmentLoader loader(atlas);
        data = skeleton::SkeletonData::createFromFile(kRoot + "Vund.json", &loader);
    });
    reader.join();
    ASSERT_TRUE(data);
    atlas->adoptPageTextures();
    // The same pose for both: Senang1 a little way in, in the second skin.
    auto pose = [this](const skeleton::SkeletonNodePtr& node) {
        node->setPosition(kOrigin);
        ASSERT_TRUE(node->setSkin("Skin1"));
        ASSERT_TRUE(node->setAnimation(0, "Senang1", true));
        scene_->addChild(node);
        frames(0.3, 6);
    };
    auto elsewhere = skeleton::SkeletonNode::createWithData(data);
    pose(elsewhere);
    engine::Image fromThread = draw();
    elsewhere->removeFromParent();

    // The main thread's own read, its page decoded afresh.
    engine::TextureCache::instance().removeAll();
    auto here = skeleton::SkeletonNode::createWithFile(kRoot + "Vund.json", kRoot + "Vund.atlas");
    ASSERT_TRUE(here);
    pose(here);
    engine::Image fromMain = draw();
    EXPECT_TRUE(fromThread.pixels() == fromMain.pixels());
    // And the mascot is in them: many pixels off the black clear.
    size_t shown = 0;
    for (size_t i = 0; i < fromMain.pixels().size(); i += 4)
        shown += fromMain.pixels()[i] || fromMain.pixels()[i + 1] || fromMain.pixels()[i + 2];
    EXPECT_GT(shown, 1000u);
}

}  // namespace
}  // namespace skeletontest
