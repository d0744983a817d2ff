// GlobalVar's own helpers without a host: language storage, label formats, node placement, random
// numbers. The host-backed parts (device-language probes, services) are in GlobalVar_hosttest.cpp.
#include "toolkit/GlobalVar.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/util/Random.h"
#include "support/AppReset.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

class GlobalVarTest : public testutil::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        engine::FileUtils::instance().setWritablePath(folder.path());
    }
    engine::UserDefault& settings() { return engine::UserDefault::instance(); }
    testutil::TempFolder folder;
};

// --- language ---

TEST_F(GlobalVarTest, LanguageStartsIndonesianAndFollowsTheStoredChoice) {
    EXPECT_EQ(GlobalVar::getLanguage(), 0);
    EXPECT_EQ(GlobalVar::language, GlobalVar::INDONESIAN);

    settings().setIntegerForKey("USER_LANG", 1);
    EXPECT_EQ(GlobalVar::getLanguage(), 1);
    EXPECT_EQ(GlobalVar::language, GlobalVar::ENGLISH);
}

TEST_F(GlobalVarTest, SetLanguageMarksTheChoiceAndStoresIt) {
    EXPECT_FALSE(settings().getBoolForKey("SET_LANG", false));
    GlobalVar::setLanguage(GlobalVar::ENGLISH);
    EXPECT_TRUE(settings().getBoolForKey("SET_LANG", false));
    EXPECT_EQ(settings().getIntegerForKey("USER_LANG", -5), 1);
    EXPECT_EQ(GlobalVar::language, 1);

    // A fresh process reads the same choice back from the file.
    settings().reload();
    EXPECT_EQ(GlobalVar::getLanguage(), 1);
    EXPECT_TRUE(settings().getBoolForKey("SET_LANG", false));
}

TEST_F(GlobalVarTest, LanguageCodeOfEachId) {
    const std::vector<std::string> table = {"ID", "EN", "PT", "VI", "ES", "FR", "DE", "IT", "KO",
                                            "JA", "RU", "AR", "HI", "TR", "MS", "AF", "ZH"};
    for (int id = 0; id < 17; ++id) EXPECT_EQ(GlobalVar::getLanguageCode(id), table[id]) << "id " << id;
    for (int id : {17, 18, 100, -2, -100}) EXPECT_EQ(GlobalVar::getLanguageCode(id), "ID") << "id " << id;
}

TEST_F(GlobalVarTest, LanguageCodeToStartFromIsTheStoredOneOnceChosen) {
    settings().setBoolForKey("SET_LANG", true);
    settings().setIntegerForKey("USER_LANG", 1);
    EXPECT_EQ(GlobalVar::getLanguageCode(-1), "EN");
    // It refreshes the current language from the store too.
    EXPECT_EQ(GlobalVar::language, 1);

    settings().setIntegerForKey("USER_LANG", 40);
    EXPECT_EQ(GlobalVar::getLanguageCode(-1), "ID");
}

// --- labels ---

struct ValueCase {
    int value;
    int digits;
    const char* text;
};

TEST_F(GlobalVarTest, ValuesArePaddedToTheDigitCount) {
    const std::vector<ValueCase> cases = {
        {7, 1, "7"},          {42, 1, "42"},         {123456, 1, "123456"}, {0, 1, "0"},
        {7, 2, "07"},         {9, 2, "09"},          {10, 2, "10"},         {120, 2, "120"},
        {7, 3, "007"},        {10, 3, "010"},        {99, 3, "099"},        {100, 3, "100"},
        {5, 4, "0005"},       {42, 4, "0042"},       {999, 4, "0999"},      {1000, 4, "1000"},
        {3, 5, "00003"},      {77, 5, "00077"},      {500, 5, "00500"},     {9999, 5, "09999"},
        {10000, 5, "10000"},  {1, 6, "000001"},      {10, 6, "000010"},     {100, 6, "000100"},
        {1000, 6, "001000"},  {99999, 6, "099999"},  {100000, 6, "100000"}, {1234567, 6, "1234567"},
        // Signed: anything up to 9 is "one digit" for the table.
        {-3, 3, "00-3"},
    };
    for (const auto& c : cases) {
        auto label = engine::Label::create();
        label->setString("before");
        GlobalVar::setLabelWithValue(label.get(), c.value, c.digits);
        EXPECT_EQ(label->getString(), c.text) << c.value << " with " << c.digits << " digits";
    }
}

