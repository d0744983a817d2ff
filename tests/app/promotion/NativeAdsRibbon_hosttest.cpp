// The native-ad ribbon on a small fixture layer, with the client online from a local ad server: its
// sides and slides, one ribbon per layer, none while offline, the pressed colours, the icon's end
// scale, and no pointer left into a layer that has gone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "NativeAdServer.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "activities/QuizFramework.h"
#include "activities/SceneResult.h"
#include "promotion/NativeAds.h"
#include "toolkit/GlobalVar.h"

namespace {

using nativeadtest::NativeAdTest;
using ::testing::Contains;
using ::testing::Not;

const std::string kHideBanner = "AdMobBannerWrapper.hideBanner()V";
// The screens' arguments: x is the play area's relativeX (171 in a 1366 window) + 512.
constexpr float kX = 171 + 512;

class NativeAdRibbon : public NativeAdTest {
protected:
    // A scene holding one plain layer as its screen, run in place of what runs now.
    std::shared_ptr<engine::Layer> showFixtureLayer() {
        auto scene = engine::Scene::create();
        auto layer = engine::Layer::create();
        scene->addChild(layer, 0, 1);
        engine::Director::instance().replaceScene(scene);
        frame();
        return layer;
    }
    static void ribbonOn(engine::Layer* layer, float y = 50) {
        NativeAds::createTextAds(layer, {kX, y}, "fonts/Dimbo.ttf", 35, {0, 0, 0}, {255, 255, 255}, 10);
    }
    static engine::Node* ribbonIn(const engine::Node* layer) { return findByName(layer, "ribbon"); }
    // The ribbon's icon: its one child that is neither a label nor one of its own images.
    static engine::Node* iconOf(const engine::Node* ribbon) {
        const auto* button = dynamic_cast<const engine::MenuItemSprite*>(ribbon);
        if (!button) return nullptr;
        for (const auto& child : ribbon->getChildren()) {
            engine::Node* c = child.get();
            if (!dynamic_cast<engine::Label*>(c) && c != button->getNormalImage() && c != button->getSelectedImage() &&
                c != button->getDisabledImage())
                return c;
        }
        return nullptr;
    }
};

struct SideCase {
    float y;
    int tag;
    float startY;
    float removedY;
};

TEST_F(NativeAdRibbon, SlidesInFromItsSideAndOutAgain) {
    untilFirstCycleEnds();
    for (const SideCase& c : {SideCase{50, 2, -70, -1070}, SideCase{100, 1, 220, 220}}) {
        SCOPED_TRACE(c.y);
        auto layer = showFixtureLayer();
        ribbonOn(layer.get(), c.y);
        engine::Node* menu = findByName(layer.get(), "nativeadsribbon");
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->getParent(), layer.get());
        EXPECT_EQ(menu->getLocalZOrder(), 10);
        engine::Node* ribbon = ribbonIn(layer.get());
        ASSERT_NE(ribbon, nullptr);
        EXPECT_EQ(ribbon->getTag(), c.tag);
        EXPECT_EQ(ribbon->getPosition(), engine::Vec2(kX, c.startY));
        EXPECT_FLOAT_EQ(ribbon->getScale(), 0.85f);
        advance(0.75);
        EXPECT_NEAR(ribbon->getPositionY(), c.y, 1e-3);
        NativeAds::removeAds();
        advance(0.25);
        EXPECT_NEAR(ribbon->getPositionY(), c.removedY, 1e-3);
        // It stays in its layer, off screen.
        EXPECT_EQ(ribbonIn(layer.get()), ribbon);
    }
}

