/*
 * Checks how sprite sheet lists are loaded into the frame cache, looked up by name, removed again
 * and loaded asynchronously. A test writes small pictures and lists under its asset root, loads
 * them through the cache singleton and reads the frames back, with their sheets coming from the
 * texture cache. Exact frame counts rely on the fixture starting each test with empty caches.
 * Asynchronous loads are moved on by stepping a frame by hand, and the failure tests capture the
 * log to count its lines.
 */
#include "engine/scene/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include "SceneFixtures.h"
#include "engine/scene/TextureCache.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/Pictures.h"
#include "support/SpriteSheet.h"
#include "support/TempFolder.h"

namespace {

using engine::Rect;
using engine::Size;
using engine::SpriteFrameCache;
using engine::Vec2;
using testutil::LogCapture;
using testutil::PlistFrame;
using testutil::plistText;
using testutil::writePng;
using testutil::writeFileRaw;

class SpriteFrameCacheTest : public scenetest::SceneTest {
protected:
    SpriteFrameCache& frames() { return SpriteFrameCache::instance(); }

    // Sheet "menu.png" (64 x 64) with its list "menu.plist".
    void writeMenuSheet() {
        writePng(asset("menu.png"), 64, 64, {255, 255, 255, 255});
        // The first entry is untrimmed and upright. The second is rotated and trimmed, 10 x 24 out
        // of an original 14 x 30 with offset (1,-2), so rotation, offset and original size each
        // have a value that differs from the plain case.
        writeFileRaw(asset("menu.plist"),
                  plistText({{"SceneMenu/ButtonBermain.png", "{{2,4},{30,20}}", "{0,0}", false, "{30,20}"},
                             {"SceneMenu/Logo.png", "{{34,2},{10,24}}", "{1,-2}", true, "{14,30}"}},
                            "menu.png"));
    }
};

TEST_F(SpriteFrameCacheTest, ReadsRectsOffsetsRotationAndOriginalSizes) {
    writeMenuSheet();
    ASSERT_TRUE(frames().addSpriteFramesWithFile("menu.plist"));
    EXPECT_TRUE(frames().isSpriteFramesWithFileLoaded("menu.plist"));
    EXPECT_EQ(frames().size(), 2u);

    struct Expect {
        const char* name;
        Rect rect;
        bool rotated;
        Vec2 offset;
        Size original;
    };
    // The rotated frame keeps its rect as listed, 10 wide and 24 high; the cache does not swap the
    // sides, so users of the frame have to take the rotation into account.
    const Expect expected[] = {
        {"SceneMenu/ButtonBermain.png", {2, 4, 30, 20}, false, {0, 0}, {30, 20}},
        {"SceneMenu/Logo.png", {34, 2, 10, 24}, true, {1, -2}, {14, 30}},
    };
    auto sheet = engine::TextureCache::instance().getTextureForKey("menu.png");
    // Without this check a missing sheet and frames without a texture would compare equal below.
    ASSERT_NE(sheet, nullptr);
    for (const auto& e : expected) {
        auto f = frames().getSpriteFrameByName(e.name);
        ASSERT_NE(f, nullptr) << e.name;
        EXPECT_EQ(f->getRect(), e.rect) << e.name;
        EXPECT_EQ(f->isRotated(), e.rotated) << e.name;
        EXPECT_EQ(f->getOffset(), e.offset) << e.name;
        EXPECT_EQ(f->getOriginalSize(), e.original) << e.name;
        EXPECT_EQ(f->getName(), e.name);
        EXPECT_EQ(f->getTexture(), sheet) << "frames share the sheet from the texture cache";
    }
}

TEST_F(SpriteFrameCacheTest, AcceptsTheAlternativeKeys) {
    writePng(asset("alt.png"), 32, 32, {0, 0, 0, 255});
    // This list uses the longer key names, and the sheet is named by textureFileName in the
    // metadata. Offset (3,4), rect origin (7,8) and source size 11 x 16 share no numbers, so a
    // value read from the wrong key shows up in the checks below.
    writeFileRaw(asset("alt.plist"), R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>star.png</key><dict>
      <key>aliases</key><array/>
      <key>spriteOffset</key><string>{3,4}</string>
      <key>spriteSize</key><string>{5,6}</string>
      <key>spriteSourceSize</key><string>{11,16}</string>
      <key>textureRect</key><string>{{7,8},{5,6}}</string>
      <key>textureRotated</key><true/>
    </dict>
  </dict>
  <key>metadata</key><dict><key>format</key><integer>3</integer><key>textureFileName</key><string>alt.png</string></dict>
</dict></plist>)");
    ASSERT_TRUE(frames().addSpriteFramesWithFile("alt.plist"));
    auto f = frames().getSpriteFrameByName("star.png");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getRect(), (Rect{7, 8, 5, 6}));
    EXPECT_TRUE(f->isRotated());
    EXPECT_EQ(f->getOffset(), (Vec2{3, 4}));
    EXPECT_EQ(f->getOriginalSize(), (Size{11, 16}));
}