TEST_F(GlobalVarTest, OtherDigitCountsLeaveTheLabelAlone) {
    for (int digits : {0, 7, -1, 100}) {
        auto label = engine::Label::create();
        label->setString("before");
        GlobalVar::setLabelWithValue(label.get(), 7, digits);
        EXPECT_EQ(label->getString(), "before") << digits << " digits";
    }
}

TEST_F(GlobalVarTest, TimerShowsMinutesAndSeconds) {
    const std::vector<std::pair<int, const char*>> cases = {
        {0, "00:00"},  {9, "00:09"},   {10, "00:10"},  {59, "00:59"},  {60, "01:00"},    {150, "02:30"},
        {599, "09:59"}, {600, "10:00"}, {605, "10:05"}, {610, "10:10"}, {6000, "100:00"},
    };
    for (const auto& [seconds, text] : cases) {
        auto label = engine::Label::create();
        GlobalVar::setLabelTimer(label.get(), seconds);
        EXPECT_EQ(label->getString(), text) << seconds << " s";
    }
}

// --- nodes ---

TEST_F(GlobalVarTest, SetAnchorKeepsTheBoxOnScreen) {
    auto node = engine::Node::create();
    node->setContentSize({100, 50});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(200, 100);
    node->setScale(2);
    const engine::Rect before = node->getBoundingBox();

    GlobalVar::setAnchor(node.get(), {0, 0});
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
    EXPECT_FLOAT_EQ(node->getPositionY(), 50);
    const engine::Rect after = node->getBoundingBox();
    EXPECT_FLOAT_EQ(after.origin.x, before.origin.x);
    EXPECT_FLOAT_EQ(after.origin.y, before.origin.y);
    EXPECT_FLOAT_EQ(after.size.width, before.size.width);

    // Unequal scales and an off-centre anchor.
    node->setScale(1.5f, 3);
    const engine::Rect box = node->getBoundingBox();
    GlobalVar::setAnchor(node.get(), {1, 0.25f});
    EXPECT_FLOAT_EQ(node->getPositionX(), 100 + 1 * 100 * 1.5f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 50 + 0.25f * 50 * 3);
    EXPECT_FLOAT_EQ(node->getBoundingBox().origin.x, box.origin.x);
    EXPECT_FLOAT_EQ(node->getBoundingBox().origin.y, box.origin.y);
}

TEST_F(GlobalVarTest, AddChildFromParentRebasesThePosition) {
    auto parent = engine::Node::create();
    parent->setContentSize({200, 100});
    parent->setPosition(500, 300);

    auto centred = engine::Node::create();
    centred->setPosition(10, -5);
    GlobalVar::addChildFromParent(centred.get(), parent.get(), true);
    EXPECT_EQ(centred->getParent(), parent.get());
    EXPECT_FLOAT_EQ(centred->getPositionX(), 110);
    EXPECT_FLOAT_EQ(centred->getPositionY(), 45);

    // Given in the parent's own parent: (520, 310) is 20 right of and 10 above the parent's position.
    auto outside = engine::Node::create();
    outside->setPosition(520, 310);
    GlobalVar::addChildFromParent(outside.get(), parent.get(), false);
    EXPECT_FLOAT_EQ(outside->getPositionX(), 20 + 100);
    EXPECT_FLOAT_EQ(outside->getPositionY(), 10 + 50);

    auto behind = engine::Node::create();
    GlobalVar::addChildFromParent(behind.get(), parent.get(), -1);
    EXPECT_EQ(behind->getLocalZOrder(), -1);
    EXPECT_FLOAT_EQ(behind->getPositionX(), 100);
    EXPECT_FLOAT_EQ(behind->getPositionY(), 50);

    auto offset = engine::Node::create();
    offset->setPosition(1, 2);
    GlobalVar::addChildFromParent(offset.get(), parent.get(), 30.f, -40.f);
    EXPECT_FLOAT_EQ(offset->getPositionX(), 1 + 100 + 30);
    EXPECT_FLOAT_EQ(offset->getPositionY(), 2 + 50 - 40);
}

