// Reading atlases and skeleton data: what the files say ends up in the data, at the asked scale, and
// broken files give nullptr with a log line instead of half a skeleton; read on another thread with
// pictures decoded there, the same data, sharing the texture cache's pages once adopted.
#include "skeleton/SkeletonData.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "SkeletonFixture.h"
#include "engine/scene/TextureCache.h"
#include "skeleton/Atlas.h"

namespace skeletontest {
namespace {

using skeleton::Atlas;
using skeleton::AttachmentLoader;
using skeleton::BoneTimeline;
using skeleton::SkeletonData;

class AtlasRead : public SkeletonFixture {};

// The red region starts at x 4 and is 4 wide on a 12 x 4 page, so u runs from 4/12 to 8/12. It
// fills the page's height, so v runs from 0 to 1.
TEST_F(AtlasRead, RegionsKeepTheirPlaceAndSizeOnThePage) {
    auto atlas = Atlas::createFromFile(path("test.atlas"));
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->pages().size(), 1u);
    EXPECT_EQ(atlas->pages()[0].file, "test.png");
    EXPECT_EQ(atlas->pages()[0].width, 12);
    EXPECT_EQ(atlas->pages()[0].height, 4);
    ASSERT_TRUE(atlas->pages()[0].texture);
    EXPECT_EQ(atlas->pages()[0].texture->getPixelsWide(), 12);

    const skeleton::AtlasRegion* red = atlas->findRegion("red");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->x, 4);
    EXPECT_EQ(red->y, 0);
    EXPECT_EQ(red->width, 4);
    EXPECT_EQ(red->height, 4);
    // Compares addresses: a region points into the atlas's own page list, so that list must not
    // move its pages once regions refer to them.
    EXPECT_EQ(red->page, &atlas->pages()[0]);
    EXPECT_FLOAT_EQ(red->u, 4.f / 12.f);
    EXPECT_FLOAT_EQ(red->u2, 8.f / 12.f);
    EXPECT_FLOAT_EQ(red->v, 0.f);
    EXPECT_FLOAT_EQ(red->v2, 1.f);
    EXPECT_EQ(atlas->findRegion("purple"), nullptr);
}

TEST_F(AtlasRead, PageSizeComesFromThePictureWhenTheAtlasOmitsIt) {
    // No size line here, so the 12 can come only from the picture. Green at x 8 then gives u =
    // 8/12.
    auto atlas = Atlas::createFromText("page: test.png\nregion: green\n  xy: 8, 0\n  size: 4, 4\n", folder_);
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->pages()[0].width, 12);
    EXPECT_FLOAT_EQ(atlas->findRegion("green")->u, 8.f / 12.f);
}

// Each text should be rejected as a whole: no atlas comes back, even where the page before the bad
// line was fine. The last text fails because neither source gives a page size; a missing picture
// with a stated size is still read, as a later test shows.
TEST_F(AtlasRead, BrokenAtlasTextGivesNothingAndLogs) {
    const std::vector<std::string> broken = {
        "region: a\n  xy: 0, 0\n  size: 4, 4\n",                 // region before any page
        "page: test.png\nregion: a\n  xy: 0 0\n  size: 4, 4\n",   // xy without a comma
        "page: test.png\nregion: a\n  size: 4, 4\n",              // no xy
        "page: test.png\nwhat: 1\n",                              // unknown key
        "page: test.png\njust words\n",                           // no colon
        "page: missing.png\nregion: a\n  xy: 0, 0\n  size: 4, 4\n",  // no picture and no size
    };
    for (const auto& text : broken) {
        // A new capture for each text, so that a line logged for one cannot satisfy the check for
        // the next.
        LogCapture log;
        EXPECT_EQ(Atlas::createFromText(text, folder_), nullptr) << text;
        EXPECT_FALSE(log.taggedLines().empty()) << text;
    }
}