TEST_F(SpriteFrameCacheTest, TheSheetIsFoundNextToTheListOrGivenExplicitly) {
    // The two sheets differ in width, 16 and 40, so the width alone tells which picture a frame
    // ended up with.
    writePng(asset("packs/sub/sheet.png"), 16, 16, {0, 0, 0, 255});
    writePng(asset("other.png"), 40, 40, {0, 0, 0, 255});
    writeFileRaw(asset("packs/sub/a.plist"), plistText({{"a.png", "{{0,0},{8,8}}", "{0,0}", false, "{8,8}"}}, "sheet.png"));
    // The sheet named inside this list does not exist, so loading it below can succeed only
    // through the sheet passed explicitly.
    writeFileRaw(asset("b.plist"), plistText({{"b.png", "{{0,0},{8,8}}", "{0,0}", false, "{8,8}"}}, "missing.png"));
    ASSERT_TRUE(frames().addSpriteFramesWithFile("packs/sub/a.plist"));
    EXPECT_EQ(frames().getSpriteFrameByName("a.png")->getTexture()->getPixelsWide(), 16);
    ASSERT_TRUE(frames().addSpriteFramesWithFile("b.plist", "other.png"));
    EXPECT_EQ(frames().getSpriteFrameByName("b.png")->getTexture()->getPixelsWide(), 40);
}

TEST_F(SpriteFrameCacheTest, LoadingAListTwiceRegistersItsFramesOnce) {
    writeMenuSheet();
    ASSERT_TRUE(frames().addSpriteFramesWithFile("menu.plist"));
    auto first = frames().getSpriteFrameByName("SceneMenu/Logo.png");
    ASSERT_TRUE(frames().addSpriteFramesWithFile("menu.plist"));
    // The full path must count as the same list as the short name, otherwise the frames would be
    // registered a second time.
    ASSERT_TRUE(frames().addSpriteFramesWithFile(asset("menu.plist")));
    EXPECT_EQ(frames().size(), 2u);
    // Comparing pointers shows that the original frame object stayed in place and was not replaced
    // by an equal one.
    EXPECT_EQ(frames().getSpriteFrameByName("SceneMenu/Logo.png"), first);
}

