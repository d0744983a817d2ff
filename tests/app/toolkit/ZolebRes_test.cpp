// ZolebRes without a host VM: buttons and their pressed look, texture packs, the resources root, the
// package file's marker and the extraction of password-protected archives.
#include "toolkit/ZolebRes.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/director/Director.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "support/AppReset.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/Pictures.h"
#include "support/SpriteSheet.h"
#include "support/TempFolder.h"
#include "support/ZipFixture.h"
#include "toolkit/ZolebUserData.h"

namespace {

// The fixture pictures' colour.
constexpr engine::Color4B kGrey{200, 200, 200, 200};

namespace fs = std::filesystem;
using testutil::LogCapture;

// GoogleTest builds a fresh fixture object per test, so the two folder members are new each time
// too. Files one test writes as assets or extracts into the writable folder are not there for the
// next one.
class ZolebResTest : public testutil::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        auto& files = engine::FileUtils::instance();
        files.setAssetRoot(assets.path());
        files.setWritablePath(writable.path());
        ZolebUserData::init();
    }
    // The fallback is true, so a key that was never written reads as loaded. A false result
    // therefore means something stored false, which is how a missing picture or pack shows up in
    // these tests.
    bool assetLoaded() { return engine::UserDefault::instance().getBoolForKey("assetLoaded", true); }

    testutil::TempFolder assets;
    testutil::TempFolder writable;
};

// --- buttons ---

bool isGrey(const engine::Node* n) { return n->getColor() == engine::colors::kGray; }
bool isWhite(const engine::Node* n) { return n->getColor() == engine::Color3B(255, 255, 255); }

// fy counts upwards from the bottom edge, so ANCHOR_TOP has fy 1. The offsets follow from the
// shrink: at 0.99 a 200 x 100 image measures 198 x 99, which leaves 2 units across and 1 up to
// share out. ANCHOR_RIGHT (1, 0.5) takes 2 * 1 = 2 and 1 * 0.5 = 0.5.
struct AnchorCase {
    int anchor;
    float fx, fy;  // fraction of the image that stays put
    float x, y;    // pressed-image offset on a 200 x 100 image
};

// From the anchor table: offset ((w - 0.99 w) fx, (h - 0.99 h) fy); 9 and -1 act as top-left.
const std::vector<AnchorCase> kAnchors = {
    {ZolebRes::ANCHOR_CENTER, 0.5f, 0.5f, 1, 0.5f},    {ZolebRes::ANCHOR_TOP, 0.5f, 1, 1, 1},
    {ZolebRes::ANCHOR_TOP_RIGHT, 1, 1, 2, 1},          {ZolebRes::ANCHOR_RIGHT, 1, 0.5f, 2, 0.5f},
    {ZolebRes::ANCHOR_BOTTOM_RIGHT, 1, 0, 2, 0},       {ZolebRes::ANCHOR_BOTTOM, 0.5f, 0, 1, 0},
    {ZolebRes::ANCHOR_BOTTOM_LEFT, 0, 0, 0, 0},        {ZolebRes::ANCHOR_LEFT, 0, 0.5f, 0, 0.5f},
    {ZolebRes::ANCHOR_TOP_LEFT, 0, 1, 0, 1},           {9, 0, 1, 0, 1},
    {-1, 0, 1, 0, 1},
};

// The anchor's point of a shrunk image (scaled about its lower-left corner) in the item's space.
engine::Vec2 anchorPointOf(const engine::Node* image, float fx, float fy) {
    // The content size is the size before scaling, so the scale has to be multiplied in here. The
    // position is taken as the image's lower-left corner.
    const engine::Size s = image->getContentSize();
    return {image->getPosition().x + image->getScaleX() * s.width * fx,
            image->getPosition().y + image->getScaleY() * s.height * fy};
}

// The expected numbers hold for a 200 x 100 image only. A picture of another size would need its
// own offsets in AnchorCase.
void expectPressedLook(const engine::Node* image, const AnchorCase& c) {
    EXPECT_FLOAT_EQ(image->getScaleX(), 0.99f);
    EXPECT_FLOAT_EQ(image->getScaleY(), 0.99f);
    EXPECT_TRUE(isGrey(image));
    EXPECT_NEAR(image->getPosition().x, c.x, 1e-4);
    EXPECT_NEAR(image->getPosition().y, c.y, 1e-4);
    // The anchor's point stays where the full-size image has it.
    const engine::Vec2 p = anchorPointOf(image, c.fx, c.fy);
    // For ANCHOR_TOP_RIGHT the offset is (2, 1), so the point is 2 + 0.99 * 200 = 200 and 1 + 0.99
    // * 100 = 100, the corner of the full-size image. The tolerance absorbs float rounding.
    EXPECT_NEAR(p.x, 200 * c.fx, 1e-3);
    EXPECT_NEAR(p.y, 100 * c.fy, 1e-3);
}