// Guards the bounds check against integer overflow. For x = 2147483647 and width 4, a 32-bit sum
// would wrap to -2147483645, which looks smaller than the page width of 12 and would let the
// region through. The same holds for y = 2 with the maximum height. Other rows hold numbers that
// do not fit an int, a negative position, and a plain overrun: 9 + 4 = 13 on a page 12 wide.
TEST_F(AtlasRead, CoordinatesNearTheIntRangeGiveAnErrorOrAFittingRegion) {
    const std::string page = "page: test.png\nsize: 12, 4\n";
    struct Case {
        const char* what;
        std::string region;
        bool read;
    };
    const std::vector<Case> cases = {
        {"x at the int maximum", "region: a\n  xy: 2147483647, 0\n  size: 4, 4\n", false},
        {"height at the int maximum", "region: a\n  xy: 0, 2\n  size: 4, 2147483647\n", false},
        {"both at the maximum", "region: a\n  xy: 2147483647, 2147483647\n  size: 2147483647, 2147483647\n", false},
        {"x past the int range", "region: a\n  xy: 2147483648, 0\n  size: 4, 4\n", false},
        {"width far past the int range", "region: a\n  xy: 0, 0\n  size: 99999999999999999999, 4\n", false},
        {"x at the int minimum", "region: a\n  xy: -2147483648, 0\n  size: 4, 4\n", false},
        {"one pixel past the page", "region: a\n  xy: 9, 0\n  size: 4, 4\n", false},
        {"the whole page", "region: a\n  xy: 0, 0\n  size: 12, 4\n", true},
        {"with a plus sign", "region: a\n  xy: +8, 0\n  size: 4,4\n", true},
    };
    for (const auto& c : cases) {
        LogCapture log;
        auto atlas = Atlas::createFromText(page + c.region, folder_);
        EXPECT_EQ(atlas != nullptr, c.read) << c.what;
        // Ties silence to success: a region that is read must log nothing, and a rejected one must
        // log something.
        EXPECT_EQ(log.taggedLines().empty(), c.read) << c.what;
        // Rejected rows have no atlas to look into; accepted ones must stay within the texture's 0
        // to 1 range.
        if (atlas) {
            EXPECT_LE(atlas->findRegion("a")->u2, 1.f) << c.what;
            EXPECT_LE(atlas->findRegion("a")->v2, 1.f) << c.what;
        }
    }

    // A page claiming the int maximum holds a region at its far edge.
    auto huge = Atlas::createFromText("page: test.png\nsize: 2147483647, 4\nregion: a\n  xy: 2147483643, 0\n  size: 4, 4\n",
                                      folder_);
    // 2147483643 + 4 is exactly 2147483647, the last sum that fits, so the bounds check must not
    // reject it. It also shows that a stated size wins over the picture's real width of 12.
    ASSERT_TRUE(huge);
    EXPECT_FLOAT_EQ(huge->findRegion("a")->u2, 1.f);
}

TEST_F(AtlasRead, MissingFileLogsOnce) {
    LogCapture log;
    EXPECT_EQ(Atlas::createFromFile(path("nowhere.atlas")), nullptr);
    // Exactly one line: the failed file read must not be reported a second time further up.
    EXPECT_EQ(log.taggedLines().size(), 1u);
}

class SkeletonDataRead : public SkeletonFixture {};

