// The cross-promotion side panel as a child sees it on the main menu: the more-apps button always,
// the tinted strip with the four promoted icons only when all four pictures are cached; icon taps
// open the ad and log it, the more-apps button opens the more-apps page once; the horizontal
// layouts, the accessors and shots.
#include "promotion/ZolebCrossAdsSide.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "app/promotion/CrossAdServer.h"
#include "engine/app/Application.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "screens/SceneMenu.h"
#include "toolkit/GlobalVar.h"

namespace {

using ::testing::ElementsAre;
using ::testing::Pair;
using ::testing::UnorderedElementsAre;

constexpr int kFirstId = 71;  // icon_ads1..4 are 71..74
constexpr const char* kMoreA = "internal/MoreButton/PanelMoreGamesA.png";
constexpr const char* kMoreB = "internal/MoreButton/PanelMoreGamesB.png";
constexpr float kH = 768;  // the window's height in design units

std::string iconName(int i) { return "icon_ads" + std::to_string(i + 1); }

// Waits in SetUp until the catalogue traffic is over, so the ids 71 to 74 are known before a test
// opens a screen. Which pictures are cached is then decided per test through cacheIcons, and the
// helpers below find the panel's parts by name or picture in the screen that is open at the moment
// of the call.
class SidePanelTest : public crossadtest::CrossAdsTest {
protected:
    // The catalogue knows the four icons' ids; their pictures are put in the cache by each test.
    void prepare() override {
        // The entries carry no url_image, so the catalogue gives ids without bringing pictures of
        // its own; otherwise a download could fill the cache behind a test that wants only three
        // icons. For i = 2 the entry reads id 73 and name icon_ads3.
        std::vector<std::string> entries;
        for (int i = 0; i < 4; ++i)
            entries.push_back(R"({"id_unit":)" + std::to_string(kFirstId + i) + R"(,"name_unit":")" + iconName(i) + R"("})");
        answerCatalogue({{200, catalogueOf(entries)}});
    }
    void SetUp() override {
        crossadtest::CrossAdsTest::SetUp();
        ASSERT_TRUE(waitForNetwork());
    }
    // Brings the cache to exactly the first count icons, whatever an earlier loop case left there:
    // those are written and the rest deleted. cacheIcons(3) leaves icon_ads1 to icon_ads3 and
    // removes icon_ads4.
    void cacheIcons(int count) {
        for (int i = 0; i < 4; ++i) {
            if (i < count) {
                cachePicture(iconName(i), 90, 90);
            } else {
                // The result is ignored because the file may not exist yet, which is just as good
                // here.
                std::remove(cacheFile(iconName(i)).c_str());
            }
        }
    }
    // A plain screen layer at x with a panel added at the edge; the layer.
    engine::Layer* openPlainLayer(float x, ZolebCrossAdsSide::Position edge, int z = 0) {
        // A raw pointer is enough for the caller: the scene takes the layer as a child, so the
        // layer lives as long as the scene that holds it.
        engine::Layer* layer = nullptr;
        openScreen([&] {
            auto scene = engine::Scene::create();
            auto plain = engine::Layer::create();
            // The shift has to be in place before the panel is added, because the panel's place
            // right after building is expected to make up for it.
            plain->setPositionX(x);
            layer = plain.get();
            scene->addChild(plain, 0, 1);
            ZolebCrossAdsSide::add(layer, edge, z);
            return scene;
        });
        return layer;
    }
    engine::Node* panel() const { return findByName("SIDE_ADS"); }
    // The strip is recognised by position, as the panel's first child, so adding another child in
    // front of it would break this helper. It gives null when there is no panel or when the first
    // child is not a gradient layer.
    engine::LayerGradient* strip() const {
        return panel() ? dynamic_cast<engine::LayerGradient*>(panel()->getChildren().front().get()) : nullptr;
    }
    // The search starts at the panel, not at the screen, so a node of the same name elsewhere on
    // the menu is not taken for an icon. Null means that the icon was not built.
    engine::MenuItemSprite* icon(int i) const {
        return dynamic_cast<engine::MenuItemSprite*>(findByName(panel(), iconName(i)));
    }
    engine::MenuItemSprite* moreButton(const char* picture = kMoreA) const { return findButton(panel(), picture); }
    // The badges on the more button's own image: the first is the one at local z 100.
    std::vector<engine::Node*> badges(const char* picture = kMoreA) const {
        // The button must be on the panel, as its pointer is used without a check. Pass kMoreB for
        // the bottom edge, whose button has the other picture.
        std::vector<engine::Node*> out;
        // The search from a child may also return something nested deeper, so a child counts as a
        // badge only when the node found is the child itself.
        for (const auto& child : moreButton(picture)->getNormalImage()->getChildren())
            if (findByFrame(child.get(), "internal/AddColor.png") == child.get()) out.push_back(child.get());
        // Sorted from the highest local z down, which puts the badge at 100 at index 0. Badges of
        // equal depth keep their child order because the sort is stable.
        std::stable_sort(out.begin(), out.end(),
                         [](engine::Node* a, engine::Node* b) { return a->getLocalZOrder() > b->getLocalZOrder(); });
        return out;
    }
    // Counts touch sounds that began at t or later. The 1e-9 keeps a sound that began exactly at t
    // from being lost to rounding.
    size_t touchesSince(double t) const {
        return std::count_if(sounds().begin(), sounds().end(), [t](const harness::SoundRecord& s) {
            return s.name == "sfx/touch.ogg" && s.startedAt >= t - 1e-9;
        });
    }
    // A running total over the whole test, not per screen, so a test that opens several screens
    // has to compare it with an earlier value.
    size_t views() const { return requestsTo("/cross/v2/ads_view/").size(); }
};

// Both cases run in one fixture, the three-icon case first. One missing picture is enough to drop
// all four icons, the visible strip, the bottom picture, the slide and the view reports, while the
// more button stays and shows its first badge.
TEST_F(SidePanelTest, ThreeCachedIconsShowOnlyTheButtonAndFourShowTheStripWithItsIcons) {
    struct Case {
        int cached;
        int stripOpacity;
        int icons;
        bool firstBadgeShown;
        size_t views;
        bool slidesIn;
    };
    const Case cases[] = {
        {3, 0, 0, true, 0, false},
        {4, 155, 4, false, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cached << " icons cached");
        cacheIcons(c.cached);
        // Taken before the screen opens, since the icons' views are reported while the panel is
        // being built.
        const size_t viewsBefore = views();
        openScreen([] { return SceneMenu::scene(); });
        ASSERT_NE(panel(), nullptr);
        EXPECT_EQ(panel()->getParent(), screen());
        // With the strip shown, the panel starts one strip width (130) left of its resting place,
        // just outside the window. With the button alone it stands at 0 from the start.
        EXPECT_FLOAT_EQ(panel()->getPositionX(), c.slidesIn ? -130.f : 0.f);
        advance(1.2);
        EXPECT_FLOAT_EQ(panel()->getPositionX(), 0.f);
        ASSERT_NE(strip(), nullptr);
        EXPECT_EQ(strip()->getOpacity(), c.stripOpacity);
        EXPECT_EQ(strip()->getContentSize(), engine::Size(130, kH));
        int icons = 0;
        // Each comparison adds 1 or 0, so the sum is the number of icons that were built.
        for (int i = 0; i < 4; ++i) icons += icon(i) != nullptr;
        EXPECT_EQ(icons, c.icons);
        const std::vector<engine::Node*> shownBadges = badges();
        ASSERT_EQ(shownBadges.size(), 2u);
        EXPECT_EQ(isShown(*shownBadges[0]), c.firstBadgeShown);
        EXPECT_TRUE(isShown(*shownBadges[1]));
        EXPECT_EQ(findByFrame(panel(), "internal/PanelGameAd.png") != nullptr, c.slidesIn);
        // The reports travel over the network, so they are counted only after the traffic has
        // ended. This wait also makes a report in the three-icon case visible if one were sent by
        // mistake.
        ASSERT_TRUE(waitForNetwork());
        EXPECT_EQ(views() - viewsBefore, c.views);
    }
    // The reports go out side by side and may arrive in any order.
    EXPECT_THAT(std::vector<std::string>(requestsTo("/cross/v2/ads_view/")),
                UnorderedElementsAre(viewPath(71), viewPath(72), viewPath(73), viewPath(74)));
    expectNoAssetErrors();
}

// The expected places are computed from the real picture sizes, so new artwork of another size
// does not break the test as long as the layout rule holds.
TEST_F(SidePanelTest, TheMoreButtonSitsInTheTopLeftCornerAndTheIconsFollowInEqualGaps) {
    cacheIcons(4);
    openScreen([] { return SceneMenu::scene(); });
    advance(1.2);
    engine::MenuItemSprite* more = moreButton();
    ASSERT_NE(more, nullptr);
    const float w = more->getContentSize().width;
    const float h = more->getContentSize().height;
    // Positions are those of the centre, so half the button's size is the distance from each of
    // the two window edges.
    EXPECT_EQ(more->getPosition(), engine::Vec2(w / 2, kH - h / 2));
    ASSERT_NE(icon(0), nullptr);
    const float ih = icon(0)->getContentSize().height;
    // The button, four icons and five equal gaps fill the strip's height less 43.
    const float g = (kH - 43 - h - 4 * ih) / 5;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(iconName(i));
        ASSERT_NE(icon(i), nullptr);
        EXPECT_FLOAT_EQ(icon(i)->getPositionX(), 65);
        // With a button 100 high and icons 90 high, for example, the gap is (768 - 43 - 100 - 360)
        // / 5 = 53. The first icon is then centred at 768 - 100 - 45 - 53 = 570 and the next ones
        // 143 lower each, at 427, 284 and 141. The last icon's lower edge is at 96, which is the
        // fifth gap plus the 43 left free.
        EXPECT_NEAR(icon(i)->getPositionY(), kH - h - ih / 2 - g - i * (g + ih), 1e-3);
        EXPECT_FLOAT_EQ(icon(i)->getScale(), 1);
    }
    // The bottom picture: centred in the strip, as far from its bottom as from its sides.
    engine::Node* bottom = findByFrame(panel(), "internal/PanelGameAd.png");
    ASSERT_NE(bottom, nullptr);
    const engine::Size b = bottom->getContentSize();
    // A picture 110 by 40, for example, leaves 10 on each side, so its centre is 10 + 20 = 30
    // above the bottom.
    EXPECT_EQ(bottom->getPosition(), engine::Vec2(65, (130 - b.width) / 2 + b.height / 2));
}