// Plain means full size, at the item's origin and with a white tint, which leaves the picture's
// own colours as they are.
void expectPlain(const engine::Node* image) {
    EXPECT_FLOAT_EQ(image->getScaleX(), 1.f);
    EXPECT_EQ(image->getPosition(), engine::Vec2(0, 0));
    EXPECT_TRUE(isWhite(image));
}

// The two pictures differ in size so a test can tell from the content size which file ended up in
// which slot. btn.png has to stay 200 x 100, because the offsets in kAnchors are worked out for
// it.
class ZolebResButtonTest : public ZolebResTest {
protected:
    void SetUp() override {
        ZolebResTest::SetUp();
        testutil::writePng(assets.path() + "internal/btn.png", 200, 100, kGrey);
        testutil::writePng(assets.path() + "internal/off.png", 120, 60, kGrey);
    }
};

TEST_F(ZolebResButtonTest, PressedImageShrinksAboutTheAnchorForEveryAnchor) {
    for (const auto& c : kAnchors) {
        SCOPED_TRACE("anchor " + std::to_string(c.anchor));
        int clicks = 0;
        auto oneImage = ZolebRes::createButton("internal/btn.png", [&](engine::MenuItem*) { ++clicks; }, c.anchor, true);
        // The last argument is the swap flag. With false the pressed look goes on the selected
        // image, so this two-file form can share its checks with the one-file form above.
        auto full = ZolebRes::createButton("internal/btn.png", "internal/off.png", nullptr, c.anchor, true, false);
        for (auto* item : {oneImage.get(), full.get()}) {
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->getContentSize(), engine::Size(200, 100));
            expectPlain(item->getNormalImage());
            expectPressedLook(item->getSelectedImage(), c);
            // createButton greys the disabled image, unscaled and in place.
            EXPECT_TRUE(isGrey(item->getDisabledImage()));
            EXPECT_FLOAT_EQ(item->getDisabledImage()->getScaleX(), 1.f);
        }
        // 120 x 60 is the size of off.png, so the disabled slot was filled from the second name
        // and not from a copy of the normal picture.
        EXPECT_EQ(full->getDisabledImage()->getContentSize(), engine::Size(120, 60));
        oneImage->activate();
        EXPECT_EQ(clicks, 1);

        // getButtonPosition is given the unshrunk normal image and returns the offset the pressed
        // one needs. It has to agree with where createButton put the selected image.
        auto pair = ZolebRes::getButtonPosition(oneImage->getNormalImage(), c.anchor);
        EXPECT_NEAR(pair.first, c.x, 1e-4);
        EXPECT_NEAR(pair.second, c.y, 1e-4);
    }
}

TEST_F(ZolebResButtonTest, SwapPutsThePressedLookOnTheNormalImage) {
    for (const auto& c : kAnchors) {
        SCOPED_TRACE("anchor " + std::to_string(c.anchor));
        auto item = ZolebRes::createButton("internal/btn.png", "internal/off.png", nullptr, c.anchor, true, true);
        expectPressedLook(item->getNormalImage(), c);
        expectPlain(item->getSelectedImage());
        // Swapping also changes the disabled image: here it is untinted, while the same call with
        // the flag false greys it.
        expectPlain(item->getDisabledImage());
    }
}