// Walks through the fixture's JSON and checks what is stored, including values the JSON leaves
// out: scale 1, a white slot colour, and a region named after its attachment. Bones and slots
// refer to their bone by index, so the hand's parent is 1, the arm, and the root has -1.
TEST_F(SkeletonDataRead, BonesSlotsSkinsAndAnimationsAreRead) {
    auto data = SkeletonData::createFromFiles(path("test.json"), path("test.atlas"));
    ASSERT_TRUE(data);
    ASSERT_EQ(data->bones().size(), 3u);
    EXPECT_EQ(data->bones()[0].parent, -1);
    EXPECT_EQ(data->bones()[2].parent, 1);
    EXPECT_FLOAT_EQ(data->bones()[1].x, 10.f);
    EXPECT_FLOAT_EQ(data->bones()[1].y, 20.f);
    EXPECT_FLOAT_EQ(data->bones()[1].scaleX, 1.f);

    ASSERT_EQ(data->slots().size(), 2u);
    EXPECT_EQ(data->slots()[1].name, "hat");
    EXPECT_EQ(data->slots()[1].bone, 2);
    EXPECT_EQ(data->slots()[1].attachment, "red");
    // The hat slot states no colour, so this is the default.
    EXPECT_EQ(data->slots()[1].color, (engine::Color4B{255, 255, 255, 255}));

    ASSERT_EQ(data->skins().size(), 3u);
    EXPECT_EQ(data->defaultSkin().name(), "default");
    ASSERT_NE(data->findSkin("Big"), nullptr);
    EXPECT_EQ(data->findSkin("Huge"), nullptr);
    const skeleton::RegionAttachment* box = data->defaultSkin().find(0, "box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->regionName, "blue");
    // A region name by itself is just text from the JSON; a non-null pointer shows that it was
    // found in the atlas.
    ASSERT_NE(box->region, nullptr);
    EXPECT_EQ(box->region->name, "blue");
    // Without "region" the attachment shows the region of its own name.
    EXPECT_EQ(data->defaultSkin().find(1, "green")->regionName, "green");

    ASSERT_NE(data->findAnimation("turn"), nullptr);
    // No duration is given for this one, so it comes from the last key, at 1 second.
    EXPECT_FLOAT_EQ(data->findAnimation("turn")->duration(), 1.f);
    // Rotate and translate on the same bone become two separate timelines.
    EXPECT_EQ(data->findAnimation("turn")->boneTimelines().size(), 2u);
    EXPECT_FLOAT_EQ(data->findAnimation("swap")->duration(), 1.f);  // given, longer than its last key
    EXPECT_EQ(data->findAnimation("walk"), nullptr);
}

TEST_F(SkeletonDataRead, AttachmentCornersSitAroundItsCentre) {
    auto data = SkeletonData::createFromJson(kSkeletonJson, nullptr);
    ASSERT_TRUE(data);
    // box: 20 x 10 centred on (0, 5).
    const auto& o = data->defaultSkin().find(0, "box")->offsets;
    EXPECT_EQ(o[0], engine::Vec2(-10, 0));
    EXPECT_EQ(o[1], engine::Vec2(10, 0));
    EXPECT_EQ(o[2], engine::Vec2(-10, 10));
    EXPECT_EQ(o[3], engine::Vec2(10, 10));
}

TEST_F(SkeletonDataRead, ScaleMultipliesLengthsButNotAnglesOrScales) {
    // At 0.5 the arm's (10, 20) becomes (5, 10) and the 20 x 10 box becomes 10 x 5, its centre
    // moving from y 5 to 2.5.
    auto data = SkeletonData::createFromJson(kSkeletonJson, nullptr, 0.5f);
    ASSERT_TRUE(data);
    EXPECT_FLOAT_EQ(data->scale(), 0.5f);
    EXPECT_FLOAT_EQ(data->bones()[1].x, 5.f);
    EXPECT_FLOAT_EQ(data->bones()[1].y, 10.f);
    const skeleton::RegionAttachment* box = data->defaultSkin().find(0, "box");
    EXPECT_FLOAT_EQ(box->width, 10.f);
    EXPECT_FLOAT_EQ(box->height, 5.f);
    EXPECT_FLOAT_EQ(box->y, 2.5f);
    // The same split applies to animation keys: the translate key (10, -20) is halved to (5, -10),
    // while the rotate key stays at 90 degrees.
    for (const auto& t : data->findAnimation("turn")->boneTimelines()) {
        if (t.kind == BoneTimeline::Kind::Translate) {
            EXPECT_FLOAT_EQ(t.keys[1].x, 5.f);
            EXPECT_FLOAT_EQ(t.keys[1].y, -10.f);
        } else {
            EXPECT_FLOAT_EQ(t.keys[1].x, 90.f);
        }
    }
    // A scale key is a factor, not a length, so 3 stays 3.
    for (const auto& t : data->findAnimation("grow")->boneTimelines()) EXPECT_FLOAT_EQ(t.keys[1].x, 3.f);
}

TEST_F(SkeletonDataRead, WithoutAnAtlasAttachmentsKeepGeometryButNoRegion) {
    // Passing no loader is allowed: the skeleton is still built, which lets geometry be checked
    // without pictures.
    auto data = SkeletonData::createFromJson(kSkeletonJson, nullptr);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->defaultSkin().find(0, "box")->region, nullptr);
}