std::shared_ptr<engine::MenuItemSprite> buttonOf(engine::Size size) {
    auto image = [size] {
        auto n = engine::Node::create();
        n->setContentSize(size);
        return n;
    };
    return engine::MenuItemSprite::create(image(), image(), image());
}

TEST_F(GlobalVarTest, ButtonDecorationSitsOnAllThreeImagesAndCascades) {
    auto button = buttonOf({120, 60});
    button->setPosition(400, 200);
    auto a = engine::Node::create();
    auto b = engine::Node::create();
    auto c = engine::Node::create();
    GlobalVar::addChildNodeToButton(a.get(), b.get(), c.get(), button.get(), false, 0, 0);

    EXPECT_EQ(a->getParent(), button->getNormalImage());
    EXPECT_EQ(b->getParent(), button->getSelectedImage());
    EXPECT_EQ(c->getParent(), button->getDisabledImage());
    for (engine::Node* n : {a.get(), b.get(), c.get()}) {
        EXPECT_FLOAT_EQ(n->getPositionX(), 60);
        EXPECT_FLOAT_EQ(n->getPositionY(), 30);
    }
    for (engine::Node* image : {button->getNormalImage(), button->getSelectedImage(), button->getDisabledImage()}) {
        EXPECT_TRUE(image->isCascadeColorEnabled());
        EXPECT_TRUE(image->isCascadeOpacityEnabled());
    }
    // A grey tint of the pressed image reaches its decoration.
    button->getSelectedImage()->setColor({128, 128, 128});
    EXPECT_EQ(b->getDisplayedColor().r, 128);

    // Keeping the place: positions given beside the button become positions inside it.
    auto kept = buttonOf({120, 60});
    kept->setPosition(400, 200);
    auto k1 = engine::Node::create();
    auto k2 = engine::Node::create();
    auto k3 = engine::Node::create();
    for (auto& k : {k1, k2, k3}) k->setPosition(410, 190);
    GlobalVar::addChildNodeToButton(k1.get(), k2.get(), k3.get(), kept.get(), true, 99, 99);
    for (auto& k : {k1, k2, k3}) {
        EXPECT_FLOAT_EQ(k->getPositionX(), 10 + 60);
        EXPECT_FLOAT_EQ(k->getPositionY(), -10 + 30);
    }
}

TEST_F(GlobalVarTest, LabelDecorationIsCopiedOntoThePressedAndDisabledImages) {
    auto button = buttonOf({100, 40});
    auto label = engine::Label::create();
    label->setString("Main");
    label->setSystemFontSize(30);
    label->setTag(7);
    label->setScale(0.5f, 0.75f);
    GlobalVar::addChildNodeToButton(label.get(), button.get(), false, 5, -3);

    for (engine::Node* image : {button->getNormalImage(), button->getSelectedImage(), button->getDisabledImage()}) {
        ASSERT_EQ(image->getChildren().size(), 1u);
        auto* shown = dynamic_cast<engine::Label*>(image->getChildren().front().get());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->getString(), "Main");
        EXPECT_FLOAT_EQ(shown->getSystemFontSize(), 30);
        EXPECT_EQ(shown->getTag(), 7);
        EXPECT_FLOAT_EQ(shown->getScaleX(), 0.5f);
        EXPECT_FLOAT_EQ(shown->getScaleY(), 0.75f);
        EXPECT_FLOAT_EQ(shown->getPositionX(), 55);
        EXPECT_FLOAT_EQ(shown->getPositionY(), 17);
    }
    EXPECT_EQ(button->getNormalImage()->getChildren().front().get(), label.get());
}