TEST_F(ZolebResButtonTest, OtherFormsOfButtons) {
    // Without a callback: activating does nothing, and nothing breaks.
    auto silent = ZolebRes::createButton("internal/btn.png", ZolebRes::ANCHOR_CENTER, true);
    silent->activate();
    // The kAnchors indexes used in this test rely on the order of the table: 0 is the centre, 2
    // the top right and 6 the bottom left. Inserting a row above them would compare against the
    // wrong anchor.
    expectPressedLook(silent->getSelectedImage(), kAnchors[0]);

    // initButton: the disabled image stays untinted.
    auto item = engine::MenuItemSprite::create(nullptr, nullptr);
    // The item starts without any images, so whatever the checks below find was put there by
    // initButton.
    ZolebRes::initButton(item.get(), "internal/btn.png", nullptr, ZolebRes::ANCHOR_TOP_RIGHT, true);
    expectPlain(item->getNormalImage());
    expectPressedLook(item->getSelectedImage(), kAnchors[2]);
    expectPlain(item->getDisabledImage());

    // The full initButton form matches createButton.
    ZolebRes::initButton(item.get(), "internal/btn.png", "internal/off.png", nullptr, ZolebRes::ANCHOR_BOTTOM_LEFT, true,
                         false);
    // The same item is set up a second time. The pressed offset moves from (2, 1) to (0, 0) and
    // the disabled image turns from plain to grey, so the second call replaces what the first one
    // left.
    expectPressedLook(item->getSelectedImage(), kAnchors[6]);
    EXPECT_TRUE(isGrey(item->getDisabledImage()));

    // Three images: used as they are.
    auto three = ZolebRes::createButton("internal/btn.png", "internal/off.png", "internal/btn.png", nullptr,
                                        ZolebRes::ANCHOR_CENTER, true);
    expectPlain(three->getNormalImage());
    expectPlain(three->getSelectedImage());
    expectPlain(three->getDisabledImage());
    // The second name fills the selected slot, so the size is that of off.png. No shrink or tint
    // is applied when a picture is given for the pressed state.
    EXPECT_EQ(three->getSelectedImage()->getContentSize(), engine::Size(120, 60));
}

// A missing picture must not give a null item or a null image, since callers go on to use both.
// The failure is reported through the log and the stored flag instead.
TEST_F(ZolebResButtonTest, AButtonWithAMissingImageIsStillBuilt) {
    LogCapture log;
    auto item = ZolebRes::createButton("internal/none.png", ZolebRes::ANCHOR_CENTER, true);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->getNormalImage(), nullptr);
    EXPECT_EQ(item->getContentSize(), engine::Size(0, 0));
    // One line per image made: normal, pressed, disabled.
    EXPECT_EQ(log.countExactly("HILANG internal/none.png"), 3u);
    EXPECT_FALSE(assetLoaded());

    // A frame no pack holds: an empty sprite, no HILANG, "assetLoaded" untouched.
    engine::UserDefault::instance().setBoolForKey("assetLoaded", true);
    // The three lines logged for the first button have to go, because the check below accepts no
    // line that starts with HILANG.
    log.clear();
    auto framed = ZolebRes::createButton("SceneMenu/Absent.png", ZolebRes::ANCHOR_CENTER, false);
    ASSERT_NE(framed->getNormalImage(), nullptr);
    EXPECT_TRUE(log.startingWith("HILANG").empty());
    EXPECT_TRUE(assetLoaded());
}

// --- texture packs ---

class ZolebResPackTest : public ZolebResTest {
protected:
    // The frame list names its picture without a folder, so the two files have to lie side by side
    // in tpack/. The sheet is 64 x 64, and the frame rectangles passed in should fit inside it.
    void writePack(const std::string& name, const std::vector<testutil::PackFrame>& frames) {
        testutil::writePng(assets.path() + "tpack/" + name + ".png", 64, 64, kGrey);
        testutil::writeFileRaw(assets.path() + "tpack/" + name + ".plist", testutil::plistText(frames, name + ".png"));
    }
    engine::SpriteFrameCache& frames() { return engine::SpriteFrameCache::instance(); }
};

TEST_F(ZolebResPackTest, LoadingTwiceRegistersTheFramesOnce) {
    writePack("A", {{"a1.png", 0, 0, 10, 10}, {"a2.png", 10, 0, 20, 10}});
    LogCapture log;
    ZolebRes::loadTexturePack("A");
    ASSERT_NE(frames().findSpriteFrame("a1.png"), nullptr);
    const auto first = frames().findSpriteFrame("a2.png");
    // The count is taken after the first load, so the comparison below shows that a repeated load
    // adds no entries. Object identity is checked as well, because reading the list again could
    // replace the frames and leave the count unchanged.
    const size_t count = frames().size();
    ZolebRes::loadTexturePack("A");
    EXPECT_EQ(frames().size(), count);
    // The same frame objects: the list was not read again.
    EXPECT_EQ(frames().findSpriteFrame("a2.png"), first);
    EXPECT_TRUE(log.startingWith("HILANG").empty());
    EXPECT_TRUE(assetLoaded());

    auto sprite = ZolebRes::createSprite("a2.png", false);
    EXPECT_EQ(sprite->getContentSize(), engine::Size(20, 10));
    // In mode 1 a name that is not direct is looked up among the registered frames, so the sprite
    // reports the bare frame name and no file path.
    EXPECT_EQ(sprite->getSpriteFrameName(), "a2.png");
}