// Unlike a null loader, a loader that cannot find a region is worth a warning, but it does not
// reject the skeleton. The log line has to name the missing region, here `purple`, not just the
// attachment `a`.
TEST_F(SkeletonDataRead, AnAttachmentWhoseRegionIsMissingLogsAndStaysUndrawn) {
    auto atlas = Atlas::createFromFile(path("test.atlas"));
    AttachmentLoader loader(atlas);
    LogCapture log;
    auto data = SkeletonData::createFromJson(
        R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "attachment": "a"}],
            "skins": {"default": {"s": {"a": {"region": "purple", "width": 4, "height": 4}}}}})",
        &loader);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->defaultSkin().find(0, "a")->region, nullptr);
    ASSERT_EQ(log.taggedLines().size(), 1u);
    EXPECT_NE(log.taggedLines()[0].find("purple"), std::string::npos);
}

// Each entry breaks one rule of the format, from syntax to references, order and number ranges.
// The order rules matter because a parent must already have been read when its child names it, and
// keys must not go back in time. Every entry must give exactly one line, so an error found deep in
// the data may not be logged again by the levels above it.
TEST_F(SkeletonDataRead, BrokenSkeletonsGiveNothingAndLogOneLine) {
    const std::vector<std::pair<const char*, std::string>> broken = {
        {"not JSON", "{"},
        {"no bones", R"({"slots": []})"},
        {"parent after child", R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})"},
        {"same bone twice", R"({"bones": [{"name": "a"}, {"name": "a"}]})"},
        {"slot on unknown bone", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "x"}]})"},
        {"bad colour", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "red"}]})"},
        {"skin for unknown slot", R"({"bones": [{"name": "a"}], "skins": {"default": {"s": {}}}})"},
        {"attachment without size",
         R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
             "skins": {"default": {"s": {"x": {"width": 3}}}}})"},
        {"timeline of unknown bone", R"({"bones": [{"name": "a"}], "animations": {"m": {"bones": {"b": {}}}}})"},
        {"unknown timeline kind",
         R"({"bones": [{"name": "a"}], "animations": {"m": {"bones": {"a": {"shear": [{"time": 0}]}}}}})"},
        {"keys going back in time",
         R"({"bones": [{"name": "a"}], "animations": {"m": {"bones": {"a": {"rotate":
             [{"time": 1, "value": 0}, {"time": 0.5, "value": 1}]}}}}})"},
        {"number as text", R"({"bones": [{"name": "a", "x": "1"}]})"},
        {"number past the float range", R"({"bones": [{"name": "a", "x": 1e300}]})"},
        {"duration past the float range",
         R"({"bones": [{"name": "a"}], "animations": {"m": {"duration": -1e39, "bones": {}}}})"},
        {"arrays nested a million deep", std::string(1000000, '[') + std::string(1000000, ']')},
        {"objects nested a million deep inside an animation",
         R"({"bones": [{"name": "a"}], "animations": )" + [] {
             // Opens a million objects, puts a 1 in the innermost and closes them again. The
             // brackets balance, so the depth is the problem rather than the syntax; a reader that
             // recurses without a limit would run out of stack instead of returning null.
             std::string s;
             for (int i = 0; i < 1000000; ++i) s += R"({"m":)";
             return s + "1" + std::string(1000000, '}');
         }() + "}"},
    };
    for (const auto& [what, json] : broken) {
        LogCapture log;
        EXPECT_EQ(SkeletonData::createFromJson(json, nullptr), nullptr) << what;
        EXPECT_EQ(log.taggedLines().size(), 1u) << what;
    }
}

TEST_F(SkeletonDataRead, MissingFilesLogAndGiveNothing) {
    LogCapture log;
    // Each call lacks a different one of the two files and has the other, so both failure paths
    // run. One line from each makes two.
    EXPECT_EQ(SkeletonData::createFromFiles(path("nowhere.json"), path("test.atlas")), nullptr);
    EXPECT_EQ(SkeletonData::createFromFiles(path("test.json"), path("nowhere.atlas")), nullptr);
    EXPECT_EQ(log.taggedLines().size(), 2u);
}