TEST_F(NativeAdRibbon, CarriesTheAdvertiserTheIconAndTheTitle) {
    untilFirstCycleEnds();
    auto layer = showFixtureLayer();
    ribbonOn(layer.get());
    engine::Node* ribbon = ribbonIn(layer.get());
    ASSERT_NE(ribbon, nullptr);
    auto* advertiser = dynamic_cast<engine::Label*>(findByText(ribbon, "Advertiser a"));
    auto* title = dynamic_cast<engine::Label*>(findByText(ribbon, "Title a"));
    ASSERT_NE(advertiser, nullptr);
    ASSERT_NE(title, nullptr);
    EXPECT_FLOAT_EQ(advertiser->getTTFConfig().fontSize, 40);
    EXPECT_FLOAT_EQ(title->getTTFConfig().fontSize, 35);
    const engine::Size size = ribbon->getContentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    EXPECT_EQ(advertiser->getPosition(), centre + engine::Vec2(55, 22));
    EXPECT_EQ(title->getPosition(), centre + engine::Vec2(55, -16));
    engine::Node* icon = iconOf(ribbon);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(harness::imageNameOf(*icon), writablePath() + "adicon3.png");
    EXPECT_EQ(icon->getPosition(), centre + engine::Vec2(-413, 0));
    waitForNetwork();
    EXPECT_THAT(requests("/imp"), ::testing::ElementsAre("/imp/a"));
}

TEST_F(NativeAdRibbon, OneRibbonPerLayerAndTheBannerHiddenOnce) {
    untilFirstCycleEnds();
    auto layer = showFixtureLayer();
    (void)takeHostCalls();
    ribbonOn(layer.get());
    EXPECT_THAT(describe(takeHostCalls()), Contains(kHideBanner));
    engine::Node* first = ribbonIn(layer.get());
    ribbonOn(layer.get());
    NativeAds::removeAds();
    ribbonOn(layer.get());
    EXPECT_THAT(describe(takeHostCalls()), Not(Contains(kHideBanner)));
    EXPECT_EQ(findAll(layer.get(), [](const engine::Node& n) { return n.getName() == "ribbon"; }).size(), 1u);
    EXPECT_EQ(ribbonIn(layer.get()), first);
}

TEST_F(NativeAdRibbon, NothingWhileOffline) {
    auto layer = showFixtureLayer();
    (void)takeHostCalls();
    ribbonOn(layer.get());
    EXPECT_EQ(findByName(layer.get(), "nativeadsribbon"), nullptr);
    EXPECT_THAT(describe(takeHostCalls()), Not(Contains(kHideBanner)));
    advance(1.5);
    EXPECT_EQ(findByName(layer.get(), "nativeadsribbon"), nullptr);
}

TEST_F(NativeAdRibbon, TheIconEndsSmallOnlineAndLargerAsTheHouseIcon) {
    untilFirstCycleEnds();
    struct Case {
        bool deleteIcon;
        float endScale;
        std::string image;
    };
    for (const Case& c : {Case{false, 0.25f, writablePath() + "adicon3.png"}, Case{true, 0.6f, "native_data/icon.png"}}) {
        SCOPED_TRACE(c.endScale);
        if (c.deleteIcon) std::filesystem::remove(writablePath() + "adicon3.png");
        auto layer = showFixtureLayer();
        ribbonOn(layer.get());
        engine::Node* ribbon = ribbonIn(layer.get());
        ASSERT_NE(ribbon, nullptr);
        engine::Node* icon = iconOf(ribbon);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(harness::imageNameOf(*icon), c.image);
        EXPECT_FLOAT_EQ(icon->getScale(), 0);
        advance(0.75 + 0.5);
        EXPECT_FLOAT_EQ(icon->getScale(), 0);
        advance(0.25);
        EXPECT_NEAR(icon->getScale(), c.endScale, 1e-4);
        if (c.deleteIcon) {
            // The house ad's lines go with its icon.
            EXPECT_NE(findByText(ribbon, "Yomkap Wudhu"), nullptr);
            EXPECT_NE(findByText(ribbon, "Bersama Yomkap Belajar Wudhu"), nullptr);
        }
    }
}

TEST(NativeAdsPressedColor, FollowsTheChannelRules) {
    struct Case {
        engine::Color3B colour;
        engine::Color3B pressed;
    };
    for (const Case& c : {Case{{255, 255, 255}, {215, 215, 215}}, Case{{0, 0, 0}, {40, 40, 40}},
                          Case{{30, 100, 250}, {70, 140, 255}}, Case{{100, 220, 100}, {60, 180, 60}},
                          Case{{100, 100, 100}, {140, 140, 140}}}) {
        const engine::Color3B got = NativeAds::pressedColor(c.colour);
        EXPECT_EQ(std::vector<int>({got.r, got.g, got.b}), std::vector<int>({c.pressed.r, c.pressed.g, c.pressed.b}));
    }
}