TEST_F(SidePanelTest, TheIconsPopInOneAfterAnotherFromTwoFifthsOfASecond) {
    cacheIcons(4);
    openScreen([] { return SceneMenu::scene(); });
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(iconName(i));
        // The icons start at 0.40, 0.45, 0.50 and 0.55 s after the screen opens.
        const double starts = 0.40 + 0.05 * i;
        // Each icon is looked at 0.02 s before and 0.03 s after its start. The moments run 0.38,
        // 0.43, 0.43, 0.48 and so on, so the clock is not asked to go back between two icons.
        advanceTo(openedAt() + starts - 0.02);
        EXPECT_FLOAT_EQ(icon(i)->getScale(), 0);
        advanceTo(openedAt() + starts + 0.03);
        EXPECT_GT(icon(i)->getScale(), 0);
    }
}

TEST_F(SidePanelTest, OnALayerShiftedSidewaysThePanelStillStartsAtTheWindowEdge) {
    struct Case {
        int cached;
        float atBuild;
    };
    // The layer stands at x = 171, so -171 in the layer's own coordinates is the window's left
    // edge. With four icons the panel begins a further 130 to the left, at -301, and slides to the
    // same -171.
    for (const Case c : {Case{3, -171}, Case{4, -301}}) {
        SCOPED_TRACE(testing::Message() << c.cached << " icons cached");
        cacheIcons(c.cached);
        openPlainLayer(171, ZolebCrossAdsSide::LEFT);
        ASSERT_NE(panel(), nullptr);
        EXPECT_FLOAT_EQ(panel()->getPositionX(), c.atBuild);
        advance(1.2);
        EXPECT_FLOAT_EQ(panel()->getPositionX(), -171);
    }
}

