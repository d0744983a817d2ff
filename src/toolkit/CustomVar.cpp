/*
 * Stores game results and the mascot's wardrobe under keys formatted from numbers, and builds
 * sprites and animations that several screens use. The report is read straight from UserDefault
 * although ZolebDB raises the play count, so both have to work on the same store and key. Best
 * scores go through ZolebDB and the wardrobe through ZolebUserData. updateReport derives the
 * average from the count before and after its own increment, so raising a count anywhere else
 * would distort the next average. The visual helpers keep no state between calls.
 */
#include "toolkit/CustomVar.h"

#include <cstdint>
#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/scene/Layer.h"
#include "engine/storage/UserDefault.h"
#include "skeleton/SkeletonNode.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebDB.h"
#include "toolkit/ZolebRes.h"
#include "toolkit/ZolebUserData.h"

namespace {

// Nothing here enforces this cap; updateReport only uses it to weigh the old average when the
// count did not rise. It has to equal the value at which the counter stops.
constexpr int kPlayCountLimit = 999;

// snprintf cuts the result at 63 characters plus the terminator, so a longer key would be
// shortened without notice. The format must take exactly one int.
std::string keyFor(const char* format, int a) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, a);
    return buf;
}

std::string keyFor(const char* format, int a, int b) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, a, b);
    return buf;
}

// Must stay above ITEMS, which copies it during static initialization; within a file that runs in
// the order of definition.
const std::vector<int> kNoItems = {0, 0, -1, -1, -1, -1, -1, -1, -1, -1};

}  // namespace

int CustomVar::GAME_ID = 0;
int CustomVar::S_VOICE = -1;
// The rows follow the numbers of OUTFIT_PART, so a part can index them: "_baju" stands at
// OUTFIT_KOKO's 2.
const std::vector<CustomVar::ITEM_DATA> CustomVar::ITEMS = {
    {"_skin", kNoItems}, {"_peci", kNoItems}, {"_baju", kNoItems}, {"_sarung", kNoItems}, {"_sandal", kNoItems},
};

void CustomVar::updateReport(int game, int score) {
    auto& store = engine::UserDefault::instance();
    const std::string countKey = keyFor("JmlBermain%d", game);
    const std::string averageKey = keyFor("AvgBermain%d", game);
    // Has to be read before the increment: comparing it with the later count is how a capped
    // counter is noticed.
    const int64_t oldCount = store.getIntegerForKey(countKey, 0);
    ZolebDB::incrementUsing(countKey);
    const int64_t count = store.getIntegerForKey(countKey, 0);
    const int64_t oldAverage = store.getIntegerForKey(averageKey, 0);
    // The running mean of all scores; once the count is capped, the oldest share gives way to the new score.
    const int64_t weight = count > oldCount ? oldCount : kPlayCountLimit - 1;
    // With 4 games averaging 70, a score of 90 gives (70 * 4 + 90) / 5 = 74. At the cap, an
    // average of 80 and a score of 100 give (80 * 998 + 100) / 999 = 80, as the division drops the
    // fraction. The 64-bit product cannot overflow for int inputs, and a count of 0 skips the
    // division.
    const int64_t average = count > 0 ? (oldAverage * weight + score) / count : 0;
    store.setIntegerForKey(averageKey, static_cast<int>(average));
}

int CustomVar::getAvgBermain(int game) {
    return engine::UserDefault::instance().getIntegerForKey(keyFor("AvgBermain%d", game), 0);
}

int CustomVar::getJmlBermain(int game) {
    return engine::UserDefault::instance().getIntegerForKey(keyFor("JmlBermain%d", game), 0);
}

int CustomVar::getHighscore(int game) { return ZolebDB::getHighScores(game); }
bool CustomVar::setHighscore(int game, int score) { return ZolebDB::setHighScoresModule(game, score); }

// A part never saved reads as variant 0, the same as a saved 0.
int CustomVar::getSavedOutfit(int part) { return ZolebUserData::LoadIntData(keyFor("USER_OUTFIT_%d", part), 0); }
void CustomVar::setSavedOutfit(int part, int variant) {
    ZolebUserData::SaveIntData(keyFor("USER_OUTFIT_%d", part), variant);
}
// The two numbers run together in the key: part 1 with variant 12 gives "OUTFIT_STATE_112". Keys
// stay distinct as long as parts have one digit, as those of OUTFIT_PART do.
int CustomVar::getOutfitState(int part, int variant) {
    return ZolebUserData::LoadIntData(keyFor("OUTFIT_STATE_%d%d", part, variant), 0);
}
void CustomVar::setOutfitState(int part, int variant, int state) {
    ZolebUserData::SaveIntData(keyFor("OUTFIT_STATE_%d%d", part, variant), state);
}

// --- visual helpers ---