// Read on a thread of its own while the main thread keeps using the texture cache: a sanitizer sees
// any touch of the cache (or another main-thread singleton) from the reading thread.
class ReadOffTheMainThread : public SkeletonFixture {
protected:
    void SetUp() override {
        // The base set-up comes first because it fills `folder_`, which `path` needs.
        SkeletonFixture::SetUp();
        testutil::writePng(path("other.png"), 8, 8, {9, 9, 9, 255});
    }
    // Runs `work` on a second thread while this one loads and drops an unrelated picture 20 times.
    // Dropping it each round makes the next call change the cache again instead of finding an
    // entry. The callers' work makes no test assertions; it stores results for the main thread to
    // check.
    void onAnotherThread(const std::function<void()>& work) {
        std::thread reader(work);
        auto& cache = engine::TextureCache::instance();
        for (int i = 0; i < 20; ++i) {
            cache.addImage(path("other.png"));
            cache.removeTextureForKey(path("other.png"));
        }
        // Joining before returning lets callers capture locals by reference and read what the
        // thread wrote to them.
        reader.join();
    }
    static engine::TextureCache& cache() { return engine::TextureCache::instance(); }
};

// Compares floats exactly, since both sides come from the same files, scale and arithmetic; a
// tolerance would hide a difference between the two ways of reading.
void expectSameAttachment(const skeleton::RegionAttachment& a, const skeleton::RegionAttachment& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.regionName, b.regionName);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.rotation, b.rotation);
    EXPECT_EQ(a.scaleX, b.scaleX);
    EXPECT_EQ(a.scaleY, b.scaleY);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(a.offsets[i], b.offsets[i]) << a.name << " corner " << i;
        EXPECT_EQ(a.uvs[i], b.uvs[i]) << a.name << " corner " << i;
    }
    // Either both regions are null or neither is, so testing `a` alone below is enough before
    // following both pointers. It is fatal because going on after a mismatch would dereference
    // null.
    ASSERT_EQ(a.region == nullptr, b.region == nullptr) << a.name;
    if (!a.region) return;
    EXPECT_EQ(a.region->name, b.region->name);
    // Both draw from one texture: the cache's.
    EXPECT_EQ(a.region->page->texture, b.region->page->texture) << a.name;
}