TEST_F(SidePanelTest, AnIconTapOpensItsAdAndLogsItWhileTheMenuStays) {
    cacheIcons(4);
    openScreen([] { return SceneMenu::scene(); });
    advance(1.2);
    auto* menuBefore = screen();
    const size_t changes = scenes().size();
    std::vector<std::string> opened;
    // The hook catches the address in place of a browser. It refers to a local vector, so it has
    // to be taken off before the test ends.
    engine::Application::setOpenURLHook([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    (void)takeHostCalls();
    // Index 2 is icon_ads3 with the id 71 + 2 = 73, which is what both the click address and the
    // log entry must carry.
    tapAt(centreOf(*icon(2)));
    advance(0.3);
    engine::Application::setOpenURLHook(nullptr);
    EXPECT_THAT(opened, ElementsAre(clickUrl(73)));
    std::vector<recording::HostCall> events;
    for (const auto& call : takeHostCalls())
        if (call.method == "logEvent") events.push_back(call);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].args.at(0), "clicked_side_ad");
    EXPECT_THAT(events[0].parameters, ElementsAre(Pair("action_trigger", "dialog_exit_ads"), Pair("item_name", "icon_ads3")));
    // The window of 0.35 s reaches back just past the tap, which was 0.3 s ago.
    EXPECT_EQ(touchesSince(now() - 0.35), 1u);
    // An unchanged count of scene changes and the same screen node together show that the menu was
    // neither left nor rebuilt.
    EXPECT_EQ(scenes().size(), changes);
    EXPECT_EQ(screen(), menuBefore);
    expectNoAssetErrors();
}