void CustomVar::setSpOutfit(skeleton::SkeletonNode* node, int part, int variant) {
    if (node == nullptr) return;
    // Puts the variant into the attachment's name: variant 3 with "Koko%d" hangs "Koko3" in the
    // slot.
    auto dress = [&](const char* slot, const char* attachmentFormat) {
        node->setAttachment(slot, keyFor(attachmentFormat, variant));
    };
    switch (part) {
        case OUTFIT_SKIN: node->setSkin(keyFor("Skin%d", variant)); break;
        case OUTFIT_PECI: dress("Peci", "Peci%d"); break;
        case OUTFIT_KOKO:
            dress("Koko", "Koko%d");
            // The right sleeve's attachment carries a 1, the left one's does not.
            dress("LenganKanan", "LenganKanan1Koko%d");
            dress("LenganKiri", "LenganKiriKoko%d");
            break;
        case OUTFIT_SARUNG: dress("Sarung", "Sarung%d"); break;
        // Each sandal is drawn in an upper and a lower slot, so all four change together; leaving
        // one out would mix two variants.
        case OUTFIT_SANDAL:
            dress("SandalKananAtas", "SandalKananAtas%d");
            dress("SandalKananBawah", "SandalKananBawah%d");
            dress("SandalKiriAtas", "SandalKiriAtas%d");
            dress("SandalKiriBawah", "SandalKiriBawah%d");
            break;
        default: break;
    }
}

void CustomVar::addFGBase(engine::Layer* layer, int z, bool animate) {
    if (layer == nullptr) return;
    const float rx = GlobalVar::relativeSize.width;
    // Distance the pieces slide in from, design units.
    constexpr float kSlide = 200.f;
    struct Piece {
        const char* frame;
        engine::Vec2 at;
        bool mirrored;
        engine::Vec2 slideFrom;  // offset the animated piece starts at
    };
    // The ground must stay first, because the loop anchors only the first piece at its bottom
    // centre, which rests it on y = 0. The x values assume GlobalVar::relativeSize is already set.
    const Piece pieces[] = {
        {"Forground.png", {rx + 512, 0}, false, {0, -kSlide}},
        {"OrnamenPohon.png", {rx + 1212, 500}, true, {kSlide, 0}},
        {"OrnamenPohon.png", {rx - 142, 500}, false, {-kSlide, 0}},
        {"OrnamenSemak.png", {rx + 1234, 100}, true, {kSlide, 0}},
        {"OrnamenSemak.png", {rx - 210, 100}, false, {-kSlide, 0}},
    };
    bool ground = true;
    for (const Piece& piece : pieces) {
        engine::SpritePtr sprite = ZolebRes::createSprite(piece.frame, false);
        if (ground) sprite->setAnchorPoint(engine::Vec2(0.5f, 0));
        ground = false;
        sprite->setFlippedX(piece.mirrored);
        sprite->setPosition(piece.at);
        layer->addChild(sprite, z);
        if (animate) {
            // Starts the piece off its place and moves it back by the same offset: the right tree
            // begins at rx + 1412 and travels -200 to rx + 1212.
            sprite->setPosition(piece.at + piece.slideFrom);
            sprite->runAction(engine::EaseSineOut::create(
                engine::MoveBy::create(0.5f, engine::Vec2(-piece.slideFrom.x, -piece.slideFrom.y))));
        }
    }
}

// The second picture comes last in the boy's list and fourth in the girl's, so it shows at 1.4 s
// and at 0.6 s; started together, the two characters do not change at the same moment.
std::shared_ptr<engine::Animate> CustomVar::getAnimation(bool boy) {
    static const char* const kBoy[] = {
        "SpriteKarakterCowok1.png", "SpriteKarakterCowok1.png", "SpriteKarakterCowok1.png", "SpriteKarakterCowok1.png",
        "SpriteKarakterCowok1.png", "SpriteKarakterCowok1.png", "SpriteKarakterCowok1.png", "SpriteKarakterCowok2.png",
    };
    static const char* const kGirl[] = {
        "SpriteKarakterCewek1.png", "SpriteKarakterCewek1.png", "SpriteKarakterCewek1.png", "SpriteKarakterCewek2.png",
        "SpriteKarakterCewek1.png", "SpriteKarakterCewek1.png", "SpriteKarakterCewek1.png", "SpriteKarakterCewek1.png",
    };
    std::vector<engine::SpriteFramePtr> frames;
    // Both lists must have the same length: arrays of different sizes would decay to pointers in
    // the conditional, and the loop would not compile. The sprite is made only to fetch its frame
    // and is dropped at once.
    for (const char* name : boy ? kBoy : kGirl) frames.push_back(ZolebRes::createSprite(name, false)->getSpriteFrame());
    return engine::Animate::create(engine::Animation::create(std::move(frames), 0.2f, 1));
}