TEST_F(ZolebResPackTest, UnloadingRemovesOnlyThatPacksFrames) {
    writePack("A", {{"a1.png", 0, 0, 10, 10}});
    writePack("B", {{"b1.png", 0, 0, 10, 10}});
    ZolebRes::loadTexturePack("A");
    ZolebRes::loadTexturePack("B");

    // Unloading a pack that was never loaded has to leave the frames of the others alone.
    ZolebRes::unloadTexturePack("Never");
    EXPECT_NE(frames().findSpriteFrame("a1.png"), nullptr);
    EXPECT_NE(frames().findSpriteFrame("b1.png"), nullptr);

    ZolebRes::unloadTexturePack("A");
    EXPECT_EQ(frames().findSpriteFrame("a1.png"), nullptr);
    EXPECT_NE(frames().findSpriteFrame("b1.png"), nullptr);

    // Loaded again after the unload: the frames come back.
    ZolebRes::loadTexturePack("A");
    // This fails if unloading drops the frames but still remembers the pack as loaded, because the
    // second load would then be skipped as a repeat.
    EXPECT_NE(frames().findSpriteFrame("a1.png"), nullptr);
}

TEST_F(ZolebResPackTest, AMissingPackIsMarkedAndAddsNothing) {
    LogCapture log;
    ZolebRes::loadTexturePack("Gone");
    EXPECT_EQ(log.countExactly("HILANG tpack/Gone"), 1u);
    EXPECT_FALSE(assetLoaded());
    // The total is compared with zero, so this also relies on the frame cache being empty when the
    // test begins.
    EXPECT_EQ(frames().size(), 0u);
}

TEST_F(ZolebResPackTest, AnAsyncLoadRegistersTheFramesOnTheNextFrameAndSaysSoOnce) {
    // The test thread is named as the director's main thread before the load starts, because this
    // same thread steps the frame that delivers the result.
    engine::Director::instance().setMainThread(std::this_thread::get_id());
    writePack("A", {{"a1.png", 0, 0, 10, 10}});
    LogCapture log;
    int done = 0;
    ZolebRes::loadTexturePackAsync("A", [&] { ++done; });
    // While there is a picture to load, the callback must not run inside the call itself. Both the
    // frames and the callback wait for the frame stepped below.
    EXPECT_EQ(done, 0);
    EXPECT_EQ(frames().findSpriteFrame("a1.png"), nullptr);
    testutil::frame(1.0 / 60);
    EXPECT_EQ(done, 1);
    EXPECT_NE(frames().findSpriteFrame("a1.png"), nullptr);
    EXPECT_TRUE(log.startingWith("HILANG").empty());
    EXPECT_TRUE(assetLoaded());
}

TEST_F(ZolebResPackTest, AnAsyncLoadWithNothingToWaitForSaysSoAtOnce) {
    writePack("A", {{"a1.png", 0, 0, 10, 10}});
    // Pack A is registered up front, so the first case below asks for something that is already
    // there.
    ZolebRes::loadTexturePack("A");
    struct Case {
        const char* pack;
        int mode;
        bool marked;  // "HILANG tpack/<pack>" and "assetLoaded" false
    };
    // Pack B is never written to disk. In modes 0 and 2 it still goes unmarked, because packs are
    // not looked for there at all, while the equally absent "Gone" is marked in mode 1.
    const Case cases[] = {{"A", 1, false}, {"Gone", 1, true}, {"B", 0, false}, {"B", 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pack) + " in mode " + std::to_string(c.mode));
        // The flag is stored and outlives a pass, so the false left by "Gone" would spoil the
        // cases after it.
        engine::UserDefault::instance().setBoolForKey("assetLoaded", true);
        ZolebRes::mode = c.mode;
        LogCapture log;
        int done = 0;
        ZolebRes::loadTexturePackAsync(c.pack, [&] { ++done; });
        // No frame is stepped in this loop, so the callback has to have run before
        // loadTexturePackAsync returned. It runs for a missing pack too, so a caller waiting on it
        // is not left hanging.
        EXPECT_EQ(done, 1);
        EXPECT_EQ(log.countExactly(std::string("HILANG tpack/") + c.pack), c.marked ? 1u : 0u);
        EXPECT_EQ(assetLoaded(), !c.marked);
    }
    // The mode is static state shared by the whole class, so it is put back after the loop has
    // changed it.
    ZolebRes::mode = 1;
}