// Field by field: two reads of the same files give equal data.
void expectSameData(const SkeletonData& a, const SkeletonData& b) {
    EXPECT_EQ(a.scale(), b.scale());
    // Sizes are fatal checks throughout this function, because the loops index `b` with the bounds
    // of `a`. A fatal failure ends this helper, not the test that called it.
    ASSERT_EQ(a.bones().size(), b.bones().size());
    for (size_t i = 0; i < a.bones().size(); ++i) {
        const auto &x = a.bones()[i], &y = b.bones()[i];
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.parent, y.parent);
        EXPECT_EQ(x.x, y.x);
        EXPECT_EQ(x.y, y.y);
        EXPECT_EQ(x.rotation, y.rotation);
        EXPECT_EQ(x.scaleX, y.scaleX);
        EXPECT_EQ(x.scaleY, y.scaleY);
    }
    ASSERT_EQ(a.slots().size(), b.slots().size());
    for (size_t i = 0; i < a.slots().size(); ++i) {
        EXPECT_EQ(a.slots()[i].name, b.slots()[i].name);
        EXPECT_EQ(a.slots()[i].bone, b.slots()[i].bone);
        EXPECT_EQ(a.slots()[i].attachment, b.slots()[i].attachment);
        EXPECT_EQ(a.slots()[i].color, b.slots()[i].color);
    }
    ASSERT_EQ(a.skins().size(), b.skins().size());
    for (size_t i = 0; i < a.skins().size(); ++i) {
        const auto &x = a.skins()[i]->attachments(), &y = b.skins()[i]->attachments();
        EXPECT_EQ(a.skins()[i]->name(), b.skins()[i]->name());
        ASSERT_EQ(x.size(), y.size());
        // Walks both containers side by side, which relies on equal contents being visited in the
        // same order; the size check above keeps `iy` from running past its end.
        for (auto ix = x.begin(), iy = y.begin(); ix != x.end(); ++ix, ++iy) {
            EXPECT_EQ(ix->first, iy->first);
            expectSameAttachment(ix->second, iy->second);
        }
    }
    ASSERT_EQ(a.animations().size(), b.animations().size());
    for (size_t i = 0; i < a.animations().size(); ++i) {
        const skeleton::Animation &x = a.animations()[i], &y = b.animations()[i];
        EXPECT_EQ(x.name(), y.name());
        EXPECT_EQ(x.duration(), y.duration());
        ASSERT_EQ(x.boneTimelines().size(), y.boneTimelines().size());
        for (size_t t = 0; t < x.boneTimelines().size(); ++t) {
            const auto &kx = x.boneTimelines()[t], &ky = y.boneTimelines()[t];
            EXPECT_EQ(kx.kind, ky.kind);
            EXPECT_EQ(kx.bone, ky.bone);
            ASSERT_EQ(kx.keys.size(), ky.keys.size());
            for (size_t k = 0; k < kx.keys.size(); ++k) {
                EXPECT_EQ(kx.keys[k].time, ky.keys[k].time);
                EXPECT_EQ(kx.keys[k].x, ky.keys[k].x);
                EXPECT_EQ(kx.keys[k].y, ky.keys[k].y);
            }
        }
        // Attachment timelines hold names instead of x and y values, so they need a loop of their
        // own.
        ASSERT_EQ(x.attachmentTimelines().size(), y.attachmentTimelines().size());
        for (size_t t = 0; t < x.attachmentTimelines().size(); ++t) {
            const auto &kx = x.attachmentTimelines()[t], &ky = y.attachmentTimelines()[t];
            EXPECT_EQ(kx.slot, ky.slot);
            ASSERT_EQ(kx.keys.size(), ky.keys.size());
            for (size_t k = 0; k < kx.keys.size(); ++k) {
                EXPECT_EQ(kx.keys[k].time, ky.keys[k].time);
                EXPECT_EQ(kx.keys[k].name, ky.keys[k].name);
            }
        }
    }
}

// Follows the whole hand-over: read the atlas and decode its picture on the other thread, build
// the skeleton from it there, adopt the textures on the main thread, then compare with an ordinary
// read. The second scale shows that scaling gives the same result on both routes.
TEST_F(ReadOffTheMainThread, TheDataEqualsTheMainThreadReadOfTheSameFiles) {
    for (const float scale : {1.f, 2.5f}) {
        SCOPED_TRACE(scale);
        // Empties the cache for each scale; otherwise the page adopted in the first round would
        // still be there and the "cached nothing" check would fail in the second.
        cache().removeAll();
        std::shared_ptr<Atlas> atlas;
        skeleton::SkeletonDataPtr elsewhere;
        onAnotherThread([&] {
            atlas = Atlas::readFile(path("test.atlas"), engine::TextureCache::readImage);
            // Leaves `elsewhere` null when the atlas fails, which the assertion after the thread
            // ends then reports.
            if (!atlas) return;
            AttachmentLoader loader(atlas);
            elsewhere = SkeletonData::createFromFile(path("test.json"), &loader, scale);
        });
        ASSERT_TRUE(elsewhere);
        ASSERT_EQ(atlas->pages().size(), 1u);
        ASSERT_TRUE(atlas->pages()[0].texture);
        EXPECT_EQ(atlas->pages()[0].texture->getPixelsWide(), 12);
        // Pixel (5, 1) lies in the red region, which spans x 4 to 7, so the picture's contents
        // arrived and not just its size.
        EXPECT_EQ(atlas->pages()[0].texture->pixelAt(5, 1), engine::Color4B(255, 0, 0, 255));
        EXPECT_EQ(cache().getTextureForKey(path("test.png")), nullptr) << "the reading thread cached nothing";
        // Must come before the main-thread read below. With the page already in the cache, that
        // read finds this very texture; otherwise the two skeletons would hold separate copies and
        // the texture comparison would fail.
        atlas->adoptPageTextures();
        EXPECT_EQ(cache().getTextureForKey(path("test.png")), atlas->pages()[0].texture);

        // Read on the main thread afterwards: the same data, drawn from the same page texture.
        auto here = SkeletonData::createFromFiles(path("test.json"), path("test.atlas"), scale);
        ASSERT_TRUE(here);
        expectSameData(*elsewhere, *here);
    }
}

