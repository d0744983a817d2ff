// Reading atlases and skeleton data: what the files say ends up in the data, at the asked scale, and
// broken files give nullptr with a log line instead of half a skeleton.
#include "skeleton/SkeletonData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkeletonFixture.h"
#include "skeleton/Atlas.h"

namespace skeletontest {
namespace {

using skeleton::Atlas;
using skeleton::AttachmentLoader;
using skeleton::BoneTimeline;
using skeleton::SkeletonData;

class AtlasRead : public SkeletonFixture {};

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
    EXPECT_EQ(red->page, &atlas->pages()[0]);
    EXPECT_FLOAT_EQ(red->u, 4.f / 12.f);
    EXPECT_FLOAT_EQ(red->u2, 8.f / 12.f);
    EXPECT_FLOAT_EQ(red->v, 0.f);
    EXPECT_FLOAT_EQ(red->v2, 1.f);
    EXPECT_EQ(atlas->findRegion("purple"), nullptr);
}

TEST_F(AtlasRead, PageSizeComesFromThePictureWhenTheAtlasOmitsIt) {
    auto atlas = Atlas::createFromText("page: test.png\nregion: green\n  xy: 8, 0\n  size: 4, 4\n", folder_);
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->pages()[0].width, 12);
    EXPECT_FLOAT_EQ(atlas->findRegion("green")->u, 8.f / 12.f);
}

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
        LogCapture log;
        EXPECT_EQ(Atlas::createFromText(text, folder_), nullptr) << text;
        EXPECT_FALSE(log.taggedLines().empty()) << text;
    }
}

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
        EXPECT_EQ(log.taggedLines().empty(), c.read) << c.what;
        if (atlas) {
            EXPECT_LE(atlas->findRegion("a")->u2, 1.f) << c.what;
            EXPECT_LE(atlas->findRegion("a")->v2, 1.f) << c.what;
        }
    }

    // A page claiming the int maximum holds a region at its far edge.
    auto huge = Atlas::createFromText("page: test.png\nsize: 2147483647, 4\nregion: a\n  xy: 2147483643, 0\n  size: 4, 4\n",
                                      folder_);
    ASSERT_TRUE(huge);
    EXPECT_FLOAT_EQ(huge->findRegion("a")->u2, 1.f);
}

TEST_F(AtlasRead, MissingFileLogsOnce) {
    LogCapture log;
    EXPECT_EQ(Atlas::createFromFile(path("nowhere.atlas")), nullptr);
    EXPECT_EQ(log.taggedLines().size(), 1u);
}

class SkeletonDataRead : public SkeletonFixture {};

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
    EXPECT_EQ(data->slots()[1].color, (engine::Color4B{255, 255, 255, 255}));

    ASSERT_EQ(data->skins().size(), 3u);
    EXPECT_EQ(data->defaultSkin().name(), "default");
    ASSERT_NE(data->findSkin("Big"), nullptr);
    EXPECT_EQ(data->findSkin("Huge"), nullptr);
    const skeleton::RegionAttachment* box = data->defaultSkin().find(0, "box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->regionName, "blue");
    ASSERT_NE(box->region, nullptr);
    EXPECT_EQ(box->region->name, "blue");
    // Without "region" the attachment shows the region of its own name.
    EXPECT_EQ(data->defaultSkin().find(1, "green")->regionName, "green");

    ASSERT_NE(data->findAnimation("turn"), nullptr);
    EXPECT_FLOAT_EQ(data->findAnimation("turn")->duration(), 1.f);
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
    auto data = SkeletonData::createFromJson(kSkeletonJson, nullptr, 0.5f);
    ASSERT_TRUE(data);
    EXPECT_FLOAT_EQ(data->scale(), 0.5f);
    EXPECT_FLOAT_EQ(data->bones()[1].x, 5.f);
    EXPECT_FLOAT_EQ(data->bones()[1].y, 10.f);
    const skeleton::RegionAttachment* box = data->defaultSkin().find(0, "box");
    EXPECT_FLOAT_EQ(box->width, 10.f);
    EXPECT_FLOAT_EQ(box->height, 5.f);
    EXPECT_FLOAT_EQ(box->y, 2.5f);
    for (const auto& t : data->findAnimation("turn")->boneTimelines()) {
        if (t.kind == BoneTimeline::Kind::Translate) {
            EXPECT_FLOAT_EQ(t.keys[1].x, 5.f);
            EXPECT_FLOAT_EQ(t.keys[1].y, -10.f);
        } else {
            EXPECT_FLOAT_EQ(t.keys[1].x, 90.f);
        }
    }
    for (const auto& t : data->findAnimation("grow")->boneTimelines()) EXPECT_FLOAT_EQ(t.keys[1].x, 3.f);
}

TEST_F(SkeletonDataRead, WithoutAnAtlasAttachmentsKeepGeometryButNoRegion) {
    auto data = SkeletonData::createFromJson(kSkeletonJson, nullptr);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->defaultSkin().find(0, "box")->region, nullptr);
}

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
    EXPECT_EQ(SkeletonData::createFromFiles(path("nowhere.json"), path("test.atlas")), nullptr);
    EXPECT_EQ(SkeletonData::createFromFiles(path("test.json"), path("nowhere.atlas")), nullptr);
    EXPECT_EQ(log.taggedLines().size(), 2u);
}

}  // namespace
}  // namespace skeletontest