TEST_F(ZolebResPackTest, OnlyModeOneLoadsPacks) {
    writePack("A", {{"a1.png", 0, 0, 10, 10}});
    for (int mode : {0, 2}) {
        ZolebRes::mode = mode;
        ZolebRes::loadTexturePack("A");
        EXPECT_EQ(frames().findSpriteFrame("a1.png"), nullptr) << "mode " << mode;
    }
    ZolebRes::mode = 1;
    ZolebRes::loadTexturePack("A");
    ZolebRes::mode = 0;
    // The mode gates unloading as well: a pack loaded in mode 1 keeps its frames when the unload
    // is asked for in mode 0.
    ZolebRes::unloadTexturePack("A");
    EXPECT_NE(frames().findSpriteFrame("a1.png"), nullptr);
}

// --- resources root ---

TEST_F(ZolebResTest, TheRootIsReloadedWhileItIsShort) {
    EXPECT_EQ(ZolebRes::getResourcesPath(), "");
    // Every call reads the store again while the root is 4 characters or shorter.
    ZolebUserData::SaveStringData("resourcespath", "abc/");
    // "abc/" is exactly 4 characters, the longest root that is still read again. The next one has
    // 16, so the empty value stored after it is no longer picked up.
    EXPECT_EQ(ZolebRes::getResourcesPath(), "abc/");
    ZolebUserData::SaveStringData("resourcespath", "/data/Resources/");
    EXPECT_EQ(ZolebRes::getResourcesPath(), "/data/Resources/");
    // Longer than 4: kept.
    ZolebUserData::SaveStringData("resourcespath", "");
    EXPECT_EQ(ZolebRes::getResourcesPath(), "/data/Resources/");
}

TEST_F(ZolebResTest, BasenameIsTheFolderPart) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a/b/c.zip", "a/b"}, {"a\\b\\c.zip", "a\\b"}, {"c.zip", "c.zip"}, {"/c.zip", ""}, {"a/b\\c", "a/b"}};
    // The cut is made at the last separator of either kind, so "a/b\\c" gives "a/b". A name with
    // no separator comes back whole, and a file directly under "/" gives an empty folder.
    for (const auto& [path, folder] : cases) EXPECT_EQ(ZolebRes::basename(path), folder) << path;
}

// --- the package file's marker ---

std::vector<unsigned char> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

TEST(ZolebResMarker, TheMarkerIsCutWhereItFirstStarts) {
    const std::string m = ZolebRes::kArchiveMarker;
    // Several expected results below drop six bytes by hand, as in "abcdefghij" giving "ghij".
    // They are wrong for a marker of any other length, so the test stops here if it changes.
    ASSERT_EQ(m.size(), 6u);
    // 19999 is the last offset at which a marker is still found. One byte further on it counts as
    // absent: the first six bytes are dropped and the marker stays in the data.
    const std::string before19999(19999, 'x');
    const std::string before20000(20000, 'x');
    struct Case {
        const char* what;
        std::string data;
        std::string rest;
    };
    const std::vector<Case> cases = {
        {"at 0", m + "PK-rest", "PK-rest"},
        {"at 19999", before19999 + m + "tail", before19999 + "tail"},
        {"at 20000: not searched, first 6 dropped", before20000 + m + "t", before20000.substr(6) + m + "t"},
        {"absent", "abcdefghij", "ghij"},
        {"first of two", "ab" + m + "cd" + m, "abcd" + m},
        {"at the very end", "abc" + m, "abc"},
        {"cut off by the end", "abcdefgh" + m.substr(0, 3), "gh" + m.substr(0, 3)},
        {"exactly the marker", m, ""},
        {"six bytes, no marker", "abcdef", ""},
    };
    // Exactly six bytes go in each case, either the first marker found or else the start of the
    // data. A second marker is kept, and one cut short by the end of the data does not count as a
    // marker.
    for (const auto& c : cases)
        EXPECT_EQ(ZolebRes::stripArchiveMarker(bytesOf(c.data)), bytesOf(c.rest)) << c.what;
}