TEST_F(GlobalVarTest, DecoratingWithNothingToCopyLogsAndAddsNothing) {
    testutil::LogCapture log;
    auto button = buttonOf({100, 40});
    auto frameless = engine::Sprite::create();
    ASSERT_NE(frameless, nullptr);
    ASSERT_EQ(frameless->getSpriteFrame(), nullptr);
    auto label = engine::Label::create();
    auto node = engine::Node::create();
    struct NothingCase {
        const char* what;
        std::function<void()> decorate;
    };
    const std::vector<NothingCase> cases = {
        {"null sprite", [&] { GlobalVar::addChildNodeToButton(static_cast<engine::Sprite*>(nullptr), button.get(), false, 0, 0); }},
        {"frameless sprite", [&] { GlobalVar::addChildNodeToButton(frameless.get(), button.get(), false, 0, 0); }},
        {"sprite, null button", [&] { GlobalVar::addChildNodeToButton(frameless.get(), nullptr, false, 0, 0); }},
        {"null label", [&] { GlobalVar::addChildNodeToButton(static_cast<engine::Label*>(nullptr), button.get(), false, 0, 0); }},
        {"label, null button", [&] { GlobalVar::addChildNodeToButton(label.get(), nullptr, false, 0, 0); }},
        {"nodes, null button", [&] { GlobalVar::addChildNodeToButton(node.get(), node.get(), node.get(), nullptr, false, 0, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        c.decorate();
        EXPECT_EQ(log.linesTagged("GlobalVar").size(), 1u);
        for (engine::Node* image : {button->getNormalImage(), button->getSelectedImage(), button->getDisabledImage()})
            EXPECT_TRUE(image->getChildren().empty());
        EXPECT_EQ(frameless->getParent(), nullptr);
        EXPECT_EQ(label->getParent(), nullptr);
        EXPECT_EQ(node->getParent(), nullptr);
    }
}

TEST_F(GlobalVarTest, LayerCleanupStopsTheLayerAndItsChildrenOnly) {
    auto scene = engine::Scene::create();
    auto layer = engine::Layer::create();
    auto child = engine::Node::create();
    auto grandchild = engine::Node::create();
    child->addChild(grandchild);
    layer->addChild(child);
    scene->addChild(layer);
    auto& director = engine::Director::instance();
    director.runWithScene(scene);
    director.mainLoop(0, true);

    int layerTicks = 0, childTicks = 0, grandchildTicks = 0;
    layer->schedule([&](float) { ++layerTicks; }, "l");
    child->schedule([&](float) { ++childTicks; }, "c");
    grandchild->schedule([&](float) { ++grandchildTicks; }, "g");
    director.mainLoop(0.1, true);
    ASSERT_EQ(layerTicks, 1);

    GlobalVar::layerCleanup(layer.get());
    director.mainLoop(0.1, true);
    director.mainLoop(0.1, true);
    EXPECT_EQ(layerTicks, 1);
    EXPECT_EQ(childTicks, 1);
    EXPECT_EQ(grandchildTicks, 3);
}

// --- random numbers and boxes ---

TEST_F(GlobalVarTest, RandomCoversTheClosedRange) {
    engine::random::seed(11);
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) seen.insert(GlobalVar::getRandom(1, 4));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
    for (int i = 0; i < 20; ++i) EXPECT_EQ(GlobalVar::getRandom(5, 5), 5);
}

TEST_F(GlobalVarTest, RandomLetterStaysInTheClampedAlphabet) {
    engine::random::seed(3);
    std::set<std::string> seen;
    for (int i = 0; i < 500; ++i) seen.insert(GlobalVar::getRandomHuruf(-4, 2));
    EXPECT_EQ(seen, (std::set<std::string>{"A", "B", "C"}));
    seen.clear();
    for (int i = 0; i < 500; ++i) seen.insert(GlobalVar::getRandomHuruf(24, 40));
    EXPECT_EQ(seen, (std::set<std::string>{"Y", "Z"}));
}

TEST_F(GlobalVarTest, ShuffleFollowsTheSystemRandStepsAndKeepsTheValues) {
    std::vector<int> values = {1, 2, 3, 4, 5, 6, 7, 8};
    engine::random::seedSystemRand(42);
    // The steps, written out: j = i + rand() / (2147483647 / (count - i) + 1).
    std::vector<int> expected = values;
    for (unsigned i = 0; i + 1 < expected.size(); ++i) {
        const unsigned j =
            i + static_cast<unsigned>(engine::random::systemRand()) /
                    (2147483647u / static_cast<unsigned>(expected.size() - i) + 1);
        std::swap(expected[i], expected[j]);
    }
    engine::random::seedSystemRand(42);
    GlobalVar::shuffle(values.data(), static_cast<unsigned>(values.size()));
    EXPECT_EQ(values, expected);
    EXPECT_THAT(values, ::testing::UnorderedElementsAre(1, 2, 3, 4, 5, 6, 7, 8));

    int one[] = {9};
    GlobalVar::shuffle(one, 1);
    EXPECT_EQ(one[0], 9);
}

TEST_F(GlobalVarTest, BoxesScaleFromTheSameOrigin) {
    auto node = engine::Node::create();
    node->setContentSize({100, 40});
    node->setAnchorPoint({0, 0});
    node->setPosition(10, 20);
    const engine::Rect half = GlobalVar::cloneBoundingBoxWithScale(node.get(), 0.5f);
    EXPECT_FLOAT_EQ(half.origin.x, 10);
    EXPECT_FLOAT_EQ(half.origin.y, 20);
    EXPECT_FLOAT_EQ(half.size.width, 50);
    EXPECT_FLOAT_EQ(half.size.height, 20);

    const engine::Rect moved = GlobalVar::cloneBoundingBoxWithScale(node.get(), 2, 0.5f, 3, -4);
    EXPECT_FLOAT_EQ(moved.origin.x, 13);
    EXPECT_FLOAT_EQ(moved.origin.y, 16);
    EXPECT_FLOAT_EQ(moved.size.width, 200);
    EXPECT_FLOAT_EQ(moved.size.height, 20);

    // Wide enough for the target: fit the width; narrower: fit the height.
    EXPECT_FLOAT_EQ(GlobalVar::getRelativeScale(node.get(), {50, 50}), 0.5f);
    EXPECT_FLOAT_EQ(GlobalVar::getRelativeScale(node.get(), {100, 10}), 1.0f);
    EXPECT_FLOAT_EQ(GlobalVar::getRelativeScale(node.get(), {200, 80}), 2.0f);
}

// --- host services that make no host call ---

TEST_F(GlobalVarTest, ScreenshotNamesHaveNoLeadingZerosNorSeparators) {
    EXPECT_EQ(GlobalVar::screenshotFileName(2024, 12, 31, 23, 59, 59), "Brenquidaval-20241231-235959.png");
    EXPECT_EQ(GlobalVar::screenshotFileName(2024, 1, 5, 3, 4, 5), "Brenquidaval-202415-345.png");
}

TEST_F(GlobalVarTest, ShareAppTextIsThePlainHttpStoreLink) {
    const std::string withPackage = GlobalVar::shareAppText("com.example.app");
    EXPECT_EQ(withPackage.rfind("http://", 0), 0u) << withPackage;
    EXPECT_THAT(withPackage, ::testing::EndsWith("/store/apps/details?id=com.example.app"));
    EXPECT_THAT(GlobalVar::shareAppText(""), ::testing::EndsWith("?id="));
}

TEST_F(GlobalVarTest, NameIsEmpty) { EXPECT_EQ(GlobalVar::jniGetName(), ""); }

}  // namespace