// The opposite order to the previous test: the cache has the page first. Adoption must then drop
// the freshly decoded copy in favour of the cached texture, so that both atlases draw from one.
TEST_F(ReadOffTheMainThread, APageTheCacheHoldsAlreadyIsTheOneAdopted) {
    auto here = Atlas::createFromFile(path("test.atlas"));
    ASSERT_TRUE(here);
    const engine::Texture2DPtr cached = here->pages()[0].texture;
    ASSERT_TRUE(cached);
    std::shared_ptr<Atlas> elsewhere;
    onAnotherThread([&] { elsewhere = Atlas::readFile(path("test.atlas"), engine::TextureCache::readImage); });
    ASSERT_TRUE(elsewhere);
    // Before adoption the reader must have its own texture, since sharing the cached one would
    // mean that it had touched the cache.
    EXPECT_NE(elsewhere->pages()[0].texture, cached) << "decoded on its own";
    elsewhere->adoptPageTextures();
    EXPECT_EQ(elsewhere->pages()[0].texture, cached);
    EXPECT_EQ(cache().getTextureForKey(path("test.png")), cached);
    // Regions kept their page: only its texture changed.
    EXPECT_EQ(elsewhere->findRegion("red")->page, &elsewhere->pages()[0]);
}

TEST_F(ReadOffTheMainThread, AMissingPagePictureLogsAsOnTheMainThreadAndDrawsNothing) {
    // The size is stated, so the atlas can be read without its picture; the region is still found,
    // but its page has no texture.
    write("nopicture.atlas", "page: absent.png\nsize: 12, 4\nregion: blue\n  xy: 0, 0\n  size: 4, 4\n");
    for (const bool mainThread : {true, false}) {
        SCOPED_TRACE(mainThread ? "main thread" : "another thread");
        LogCapture log;
        std::shared_ptr<const Atlas> atlas;
        if (mainThread) {
            atlas = Atlas::createFromFile(path("nopicture.atlas"));
        } else {
            std::shared_ptr<Atlas> read;
            onAnotherThread([&] { read = Atlas::readFile(path("nopicture.atlas"), engine::TextureCache::readImage); });
            // Adoption has to cope with a page that has no texture: it may neither log a second
            // line nor put an entry in the cache.
            if (read) read->adoptPageTextures();
            atlas = read;
        }
        ASSERT_TRUE(atlas);
        EXPECT_EQ(atlas->pages()[0].texture, nullptr);
        ASSERT_NE(atlas->findRegion("blue"), nullptr);
        // Counts the lines from `lines()` rather than the tagged ones used in most tests here, so
        // an extra message with another tag would fail too.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("absent.png"), std::string::npos) << log.lines()[0];
        EXPECT_EQ(cache().getTextureForKey(path("absent.png")), nullptr);
    }
}

TEST_F(ReadOffTheMainThread, PagesComeFromTheGivenPicturesInFileOrder) {
    std::vector<std::string> asked;
    // Supplies its own picture function, so no file is needed. The folder is put in front of each
    // page name as given, and the calls must follow the order in the text.
    auto atlas = Atlas::readText("page: a.png\nsize: 4, 4\npage: b.png\nsize: 8, 8\n", "pages/",
                                 [&](const std::string& file) {
                                     asked.push_back(file);
                                     // A null texture is an acceptable answer because both pages
                                     // state their size; the second page's width of 8 comes from
                                     // the text.
                                     return engine::Texture2DPtr{};
                                 });
    ASSERT_TRUE(atlas);
    EXPECT_EQ(asked, (std::vector<std::string>{"pages/a.png", "pages/b.png"}));
    EXPECT_EQ(atlas->pages()[1].width, 8);
}

}  // namespace
}  // namespace skeletontest