TEST_F(SidePanelTest, TheMoreButtonOpensTheMorePageOnceEvenTappedTwice) {
    struct Case {
        const char* label;
        double between;  // seconds between the two taps; 0: in one frame
    };
    // A gap of 0 puts both taps at the same clock time, before the first can have taken the menu
    // away. A gap of 0.1 s puts the second inside the 0.25 s fade.
    for (const Case c : {Case{"in one frame", 0}, Case{"during the fade", 0.1}}) {
        SCOPED_TRACE(c.label);
        cacheIcons(3);
        openScreen([] { return SceneMenu::scene(); });
        advance(0.6);
        const double tappedAt = now();
        tapAt(centreOf(*moreButton()));
        advance(c.between);
        tapAt(centreOf(*moreButton()));
        // Longer than the fade, so a second page change caused by the second tap would have been
        // recorded by now.
        advance(0.6);
        const std::vector<harness::SceneRecord> changes = replacementsAfter(tappedAt - 1e-3);
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].screen, "SceneMore");
        EXPECT_EQ(changes[0].transition, "TransitionFade");
        EXPECT_FLOAT_EQ(changes[0].duration, 0.25f);
        EXPECT_EQ(touchesSince(tappedAt), 1u);
    }
}

// Here c is the layout's scale: 0.7 on a tablet and 1 on a phone. It shrinks the icons, the gaps
// and the strip together.
TEST_F(SidePanelTest, TheHorizontalEdgesLayTheIconsInARowAndSlideInFromTheirEdge) {
    struct Case {
        ZolebCrossAdsSide::Position edge;
        bool tablet;
        float c;
    };
    const Case cases[] = {
        {ZolebCrossAdsSide::TOP, true, 0.7f},
        {ZolebCrossAdsSide::BOTTOM, true, 0.7f},
        {ZolebCrossAdsSide::TOP, false, 1.f},
    };
    cacheIcons(4);
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "edge " << k.edge << (k.tablet ? ", tablet" : ", phone"));
        // The answer has to be set before the panel is built, as the layout is chosen then.
        recording::answer(crossadtest::kWrapper, "isTablet", "()Z", k.tablet ? "true" : "false");
        const bool top = k.edge == ZolebCrossAdsSide::TOP;
        openPlainLayer(0, k.edge);
        ASSERT_NE(panel(), nullptr);
        // The slide starts 130 beyond the edge at either scale, although the strip is only 91 high
        // at 0.7.
        EXPECT_FLOAT_EQ(panel()->getPositionY(), top ? 130 : -130);
        advance(1.5);
        EXPECT_FLOAT_EQ(panel()->getPositionY(), 0);
        engine::MenuItemSprite* more = moreButton(top ? kMoreA : kMoreB);
        ASSERT_NE(more, nullptr);
        const float w = more->getContentSize().width;
        const float h = more->getContentSize().height;
        // The scale moves the button's centre towards the corner even though the button keeps its
        // full size.
        EXPECT_EQ(more->getPosition(), engine::Vec2(0.5f * w * k.c, top ? kH - 0.5f * h * k.c : 0.5f * h * k.c));
        EXPECT_FLOAT_EQ(more->getScale(), 1) << "the button itself is not scaled";
        ASSERT_NE(icon(0), nullptr);
        const float iw = icon(0)->getContentSize().width;
        // With a button 100 wide and icons 90 wide, for example, the tablet strip is (100 + 4 *
        // 110) * 0.7 = 378 long and 130 * 0.7 = 91 high.
        const engine::Size stripSize((w + 4 * (iw + 20)) * k.c, 130 * k.c);
        ASSERT_NE(strip(), nullptr);
        EXPECT_EQ(strip()->getContentSize(), stripSize);
        // The strip's position is its lower left corner, so at the top edge a strip 91 high stands
        // at 768 - 91 = 677.
        EXPECT_FLOAT_EQ(strip()->getPositionY(), top ? kH - stripSize.height : 0);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(iconName(i));
            // In the same example the first icon's centre is (50 + 45 + 20) * 0.7 = 80.5 to the
            // right of the button's centre, and each further icon is 110 * 0.7 = 77 beyond the one
            // before.
            EXPECT_NEAR(icon(i)->getPositionX(), more->getPositionX() + (w / 2 + iw / 2 + 20) * k.c + i * (iw + 20) * k.c, 1e-3);
            EXPECT_FLOAT_EQ(icon(i)->getPositionY(), top ? kH - stripSize.height / 2 : stripSize.height / 2);
            EXPECT_FLOAT_EQ(icon(i)->getScale(), k.c);
        }
        // The tail continues the strip beyond its right end and fades out.
        ASSERT_EQ(strip()->getChildren().size(), 1u);
        auto* tail = dynamic_cast<engine::LayerGradient*>(strip()->getChildren().front().get());
        ASSERT_NE(tail, nullptr);
        // Two gaps of 20 long at the layout's scale, so 28 on a tablet and 40 on a phone.
        EXPECT_EQ(tail->getContentSize(), engine::Size(2 * 20 * k.c, stripSize.height));
        EXPECT_EQ(tail->getPosition(), engine::Vec2(stripSize.width, 0));
        EXPECT_EQ(findByFrame(panel(), "internal/PanelGameAd.png"), nullptr);
        ASSERT_EQ(badges(top ? kMoreA : kMoreB).size(), 2u);
        EXPECT_FALSE(isShown(*badges(top ? kMoreA : kMoreB)[0])) << "the first badge is kept on every edge";
    }
    expectNoAssetErrors();
}