TEST(ZolebResMarker, AFileShorterThanTheMarkerGivesNothing) {
    for (std::string data : {"", "a", "abcde"}) EXPECT_TRUE(ZolebRes::stripArchiveMarker(bytesOf(data)).empty()) << data;
}

// --- extraction ---

using Entry = testutil::ZipEntry;

void writeZip(const std::string& path, const std::vector<Entry>& entries, const std::string& password) {
    testutil::writeFileRaw(path, testutil::makeZip(entries, password));
}

// Every file and folder under root, relative, sorted.
std::vector<std::string> treeOf(const std::string& root) {
    // Folders get a trailing slash so they cannot be mistaken for files. The list is sorted
    // because directory iteration has no defined order and the results are compared as whole
    // vectors.
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        out.push_back(fs::relative(e.path(), root).generic_string() + (e.is_directory() ? "/" : ""));
    std::sort(out.begin(), out.end());
    return out;
}

class ZolebResUnzipTest : public ZolebResTest {
protected:
    void SetUp() override {
        ZolebResTest::SetUp();
        // The folder has to exist before treeOf walks it, since the directory iterator throws on a
        // missing path.
        fs::create_directories(target());
    }
    // The archive lives in its own folder under top, so anything written outside it shows.
    std::string top() const { return writable.path() + "top/"; }
    std::string target() const { return top() + "target/"; }
    // unzipFile takes no destination: files land in the folder that holds the archive. Putting
    // dat.zip here makes target() the destination, and it also means the archive itself is listed
    // for as long as it is kept.
    std::string archive() const { return target() + "dat.zip"; }
};

// The password has two parts. In the package test further down the second part is the content of
// log_xs.bdc; here a fixed text takes its place.
const std::string kPassword = ZolebRes::archivePasswordPiece() + "fromfile";
const std::string kBig(20000, 'q');  // more than two copy chunks

// Outcome and progress are separate expectations. A wrong password fails and still ends at
// "(done)", while an empty archive succeeds and shows "(0/0)".
struct UnzipCase {
    const char* what;
    std::vector<Entry> entries;
    std::string zipPassword;  // what the archive was made with
    std::string password;     // what the extraction is given
    bool truncate;
    bool ok;
    std::vector<std::string> tree;  // under target, the archive included while it is kept
    std::string progress;
};

