// The cross-promotion catalogue client against a local catalogue server: what the catalogue becomes,
// which pictures land where, the 25 s retry on the virtual clock, many pictures at once, the cache
// test, and the view and click reports.
#include "promotion/ZolebCrossAds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "CrossAdServer.h"
#include "engine/app/Application.h"
#include "engine/scene/Sprite.h"

namespace {

namespace fs = std::filesystem;
using crossadtest::CrossAdsTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// Every file under the writable folder, relative to it.
std::set<std::string> filesUnder(const std::string& root) {
    // A set, so the order in which the file system lists the files does not matter to the
    // comparison.
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out.insert(fs::relative(e.path(), root).string());
    return out;
}

// --- reading the catalogue ---

class CataloguePartsTest : public CrossAdsTest {
protected:
    // The order of the entries matters, because the test reads some of them by index: 2 is the one
    // without a picture address, 7 is the bare number and 8 the one whose members have the wrong
    // types. Even the pictures of the refused names are served, so a request for one would succeed
    // and be noticed.
    void prepare() override {
        for (const char* name : {"first", "noid", "dup_a", "evil1", "evil2", "noname"}) servePicture(name, 10, 10);
        // Its size differs from the 10 by 10 of the others, so the size of the cached picture
        // tells which of the two duplicates was kept.
        servePicture("dup_b", 20, 12);
        answerCatalogue({{200, catalogueOf({
                                   entry(7, "first"),
                                   R"({"name_unit":"noid","url_image":")" + pictureUrl("noid") + R"("})",
                                   R"({"id_unit":9,"name_unit":"nopic"})",
                                   R"({"id_unit":11,"name_unit":"dup","url_image":")" + pictureUrl("dup_a") + R"("})",
                                   R"({"id_unit":12,"name_unit":"dup","url_image":")" + pictureUrl("dup_b") + R"("})",
                                   R"({"id_unit":13,"name_unit":"../x","url_image":")" + pictureUrl("evil1") + R"("})",
                                   R"({"id_unit":14,"name_unit":"a/b","url_image":")" + pictureUrl("evil2") + R"("})",
                                   R"(5)",
                                   R"({"id_unit":"16","name_unit":7,"url_image":false})",
                                   R"({"id_unit":15,"url_image":")" + pictureUrl("noname") + R"("})",
                               })}});
    }
};

TEST_F(CataloguePartsTest, EveryEntryIsKeptAndOnlySafeNamesGetTheirLastPicture) {
    ASSERT_TRUE(waitForNetwork());
    // Even the bare number 5 takes up a place in the list, which keeps the list's indexes equal to
    // the catalogue's.
    EXPECT_EQ(ZolebCrossAds::adsVector.size(), 10u);
    struct Lookup {
        const char* name;
        int id;
    };
    // A duplicate name gives the id of its last entry, 12 and not 11. The empty name follows the
    // same rule: the entries at 7 and 8 are nameless too and have the id 0, but the last nameless
    // one has 15. An unknown name gives 0, the same answer as an entry without an id.
    for (const Lookup& l : {Lookup{"first", 7}, Lookup{"noid", 0}, Lookup{"nopic", 9}, Lookup{"dup", 12},
                            Lookup{"../x", 13}, Lookup{"a/b", 14}, Lookup{"", 15}, Lookup{"unknown", 0}}) {
        SCOPED_TRACE(l.name);
        EXPECT_EQ(ZolebCrossAds::getAdIdByName(l.name), l.id);
    }
    // An element that is no object, and members of the wrong type, count as missing.
    for (size_t i : {7u, 8u}) {
        EXPECT_EQ(ZolebCrossAds::adsVector[i].id, 0);
        EXPECT_EQ(ZolebCrossAds::adsVector[i].name, "");
        EXPECT_EQ(ZolebCrossAds::adsVector[i].imageUrl, "");
    }
    EXPECT_EQ(ZolebCrossAds::adsVector[2].imageUrl, "");

    // Pictures: once per safe name, the duplicate's last one; the nameless one's file is "unit__ads.png".
    EXPECT_THAT(requestsTo("/pics/"), UnorderedElementsAre("/pics/first.png", "/pics/noid.png", "/pics/dup_b.png",
                                                           "/pics/noname.png"));
    // No picture lands outside "internal/"; inside it, only the safe names' pictures.
    std::set<std::string> files;
    for (const std::string& f : filesUnder(writablePath())) {
        // Files elsewhere in the folder are allowed as long as they do not look like an ad
        // picture. A name such as "../x" used as it stands could have put one there.
        if (f.rfind("internal/", 0) == 0)
            files.insert(f);
        else
            EXPECT_EQ(f.find("_ads"), std::string::npos) << f;
    }
    EXPECT_EQ(files, (std::set<std::string>{"internal/KWYAds.json", "internal/unit_first_ads.png",
                                            "internal/unit_noid_ads.png", "internal/unit_dup_ads.png",
                                            "internal/unit__ads.png"}));
    // 20 by 12 is the size of dup_b, so the file holds the last entry's picture.
    EXPECT_EQ(ZolebCrossAds::getSprite("dup")->getContentSize(), engine::Size(20, 12));
    EXPECT_TRUE(ZolebCrossAds::isLoaded(""));
    EXPECT_FALSE(ZolebCrossAds::isLoaded("nopic"));
    EXPECT_FALSE(ZolebCrossAds::isLoaded("../x"));
    // One message for "../x" and one for "a/b". Their ids can still be looked up; only the
    // pictures are refused.
    EXPECT_EQ(log().count("cannot be a file name"), 2u);
}

// --- the retry ---

class CatalogueRetryTest : public CrossAdsTest {
protected:
    void prepare() override {
        servePicture("icon_ads1", 8, 8);
        answerCatalogue({{500, "busy"}, {200, catalogueOf({entry(3, "icon_ads1")})}});
    }
};

// The request at the start fails. After 24.5 s there is still one request, and at 25.5 s, just
// past the tick, there are two. The 80 s that follow have room for three more ticks, and none of
// them may ask again. Each wait for the network lets a request that did go out reach the count.
TEST_F(CatalogueRetryTest, AFailedDownloadIsAskedAgainAtTheNextTickOnlyAndNotAfterSuccess) {
    ASSERT_TRUE(waitForNetwork());
    EXPECT_THAT(requestsTo(crossadtest::kCataloguePath), ElementsAre(crossadtest::kCataloguePath));
    EXPECT_THAT(ZolebCrossAds::adsVector, IsEmpty());
    advance(24.5);
    ASSERT_TRUE(waitForNetwork());
    EXPECT_EQ(requestsTo(crossadtest::kCataloguePath).size(), 1u);
    advance(1.0);
    ASSERT_TRUE(waitForNetwork());
    EXPECT_EQ(requestsTo(crossadtest::kCataloguePath).size(), 2u);
    EXPECT_EQ(ZolebCrossAds::getAdIdByName("icon_ads1"), 3);
    EXPECT_TRUE(ZolebCrossAds::isLoaded("icon_ads1"));
    advance(80);
    ASSERT_TRUE(waitForNetwork());
    EXPECT_EQ(requestsTo(crossadtest::kCataloguePath).size(), 2u);
}

class UnparsableCatalogueTest : public CrossAdsTest {
protected:
    void prepare() override {
        // Two ways of being no catalogue although the server answers 200: text that is not JSON at
        // all, and valid JSON whose "ads" is a string and not a list.
        answerCatalogue({{200, "<html>maintenance</html>"}, {200, R"({"ads":"none"})"},
                         {200, catalogueOf({R"({"id_unit":4,"name_unit":"icon_ads2"})"})}});
    }
};

TEST_F(UnparsableCatalogueTest, AnAnswerThatIsNoCatalogueIsRetriedLikeAFailure) {
    ASSERT_TRUE(waitForNetwork());
    EXPECT_THAT(ZolebCrossAds::adsVector, IsEmpty());
    advance(25.5);
    ASSERT_TRUE(waitForNetwork());
    EXPECT_EQ(requestsTo(crossadtest::kCataloguePath).size(), 2u);
    EXPECT_THAT(ZolebCrossAds::adsVector, IsEmpty());
    // The clock goes from 25.5 to 50.5 s, past the second tick, so a second bad answer does not
    // end the retrying.
    advance(25);
    ASSERT_TRUE(waitForNetwork());
    EXPECT_EQ(requestsTo(crossadtest::kCataloguePath).size(), 3u);
    EXPECT_EQ(ZolebCrossAds::getAdIdByName("icon_ads2"), 4);
}

// --- many pictures ---

class ManyPicturesTest : public CrossAdsTest {
protected:
    static constexpr int kCount = 30;
    void prepare() override {
        std::vector<std::string> entries;
        for (int i = 0; i < kCount; ++i) {
            // Each picture has a width of its own, 16 to 45, so a picture saved under another's
            // name is found out: ad7 has to be 23 wide.
            servePicture("ad" + std::to_string(i), 16 + i, 16);
            entries.push_back(entry(100 + i, "ad" + std::to_string(i)));
        }
        answerCatalogue({{200, catalogueOf(entries)}});
    }
};

TEST_F(ManyPicturesTest, MorePicturesThanSlotsWaitForOneAndAllLand) {
    ASSERT_TRUE(waitForNetwork());
    // Exactly one request per picture: a picture that had to wait is neither dropped nor asked for
    // twice.
    EXPECT_EQ(requestsTo("/pics/").size(), static_cast<size_t>(kCount));
    for (int i = 0; i < kCount; ++i) {
        SCOPED_TRACE(i);
        const std::string name = "ad" + std::to_string(i);
        EXPECT_TRUE(ZolebCrossAds::isLoaded(name));
        EXPECT_EQ(ZolebCrossAds::getSprite(name)->getContentSize(), engine::Size(16 + i, 16));
    }
    // Every slot has to be given back once its download is over.
    for (bool busy : ZolebCrossAds::_isDownloading) EXPECT_FALSE(busy);
}

// --- the cache ---

class CachedPicturesTest : public CrossAdsTest {
protected:
    // Three files in the cache from the start: a real picture, an empty file and a text. They show
    // that a file's mere existence does not count as a loaded picture.
    void prepare() override {
        cachePicture("icon_ads1", 12, 12);
        testutil::writeFileRaw(cacheFile("icon_ads2"), "");
        testutil::writeFileRaw(cacheFile("icon_ads3"), "not a picture at all");
        // The catalogue never comes.
        answerCatalogue({{500, ""}});
    }
};

TEST_F(CachedPicturesTest, AnEarlierRunsPictureCountsAtOnceUnlessItIsEmptyOrNoPicture) {
    // Asked before waiting for the network, so the answer comes from the files alone and does not
    // depend on the catalogue.
    EXPECT_TRUE(ZolebCrossAds::isLoaded("icon_ads1"));
    EXPECT_FALSE(ZolebCrossAds::isLoaded("icon_ads2"));
    EXPECT_FALSE(ZolebCrossAds::isLoaded("icon_ads3"));
    EXPECT_FALSE(ZolebCrossAds::isLoaded("icon_ads4"));
    ASSERT_TRUE(waitForNetwork());
    // Before any catalogue, the view report carries the id 0.
    EXPECT_EQ(ZolebCrossAds::getSprite("icon_ads1")->getContentSize(), engine::Size(12, 12));
    ASSERT_TRUE(waitForNetwork());
    // Exactly one report: the isLoaded calls above send none, and the sprite sends its view even
    // though its name has no id yet.
    EXPECT_THAT(requestsTo("/cross/v2/ads_view/"), ElementsAre(viewPath(0)));
}

// --- views and clicks ---

class ReportsTest : public CrossAdsTest {
protected:
    // Both ads are in the catalogue but only exit_ads_id has a picture on the server, so the test
    // has one sprite with a picture and one without.
    void prepare() override {
        servePicture("exit_ads_id", 30, 20);
        answerCatalogue({{200, catalogueOf({entry(21, "exit_ads_id"), entry(22, "exit_ads_en")})}});
    }
};

TEST_F(ReportsTest, EverySpriteReportsOneViewWithItsIdAndTheClickOpensTheClickAddress) {
    ASSERT_TRUE(waitForNetwork());
    auto shown = ZolebCrossAds::getSprite("exit_ads_id");
    EXPECT_EQ(shown->getContentSize(), engine::Size(30, 20));
    // Not cached (its picture was not served): an empty sprite, still one view.
    auto missing = ZolebCrossAds::getSprite("exit_ads_en");
    // The sprite of a missing picture is empty but not null, so it can be asked for its size like
    // any other.
    EXPECT_EQ(missing->getContentSize(), engine::Size(0, 0));
    (void)ZolebCrossAds::getSprite("exit_ads_id");
    ASSERT_TRUE(waitForNetwork());
    // The reports run side by side, so they may arrive in any order.
    EXPECT_THAT(requestsTo("/cross/v2/ads_view/"), UnorderedElementsAre(viewPath(21), viewPath(22), viewPath(21)));

    std::vector<std::string> opened;
    // The hook records the addresses in order and refers to a local vector, so it is taken off
    // straight after the two clicks.
    engine::Application::setOpenURLHook([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    ZolebCrossAds::open("exit_ads_en");
    // A name that is not in the catalogue still opens an address, with the id 0.
    ZolebCrossAds::open("nothing");
    engine::Application::setOpenURLHook(nullptr);
    EXPECT_THAT(opened, ElementsAre(clickUrl(22), clickUrl(0)));
    // A click sends nothing itself.
    ASSERT_TRUE(waitForNetwork());
    // Checked only after the wait, since a report sent by a click would need time to arrive. The
    // one trace of a click is the opened address.
    EXPECT_THAT(requestsTo("/cross/v2/ads_click/"), IsEmpty());
    expectNoAssetErrors();
}

}  // namespace