TEST_F(SidePanelTest, TheLeftEdgeNeverAsksWhetherTheDeviceIsATablet) {
    cacheIcons(4);
    (void)takeHostCalls();
    openPlainLayer(0, ZolebCrossAdsSide::LEFT);
    for (const auto& call : takeHostCalls()) EXPECT_NE(call.method, "isTablet");
    // Shows that the icons were really laid out. Without it the test would also pass on a panel
    // that built nothing and so had nothing to ask.
    ASSERT_NE(icon(0), nullptr);
}

TEST_F(SidePanelTest, TheAccessorsReadAndSetThePanelsDepthAndVisibility) {
    engine::Layer* layer = openPlainLayer(0, ZolebCrossAdsSide::LEFT, 3);
    EXPECT_EQ(ZolebCrossAdsSide::getZOrder(layer), 3);
    EXPECT_TRUE(ZolebCrossAdsSide::isVisible(layer));
    // The setters are checked on the panel node itself as well as through the getters, so a getter
    // and setter that agreed on a wrong place would still fail.
    ZolebCrossAdsSide::setZOrder(layer, 7);
    ZolebCrossAdsSide::setVisible(layer, false);
    EXPECT_EQ(panel()->getLocalZOrder(), 7);
    EXPECT_EQ(ZolebCrossAdsSide::getZOrder(layer), 7);
    EXPECT_FALSE(ZolebCrossAdsSide::isVisible(layer));

    // On a layer that has no panel the setters do nothing and the getters answer 0 and false. The
    // last check makes sure that asking does not create a panel as a side effect.
    auto bare = engine::Layer::create();
    ZolebCrossAdsSide::setZOrder(bare.get(), 5);
    ZolebCrossAdsSide::setVisible(bare.get(), true);
    EXPECT_EQ(ZolebCrossAdsSide::getZOrder(bare.get()), 0);
    EXPECT_FALSE(ZolebCrossAdsSide::isVisible(bare.get()));
    EXPECT_TRUE(bare->getChildren().empty());
}

// --- what a person sees ---

class SidePanelShot : public SidePanelTest, public ::testing::WithParamInterface<int> {};

TEST_P(SidePanelShot, TheMenuWithTheFourIcons) {
    // The language is set before the menu is built, so that the pictures chosen during building
    // belong to it.
    GlobalVar::setLanguage(static_cast<GlobalVar::LANG_ID>(GetParam()));
    cacheIcons(4);
    openScreen([] { return SceneMenu::scene(); });
    advance(1.5);
    // The parameter is the language number: 0 gives the file ending in "id" and 1 the one ending
    // in "en", so the two runs do not overwrite each other.
    const std::string name = std::string("side-panel-") + (GetParam() != 0 ? "en" : "id") + ".png";
    EXPECT_TRUE(shot(std::string(AH_SHOT_DIR) + "/" + name));
}

INSTANTIATE_TEST_SUITE_P(Languages, SidePanelShot, ::testing::Values(0, 1));

}  // namespace