TEST_F(ZolebResUnzipTest, ExtractsWhatItMayAndReportsTheOutcome) {
    // There is no entry for "dir/sub/", yet it is expected in the tree, so the extraction has to
    // create missing parent folders for b.txt.
    const std::vector<Entry> nested = {
        {"a.txt", "alpha"}, {"dir/", ""}, {"dir/sub/b.txt", "beta", testutil::deflateStored("beta")}, {"big.bin", kBig}};
    // Entries that would land outside the folder are left out without failing the run, so ok.txt
    // beside them is still extracted and the result is true. Backslashes count as separators too,
    // both for ".." and for ordinary folders.
    const std::vector<UnzipCase> cases = {
        {"nested files", nested, kPassword, kPassword, false, true,
         {"a.txt", "big.bin", "dir/", "dir/sub/", "dir/sub/b.txt"}, "(done)"},
        {"not encrypted, no password", nested, "", "", false, true,
         {"a.txt", "big.bin", "dir/", "dir/sub/", "dir/sub/b.txt"}, "(done)"},
        {"empty archive", {}, kPassword, kPassword, false, true, {}, "(0/0)"},
        {"wrong password", {{"a.txt", "alpha"}}, kPassword, "wrong", false, false, {"dat.zip"}, "(done)"},
        {"truncated archive", nested, kPassword, kPassword, true, false, {"dat.zip"}, "(0/0)"},
        {"entry ../x", {{"../x", "evil"}, {"ok.txt", "fine"}}, kPassword, kPassword, false, true, {"ok.txt"}, "(done)"},
        {"absolute entry", {{"/tmp/ah_abs_entry", "evil"}, {"ok.txt", "fine"}}, kPassword, kPassword, false, true,
         {"ok.txt"}, "(done)"},
        {"nested .. entry", {{"dir/../../y", "evil"}, {"ok.txt", "fine"}}, kPassword, kPassword, false, true,
         {"ok.txt"}, "(done)"},
        {"..\\ entry", {{"..\\x", "evil"}, {"ok.txt", "fine"}}, kPassword, kPassword, false, true, {"ok.txt"}, "(done)"},
        {"backslash folders", {{"dir\\sub\\b.txt", "beta"}}, kPassword, kPassword, false, true,
         {"dir/", "dir/sub/", "dir/sub/b.txt"}, "(done)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The whole top folder goes, not just the target, so a file that one case left beside the
        // target cannot be counted against the next.
        fs::remove_all(top());
        fs::create_directories(target());
        // The counters are static and keep their values between runs. The truncated archive is
        // expected to show "(0/0)", which would say nothing if the numbers of the case before it
        // were still there.
        ZolebRes::unzTotal = 0;
        ZolebRes::unzProcessed = 0;
        writeZip(archive(), c.entries, c.zipPassword);
        if (c.truncate) {
            // A ZIP file keeps its directory at the end, so cutting off the second half removes
            // the list of entries. Nothing can be counted or extracted.
            const std::string bytes = testutil::readFileRaw(archive());
            testutil::writeFileRaw(archive(), bytes.substr(0, bytes.size() / 2));
        }
        LogCapture log;
        // Deletion is asked for in every case, but the archive goes only on success. The failing
        // cases therefore still expect dat.zip in their tree.
        EXPECT_EQ(ZolebRes::unzipFile(archive(), true, c.password), c.ok);
        EXPECT_EQ(ZolebRes::getUnzIsDone(), c.ok);
        EXPECT_EQ(treeOf(target()), c.tree);
        // Nothing lands beside the target folder (nor at the absolute name).
        EXPECT_EQ(treeOf(top()).size(), treeOf(target()).size() + 1);
        // This path is outside the temporary folder, so the tree comparison cannot see it and it
        // needs its own check.
        EXPECT_FALSE(fs::exists("/tmp/ah_abs_entry"));
        EXPECT_EQ(ZolebRes::getUnzipProgress(), c.progress);
        if (c.ok) {
            for (const auto& e : c.entries) {
                // Folder entries have no content to compare, and names with ".." or a leading "/"
                // were skipped by the extraction, so there is no file to read for them.
                if (e.name.back() == '/' || e.name.find("..") != std::string::npos || e.name[0] == '/') continue;
                std::string path = e.name;
                // An entry named dir\sub\b.txt is written as dir/sub/b.txt, so the name is
                // converted the same way before the file is read.
                std::replace(path.begin(), path.end(), '\\', '/');
                EXPECT_EQ(testutil::readFileRaw(target() + path), e.data) << e.name;
            }
        }
    }
}

// Peak resident memory of the process so far, in bytes.
long peakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in kilobytes, hence the factor. The value is a high-water mark that
    // does not fall when memory is freed, so a difference of two readings shows only growth beyond
    // the earlier peak.
    return usage.ru_maxrss * 1024L;
}

TEST_F(ZolebResUnzipTest, AnEntryClaimingHundredsOfMegabytesReservesNothingAndFails) {
    // A hundred-byte archive whose one entry claims 500 MB.
    const std::vector<Entry> claims = {{"a.txt", "alpha", testutil::deflateStored("alpha"), 500u << 20}};
    // Both items are given as C strings because a literal and a std::string side by side would
    // leave the loop's list without a single type to deduce.
    for (const std::string password : {"", kPassword.c_str()}) {
        SCOPED_TRACE(password.empty() ? "plain" : "encrypted");
        writeZip(archive(), claims, password);
        // The archive must really be tiny, so that the large size exists only as a claim in its
        // headers.
        ASSERT_LT(fs::file_size(archive()), 200u);
        const long before = peakResidentBytes();
        EXPECT_FALSE(ZolebRes::unzipFile(archive(), true, password));
        EXPECT_FALSE(ZolebRes::getUnzIsDone());
        // The limit of 64 MB leaves room for ordinary growth and is still far below the claimed
        // 500 MB, so reserving and filling a buffer of the claimed size would break it.
        EXPECT_LT(peakResidentBytes() - before, 64L << 20);
        // The entry does hold five bytes of data, but they do not match the claimed size, so no
        // partly written file may remain.
        EXPECT_FALSE(fs::exists(target() + "a.txt"));
    }
}