TEST_F(SpriteFrameCacheTest, RemovingOneListLeavesTheOthers) {
    writeMenuSheet();
    writePng(asset("game.png"), 32, 32, {0, 0, 0, 255});
    writeFileRaw(asset("game.plist"), plistText({{"Game/Star.png", "{{0,0},{8,8}}", "{0,0}", false, "{8,8}"},
                                              {"Game/Moon.png", "{{8,0},{8,8}}", "{0,0}", false, "{8,8}"}},
                                             "game.png"));
    ASSERT_TRUE(frames().addSpriteFramesWithFile("menu.plist"));
    ASSERT_TRUE(frames().addSpriteFramesWithFile("game.plist"));
    // This frame borrows the texture of a listed frame but belongs to no list itself, so removing
    // a list must leave it alone. It brings the count to 2 + 2 + 1 = 5.
    frames().addSpriteFrame(engine::SpriteFrame::create(frames().findSpriteFrame("Game/Star.png")->getTexture()),
                            "handmade.png");
    EXPECT_EQ(frames().size(), 5u);

    frames().removeSpriteFramesFromFile("menu.plist");
    EXPECT_FALSE(frames().isSpriteFramesWithFileLoaded("menu.plist"));
    EXPECT_TRUE(frames().isSpriteFramesWithFileLoaded("game.plist"));
    // These checks use the quiet lookup, since absence is the expected answer and
    // getSpriteFrameByName would log it.
    EXPECT_EQ(frames().findSpriteFrame("SceneMenu/ButtonBermain.png"), nullptr);
    EXPECT_EQ(frames().findSpriteFrame("SceneMenu/Logo.png"), nullptr);
    EXPECT_NE(frames().findSpriteFrame("Game/Star.png"), nullptr);
    EXPECT_NE(frames().findSpriteFrame("Game/Moon.png"), nullptr);
    EXPECT_NE(frames().findSpriteFrame("handmade.png"), nullptr);

    // Read again after removal: the list is loaded anew.
    ASSERT_TRUE(frames().addSpriteFramesWithFile("menu.plist"));
    // This would still be null if removal dropped the frames but left the list marked as loaded,
    // because a loaded list is not registered again.
    EXPECT_NE(frames().findSpriteFrame("SceneMenu/Logo.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, ANameTakenOverByALaterListSurvivesRemovalOfTheFirst) {
    writePng(asset("one.png"), 8, 8, {0, 0, 0, 255});
    writePng(asset("two.png"), 16, 16, {0, 0, 0, 255});
    writeFileRaw(asset("one.plist"), plistText({{"shared.png", "{{0,0},{4,4}}", "{0,0}", false, "{4,4}"}}, "one.png"));
    writeFileRaw(asset("two.plist"), plistText({{"shared.png", "{{0,0},{6,6}}", "{0,0}", false, "{6,6}"}}, "two.png"));
    ASSERT_TRUE(frames().addSpriteFramesWithFile("one.plist"));
    ASSERT_TRUE(frames().addSpriteFramesWithFile("two.plist"));
    // The name now belongs to the second list. Removal has to respect that takeover; erasing each
    // name found in the first list would also drop the newer frame.
    frames().removeSpriteFramesFromFile("one.plist");
    auto f = frames().findSpriteFrame("shared.png");
    ASSERT_NE(f, nullptr);
    // The size tells the two frames apart: 6 x 6 comes from the second list, 4 x 4 from the first.
    EXPECT_EQ(f->getRect().size, (Size{6, 6}));
}

TEST_F(SpriteFrameCacheTest, AbsentFrameGivesNullAndOneLogLineNamingIt) {
    LogCapture log;
    EXPECT_EQ(frames().getSpriteFrameByName("SceneMenu/Nope.png"), nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("SceneMenu/Nope.png"), std::string::npos) << log.lines()[0];
    // Clearing drops the line of the first lookup, so the emptiness check below speaks for the
    // quiet lookup alone.
    log.clear();
    EXPECT_EQ(frames().findSpriteFrame("SceneMenu/Nope.png"), nullptr);
    EXPECT_TRUE(log.lines().empty()) << "the quiet lookup logs nothing";
}

TEST_F(SpriteFrameCacheTest, MissingListOrSheetRegistersNothingWithOneLogLine) {
    writeFileRaw(asset("nosheet.plist"), plistText({{"n.png", "{{0,0},{4,4}}", "{0,0}", false, "{4,4}"}}, "gone.png"));
    // The text breaks off with its elements still open, so the file exists but cannot be parsed as
    // a list.
    writeFileRaw(asset("garbage.plist"), "<plist><dict><key>frames</key>");
    struct Case {
        const char* list;
        const char* logged;
    };
    // The second column is the file the log line has to name. For a list whose sheet is absent
    // that is the sheet, gone.png, not the list that refers to it.
    const Case cases[] = {{"absent.plist", "absent.plist"}, {"nosheet.plist", "gone.png"},
                          {"garbage.plist", "garbage.plist"}};
    for (const auto& c : cases) {
        // A new capture per case starts without lines, which keeps the count of one from including
        // earlier cases.
        LogCapture log;
        EXPECT_FALSE(frames().addSpriteFramesWithFile(c.list)) << c.list;
        EXPECT_FALSE(frames().isSpriteFramesWithFileLoaded(c.list)) << c.list;
        ASSERT_EQ(log.lines().size(), 1u) << c.list;
        EXPECT_NE(log.lines()[0].find(c.logged), std::string::npos) << log.lines()[0];
    }
    // The list without a sheet is readable and does describe a frame, so this also shows that
    // nothing is registered before the sheet has been found.
    EXPECT_EQ(frames().size(), 0u);
}

TEST_F(SpriteFrameCacheTest, AsyncAddRegistersTheFramesOnceTheSheetIsDecoded) {
    writeMenuSheet();
    // Collecting the answers in a list shows how often the callback ran as well as what it said.
    // The callbacks hold it by reference, so it has to outlive them.
    std::vector<bool> answers;
    frames().addSpriteFramesWithFileAsync("menu.plist", "", [&](bool registered) { answers.push_back(registered); });
    // Until a frame is stepped there is no answer, no loaded mark and no frame: a caller must not
    // look up names right after the call.
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(frames().isSpriteFramesWithFileLoaded("menu.plist"));
    EXPECT_EQ(frames().findSpriteFrame("SceneMenu/Logo.png"), nullptr);
    // The decoded sheet is taken up during a frame, and the frames are registered and the callback
    // answered in that same step.
    testutil::frame(1.0 / 60);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(frames().isSpriteFramesWithFileLoaded("menu.plist"));
    ASSERT_NE(frames().findSpriteFrame("SceneMenu/Logo.png"), nullptr);
    EXPECT_EQ(frames().findSpriteFrame("SceneMenu/Logo.png")->getTexture(),
              engine::TextureCache::instance().getTextureForKey("menu.png"));
    // Loaded: answered at once.
    frames().addSpriteFramesWithFileAsync("menu.plist", "", [&](bool registered) { answers.push_back(registered); });
    // No frame was stepped since the second call, so its answer came from within the call itself.
    // A callback must be ready to run before the call returns.
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
}

TEST_F(SpriteFrameCacheTest, AListLoadedWhileItsAsyncAddDecodesKeepsItsFrames) {
    writeMenuSheet();
    bool answered = false;
    frames().addSpriteFramesWithFileAsync("menu.plist", "", [&](bool registered) { answered = registered; });
    // The direct load overtakes the pending one. When the decoded sheet arrives later, the list is
    // already registered, so the pending add has to answer true without registering its frames
    // again.
    ASSERT_TRUE(frames().addSpriteFramesWithFile("menu.plist"));
    // Taken before the frame is stepped, so the comparison below notices a frame object that was
    // replaced when the decode finished.
    auto logo = frames().findSpriteFrame("SceneMenu/Logo.png");
    testutil::frame(1.0 / 60);
    EXPECT_TRUE(answered);
    EXPECT_EQ(frames().findSpriteFrame("SceneMenu/Logo.png"), logo) << "registered once";
    EXPECT_EQ(frames().size(), 2u);
}

TEST_F(SpriteFrameCacheTest, AsyncAddOfAMissingListOrSheetAnswersFalseWithOneLogLine) {
    writeFileRaw(asset("nosheet.plist"), plistText({{"n.png", "{{0,0},{4,4}}", "{0,0}", false, "{4,4}"}}, "gone.png"));
    struct Case {
        const char* list;
        const char* logged;
        bool atOnce;  // answered before any frame
    };
    // A list that cannot be read is known at once and answered within the call. A missing sheet
    // comes to light later, so that answer waits for a frame.
    const Case cases[] = {{"absent.plist", "absent.plist", true}, {"nosheet.plist", "gone.png", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        LogCapture log;
        std::vector<bool> answers;
        frames().addSpriteFramesWithFileAsync(c.list, "", [&](bool registered) { answers.push_back(registered); });
        EXPECT_EQ(answers.size(), c.atOnce ? 1u : 0u);
        testutil::frame(1.0 / 60);
        // Checked after the frame in both cases, this also shows that an answer given at once is
        // not followed by a second one.
        EXPECT_EQ(answers, std::vector<bool>{false});
        EXPECT_FALSE(frames().isSpriteFramesWithFileLoaded(c.list));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(c.logged), std::string::npos) << log.lines()[0];
    }
    EXPECT_EQ(frames().size(), 0u);
}

TEST_F(SpriteFrameCacheTest, AddSpriteFrameNamesAnUnnamedFrame) {
    // 2 x 2 pixels of four bytes each make the 16 bytes.
    auto tex = engine::Texture2D::createWithRGBA(2, 2, std::vector<uint8_t>(16, 255));
    auto unnamed = engine::SpriteFrame::create(tex);
    auto named = engine::SpriteFrame::create(tex, "kept.png");
    frames().addSpriteFrame(unnamed, "given.png");
    // The name a frame is stored under and the frame's own name are separate. An unnamed frame
    // takes the key as its name, while this one is found as alias.png and still calls itself
    // kept.png.
    frames().addSpriteFrame(named, "alias.png");
    EXPECT_EQ(frames().getSpriteFrameByName("given.png"), unnamed);
    EXPECT_EQ(unnamed->getName(), "given.png");
    EXPECT_EQ(frames().getSpriteFrameByName("alias.png"), named);
    EXPECT_EQ(named->getName(), "kept.png");
    frames().removeSpriteFrameByName("given.png");
    EXPECT_EQ(frames().findSpriteFrame("given.png"), nullptr);
}

}  // namespace