TEST_F(NativeAdRibbon, APressedRibbonShowsThePressedColour) {
    untilFirstCycleEnds();
    auto layer = showFixtureLayer();
    ribbonOn(layer.get());
    auto* ribbon = dynamic_cast<engine::MenuItemSprite*>(ribbonIn(layer.get()));
    ASSERT_NE(ribbon, nullptr);
    EXPECT_EQ(ribbon->getNormalImage()->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_EQ(ribbon->getSelectedImage()->getColor(), engine::Color3B(215, 215, 215));
}

// A ribbon that cannot be built yet (a refresh due and not ready) asks for the ad and tries again on
// its layer a second later. That happens only once the ticker stops counting.
class NativeAdRibbonRetry : public NativeAdRibbon {
protected:
    void SetUp() override {
        NativeAdRibbon::SetUp();
        untilFirstCycleEnds();
        advance(1);                           // a tick after the icon: the counter is at 1
        NativeAds::setTimerEnabled(false, 0);  // a refresh is due at 1
        NativeAds::removeAds();               // and with the ticker off, no ad is ready
    }
};

TEST_F(NativeAdRibbonRetry, ALayerThatClosesWithARetryPendingLeavesNothingBehind) {
    std::weak_ptr<engine::Layer> closing;
    {
        auto layer = showFixtureLayer();
        ribbonOn(layer.get());
        EXPECT_EQ(ribbonIn(layer.get()), nullptr);
        closing = layer;
    }
    auto next = showFixtureLayer();
    EXPECT_TRUE(closing.expired());
    advance(0.75);
    waitForNetwork();
    advance(1.5);
    EXPECT_EQ(ribbonIn(next.get()), nullptr);
    // The client came back online with the new ad; a new layer gets its ribbon.
    ribbonOn(next.get());
    EXPECT_NE(ribbonIn(next.get()), nullptr);
}

TEST_F(NativeAdRibbonRetry, ARetryThatBuildsAfterRemoveAdsLeavesNoPointerIntoItsDeadLayer) {
    std::weak_ptr<engine::Layer> closing;
    {
        auto layer = showFixtureLayer();
        ribbonOn(layer.get());
        NativeAds::removeAds();
        // The ticker's next tick makes the fetch and the download; the whole cycle ends before the
        // retry comes (while the new ad is parsed and its icon not yet in, the client is offline, and
        // a retry then gives up).
        advance(0.75);
        waitForNetwork();
        advance(0.5);  // the retry builds on the layer
        ASSERT_NE(ribbonIn(layer.get()), nullptr);
        closing = layer;
    }
    auto next = showFixtureLayer();
    ASSERT_TRUE(closing.expired());
    NativeAds::removeAds();  // would reach into the dead layer through a plain pointer
    advance(0.5);
}

// --- on a screen that carries it ---

class NativeAdOnResult : public NativeAdRibbon, public ::testing::WithParamInterface<int> {};

TEST_P(NativeAdOnResult, TheResultScreenShowsTheRibbonAtTheBottom) {
    untilFirstCycleEnds();
    GlobalVar::language = GetParam();
    GlobalVar::resultsGame = 1;
    GlobalVar::resultsScore = 80;
    GlobalVar::resultsStar = QuizFramework::starsFor(80);
    openScreen(&SceneResult::scene);
    advance(5);
    engine::Node* ribbon = ribbonIn(screen());
    ASSERT_NE(ribbon, nullptr);
    EXPECT_EQ(ribbon->getTag(), 2);
    EXPECT_NEAR(ribbon->getPositionY(), 50, 1e-3);
    EXPECT_TRUE(isShown(*ribbon));
    EXPECT_NE(findByText(ribbon, "Title a"), nullptr);
    const std::string name = std::string("result-native-ad-") + (GetParam() != 0 ? "en" : "id") + ".png";
    EXPECT_TRUE(shot(std::string(AH_SHOT_DIR) + "/" + name));
    expectNoAssetErrors();
}

INSTANTIATE_TEST_SUITE_P(Languages, NativeAdOnResult, ::testing::Values(0, 1));

}  // namespace