TEST_F(ZolebResUnzipTest, SkippedEntriesAreLogged) {
    writeZip(archive(), {{"../x", "evil"}}, "");
    LogCapture log;
    // Leaving out the archive's only entry still counts as success. The log line is the trace it
    // leaves, with the name as it stands in the archive.
    EXPECT_TRUE(ZolebRes::unzipFile(archive(), false, ""));
    EXPECT_EQ(log.countExactly("skipped archive entry outside the folder: ../x"), 1u);
    // Kept when not asked to delete.
    EXPECT_TRUE(fs::exists(archive()));
}

TEST_F(ZolebResUnzipTest, APathWithoutAFolderOrAMissingArchiveFails) {
    // A bare file name has no folder part to extract into. In the next call the folder exists and
    // just the archive is absent, so the two failures have different causes.
    EXPECT_FALSE(ZolebRes::unzipFile("dat.zip", true, ""));
    EXPECT_FALSE(ZolebRes::unzipFile(target() + "absent.zip", true, ""));
    EXPECT_FALSE(ZolebRes::getUnzIsDone());
}

TEST_F(ZolebResUnzipTest, ProgressBeforeAnyExtraction) {
    ZolebRes::unzTotal = 0;
    ZolebRes::unzProcessed = 0;
    EXPECT_EQ(ZolebRes::getUnzipProgress(), "(0/0)");
    // The counters are set by hand to show the text of a run in progress: processed first, then
    // the total. "(done)" does not appear while the two differ.
    ZolebRes::unzTotal = 3;
    ZolebRes::unzProcessed = 2;
    EXPECT_EQ(ZolebRes::getUnzipProgress(), "(2/3)");
}

TEST_F(ZolebResUnzipTest, TheArchiveStartUnpacksThePackageFileOnAnEngineThread) {
    // The package file: bytes before the marker, the marker, then the archive's remaining bytes.
    const std::string zipPath = writable.path() + "made.zip";
    // "tail" has to match the content written to log_xs.bdc below, since the extraction joins the
    // same piece with that file's text to get the password.
    writeZip(zipPath, {{"Resources/sfx/a.txt", "sound"}}, ZolebRes::archivePasswordPiece() + "tail");
    const std::string zip = testutil::readFileRaw(zipPath);
    fs::remove(zipPath);
    // The marker goes in after the archive's first two bytes, so the package is not a readable ZIP
    // until those six bytes are cut out and the two halves meet again.
    testutil::writeFileRaw(assets.path() + "internal/data/zoleb.app", zip.substr(0, 2) + ZolebRes::kArchiveMarker + zip.substr(2));
    testutil::writeFileRaw(assets.path() + "internal/data/log_xs.bdc", "tail");

    ZolebRes::unzipResources();
    // The engine's end joins the extraction thread.
    engine::Director::instance().restart();

    // The root is the writable folder plus "Resources/", which matches the leading folder of the
    // archive's entry. It is also saved, so getResourcesPath can read it back from the store.
    EXPECT_EQ(ZolebRes::respath, writable.path() + "Resources/");
    EXPECT_EQ(ZolebUserData::LoadStringData("resourcespath", ""), writable.path() + "Resources/");
    EXPECT_TRUE(ZolebRes::getUnzIsDone());
    EXPECT_EQ(testutil::readFileRaw(writable.path() + "Resources/sfx/a.txt"), "sound");
    // The rebuilt archive is written to the writable folder for the extraction and has to be gone
    // once that has succeeded.
    EXPECT_FALSE(fs::exists(writable.path() + "dat.zip"));
}

TEST_F(ZolebResUnzipTest, TheArchiveStartKeepsASavedRootAndStopsOnAShortPackageFile) {
    ZolebUserData::SaveStringData("resourcespath", "/saved/root/");
    // Three bytes are fewer than the marker's six, so stripping gives nothing and no dat.zip may
    // be written.
    testutil::writeFileRaw(assets.path() + "internal/data/zoleb.app", "abc");
    ZolebRes::unzipResources();
    engine::Director::instance().restart();
    // A root already in the store wins over the writable folder's "Resources/", and it stays in
    // place although nothing was unpacked.
    EXPECT_EQ(ZolebRes::respath, "/saved/root/");
    EXPECT_FALSE(fs::exists(writable.path() + "dat.zip"));
}

}  // namespace
