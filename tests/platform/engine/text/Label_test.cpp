/*
 * Checks Label from the outside: its measured size, line count, rendered font size and the RGBA
 * bitmap it draws. Sizes are mainly compared between labels, so the tests follow the font's own
 * metrics and a second label often serves as the reference. Bitmaps are judged by pixel colour and
 * by counting pixels with alpha above zero inside a region, through coveredPixels. Setters must
 * show in the next getter without a separate layout call, and the bitmap version has to move when
 * text, text colour or alignment changes. The fixture captures the log, so font errors can be
 * counted.
 */
#include "engine/scene/Label.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TestFonts.h"
#include "engine/base/Log.h"
#include "support/EngineReset.h"
#include "support/LogCapture.h"

namespace {

using engine::Color4B;
using engine::Label;
using engine::LabelBitmap;
using engine::Size;
using engine::TextHAlignment;
using engine::TextVAlignment;

const char* const kFont = testfonts::kDejaVuSans;
const std::string kSentence = "The quick brown fox jumps over the lazy dog";

class LabelTest : public testutil::EngineTest {
protected:
    // A member, so capture is already on when the test body creates its first label.
    testutil::LogCapture log_;
};

// Alpha of pixel (x, y), y from the top row.
int alphaAt(const LabelBitmap& b, int x, int y) { return b.rgba[(static_cast<size_t>(y) * b.width + x) * 4 + 3]; }

// The ranges are half-open, x0 to x1 - 1 and y0 to y1 - 1, and y counts down from the top row.
// Even the faintest antialiased pixel counts, since alpha above zero is enough.
int coveredPixels(const LabelBitmap& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += alphaAt(b, x, y) > 0;
    return n;
}

int coveredPixels(const LabelBitmap& b) { return coveredPixels(b, 0, 0, b.width, b.height); }

// ---- measuring ----

TEST_F(LabelTest, SameTextMeasuresTheSameEveryTime) {
    auto a = Label::createWithTTF("Asmaul Husna", kFont, 32);
    auto b = Label::createWithTTF("Asmaul Husna", kFont, 32);
    ASSERT_TRUE(a->hasFont());
    EXPECT_GT(a->getContentSize().width, 0);
    EXPECT_GT(a->getContentSize().height, 0);
    EXPECT_EQ(a->getContentSize(), b->getContentSize());
    a->setString("other");
    a->setString("Asmaul Husna");
    EXPECT_EQ(a->getContentSize(), b->getContentSize());
    EXPECT_TRUE(log_.errors().empty());
}

TEST_F(LabelTest, LongerTextIsWiderOnTheSameLineHeight) {
    auto shortLabel = Label::createWithTTF("Hello", kFont, 24);
    auto longLabel = Label::createWithTTF("Hello world", kFont, 24);
    EXPECT_GT(longLabel->getContentSize().width, shortLabel->getContentSize().width);
    // Height is per line, so more text on one line must not change it.
    EXPECT_EQ(longLabel->getContentSize().height, shortLabel->getContentSize().height);
}

TEST_F(LabelTest, BiggerFontIsBigger) {
    auto small = Label::createWithTTF("Hello", kFont, 20);
    auto big = Label::createWithTTF("Hello", kFont, 40);
    EXPECT_NEAR(big->getContentSize().width, 2 * small->getContentSize().width, 4);
    EXPECT_NEAR(big->getContentSize().height, 2 * small->getContentSize().height, 4);
}

TEST_F(LabelTest, NewlineMakesTwoLines) {
    auto one = Label::createWithTTF("Hello", kFont, 24);
    auto two = Label::createWithTTF("Hello\nWorld", kFont, 24);
    EXPECT_EQ(one->getStringNumLines(), 1);
    EXPECT_EQ(two->getStringNumLines(), 2);
    EXPECT_FLOAT_EQ(two->getContentSize().height, 2 * one->getContentSize().height);
}

TEST_F(LabelTest, WrapAtTheDimensionWidthGivesMoreLinesAndThatWidth) {
    auto single = Label::createWithTTF(kSentence, kFont, 24);
    // Without this the text would fit in 200 and the wrap checks below would mean nothing.
    ASSERT_GT(single->getContentSize().width, 200);
    // Height 0 leaves the height to the text; the width of 200 is kept even when the lines are
    // shorter.
    auto wrapped = Label::createWithTTF(kSentence, kFont, 24, Size(200, 0));
    EXPECT_EQ(single->getStringNumLines(), 1);
    EXPECT_GT(wrapped->getStringNumLines(), 1);
    EXPECT_FLOAT_EQ(wrapped->getContentSize().width, 200);
    EXPECT_FLOAT_EQ(wrapped->getContentSize().height,
                    wrapped->getStringNumLines() * single->getContentSize().height);
}

TEST_F(LabelTest, MaxLineWidthWrapsWithoutFixingTheWidth) {
    // Here 200 is a limit for wrapping and not a box, so the width is that of the longest line:
    // above 100 but not above 200.
    auto l = Label::createWithTTF(engine::TTFConfig(kFont, 24), kSentence, TextHAlignment::Left, 200);
    EXPECT_GT(l->getStringNumLines(), 1);
    EXPECT_LE(l->getContentSize().width, 200);
    EXPECT_GT(l->getContentSize().width, 100);
}

TEST_F(LabelTest, DimensionsAreTheContentSize) {
    auto l = Label::createWithTTF("Hi", kFont, 24, Size(300, 120), TextHAlignment::Center, TextVAlignment::Center);
    EXPECT_EQ(l->getContentSize(), Size(300, 120));
    // Zero in either direction lets the text decide again. setWidth then fixes the width alone and
    // the height stays 0.
    l->setDimensions(0, 0);
    EXPECT_LT(l->getContentSize().width, 300);
    l->setWidth(250);
    EXPECT_FLOAT_EQ(l->getContentSize().width, 250);
    EXPECT_EQ(l->getDimensions(), Size(250, 0));
}

TEST_F(LabelTest, ResizeHeightFollowsTheText) {
    // A height of 10 is less than one line at this size, so the result can only match the
    // reference if the given height is ignored.
    auto l = Label::createWithTTF(kSentence, kFont, 24, Size(200, 10));
    l->setOverflow(Label::Overflow::ResizeHeight);
    auto reference = Label::createWithTTF(kSentence, kFont, 24, Size(200, 0));
    EXPECT_FLOAT_EQ(l->getContentSize().width, 200);
    EXPECT_FLOAT_EQ(l->getContentSize().height, reference->getContentSize().height);
}

TEST_F(LabelTest, LineSpacingAddsBetweenLines) {
    auto l = Label::createWithTTF("a\nb", kFont, 24);
    const float before = l->getContentSize().height;
    // Two lines have one gap, so the height grows by 10 and not by 20.
    l->setLineSpacing(10);
    EXPECT_FLOAT_EQ(l->getContentSize().height, before + 10);
}

// ---- shrink ----

TEST_F(LabelTest, ShrinkReducesTheFontWhenTheTextDoesNotFit) {
    auto l = Label::createWithTTF(kSentence, kFont, 40, Size(200, 60));
    l->setOverflow(Label::Overflow::Shrink);
    EXPECT_LT(l->getRenderedFontSize(), 40);
    EXPECT_GT(l->getRenderedFontSize(), 0);
    // The requested size is kept apart from the rendered one.
    EXPECT_EQ(l->getSystemFontSize(), 40);
    EXPECT_EQ(l->getContentSize(), Size(200, 60));
    // The shrunk text fits: same text, rendered size, no box.
    auto check = Label::createWithTTF(kSentence, kFont, l->getRenderedFontSize(), Size(200, 0));
    EXPECT_LE(check->getContentSize().height, 60);
}

TEST_F(LabelTest, ShrinkKeepsTheFontWhenTheTextFits) {
    auto l = Label::createWithTTF("Hi", kFont, 30, Size(200, 60));
    l->setOverflow(Label::Overflow::Shrink);
    EXPECT_EQ(l->getRenderedFontSize(), 30);
}

TEST_F(LabelTest, ShrinkFollowsALongerString) {
    auto l = Label::createWithTTF("Hi", kFont, 30, Size(200, 60));
    l->setOverflow(Label::Overflow::Shrink);
    l->setString(kSentence + " " + kSentence);
    EXPECT_LT(l->getRenderedFontSize(), 30);
    // Back at 30, so the fit has to start from the requested size each time and not from the last
    // shrunken one.
    l->setString("Hi");
    EXPECT_EQ(l->getRenderedFontSize(), 30);
}

TEST_F(LabelTest, ShrinkOnOneLineFitsTheWidth) {
    auto l = Label::createWithTTF(kSentence, kFont, 40, Size(200, 0));
    // Without wrapping, and with no height given, the width of 200 is the one limit.
    l->enableWrap(false);
    l->setOverflow(Label::Overflow::Shrink);
    EXPECT_LT(l->getRenderedFontSize(), 40);
    auto check = Label::createWithTTF(kSentence, kFont, l->getRenderedFontSize());
    EXPECT_LE(check->getContentSize().width, 200);
}

// ---- fonts ----

TEST_F(LabelTest, MissingFontLogsOnceAndGivesAnEmptyLabel) {
    auto l = Label::createWithTTF("Hello", "fonts/NoSuchFont.ttf", 24);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(log_.errors().size(), 1u);
    EXPECT_FALSE(l->hasFont());
    EXPECT_EQ(l->getContentSize(), Size(0, 0));
    EXPECT_EQ(l->getString(), "Hello");
    // None of these setters may log a second error. The box of 100 by 50 still counts as the
    // content size although there is no font to draw with.
    l->setString("still nothing");
    l->setDimensions(100, 50);
    l->setOverflow(Label::Overflow::Shrink);
    EXPECT_EQ(l->getContentSize(), Size(100, 50));
    EXPECT_EQ(coveredPixels(l->getBitmap()), 0);
    EXPECT_EQ(log_.errors().size(), 1u);
}

TEST_F(LabelTest, SystemFontMapsAnyFamilyToTheDefaultFont) {
    auto sys = Label::createWithSystemFont("Bismillah", "Arial", 28);
    auto ttf = Label::createWithTTF("Bismillah", Label::kDefaultSystemFontPath, 28);
    EXPECT_TRUE(sys->hasFont());
    EXPECT_TRUE(sys->isSystemFont());
    // The family asked for is reported back, while the config holds the file really used.
    EXPECT_EQ(sys->getSystemFontName(), "Arial");
    EXPECT_EQ(sys->getSystemFontSize(), 28);
    EXPECT_EQ(sys->getTTFConfig().fontFilePath, Label::kDefaultSystemFontPath);
    EXPECT_EQ(sys->getContentSize(), ttf->getContentSize());
}

TEST_F(LabelTest, SystemFontNamedByFileUsesThatFile) {
    auto l = Label::createWithSystemFont("Hi", testfonts::kComicNeue, 28);
    EXPECT_EQ(l->getTTFConfig().fontFilePath, testfonts::kComicNeue);
    EXPECT_TRUE(l->hasFont());
}

TEST_F(LabelTest, TTFConfigIsKept) {
    engine::TTFConfig config(kFont, 36, 2);
    auto l = Label::createWithTTF(config, "Hi");
    EXPECT_EQ(l->getTTFConfig().fontFilePath, kFont);
    EXPECT_EQ(l->getTTFConfig().fontSize, 36);
    EXPECT_EQ(l->getOutlineSize(), 2);
    EXPECT_FALSE(l->isSystemFont());
}

TEST_F(LabelTest, Utf8WithAccentsEmojiAndBadBytesDoesNotCrash) {
    // The bytes \xFF and \xFE never occur in UTF-8, and \xE2\x82 begins a three-byte sequence that
    // the end of the string cuts off. The width of 80 sends these texts through line breaking too.
    const std::string texts[] = {"Caf\xC3\xA9 \xC3\xA0 la cr\xC3\xA8me", "\xF0\x9F\x98\x80\xF0\x9F\x8E\x89 ok",
                                 "\xD8\xA7\xD9\x84\xD9\x84\xD9\x87", "bad \xFF\xFE bytes \xE2\x82"};
    for (const auto& t : texts) {
        auto l = Label::createWithTTF(t, kFont, 24, Size(80, 0));
        EXPECT_GT(l->getContentSize().height, 0) << t;
        EXPECT_GT(coveredPixels(l->getBitmap()), 0) << t;
    }
    // Five bytes but three characters: with one glyph per byte the label would be clearly wider
    // than Ete.
    auto accents = Label::createWithTTF("\xC3\x89t\xC3\xA9", kFont, 24);
    auto plain = Label::createWithTTF("Ete", kFont, 24);
    EXPECT_EQ(accents->getStringNumLines(), 1);
    EXPECT_NEAR(accents->getContentSize().width, plain->getContentSize().width, 2);
}

// ---- bitmap ----

TEST_F(LabelTest, BitmapCoversTheTextInTheTextColour) {
    auto l = Label::createWithTTF("Hi", kFont, 40);
    l->setTextColor(Color4B(200, 30, 60, 255));
    const LabelBitmap& b = l->getBitmap();
    // Content sizes may be fractional, so the bitmap is rounded up to whole pixels.
    EXPECT_EQ(b.width, static_cast<int>(std::ceil(l->getContentSize().width)));
    EXPECT_EQ(b.height, static_cast<int>(std::ceil(l->getContentSize().height)));
    ASSERT_EQ(b.rgba.size(), static_cast<size_t>(b.width) * b.height * 4);
    EXPECT_EQ(b.rect.origin, engine::Vec2(0, 0));
    EXPECT_GT(coveredPixels(b), 50);
    int opaque = 0;
    for (size_t p = 0; p < b.rgba.size(); p += 4)
        if (b.rgba[p + 3] == 255) {
            ++opaque;
            EXPECT_EQ(b.rgba[p], 200);
            EXPECT_EQ(b.rgba[p + 1], 30);
            EXPECT_EQ(b.rgba[p + 2], 60);
        }
    EXPECT_GT(opaque, 20);
}

TEST_F(LabelTest, EmptyTextHasNoCoverage) {
    auto l = Label::createWithTTF("", kFont, 40);
    EXPECT_EQ(l->getContentSize(), Size(0, 0));
    EXPECT_EQ(coveredPixels(l->getBitmap()), 0);
}

TEST_F(LabelTest, AlignmentMovesTheInkInsideTheBox) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        // Whether ink is expected in the outer 100 columns on each side and the outer 70 rows at
        // top and bottom of the 300 by 200 box. Centred text lies in the middle, columns 100 to
        // 199 and rows 70 to 129, so all four are false.
        bool leftInk, rightInk, topInk, bottomInk;
    } cases[] = {
        {TextHAlignment::Left, TextVAlignment::Top, true, false, true, false},
        {TextHAlignment::Right, TextVAlignment::Bottom, false, true, false, true},
        {TextHAlignment::Center, TextVAlignment::Center, false, false, false, false},
    };
    for (auto& c : cases) {
        auto l = Label::createWithTTF("ab", kFont, 24, Size(300, 200), c.h, c.v);
        const LabelBitmap& b = l->getBitmap();
        ASSERT_EQ(b.width, 300);
        ASSERT_EQ(b.height, 200);
        EXPECT_EQ(coveredPixels(b, 0, 0, 100, 200) > 0, c.leftInk);
        EXPECT_EQ(coveredPixels(b, 200, 0, 300, 200) > 0, c.rightInk);
        EXPECT_EQ(coveredPixels(b, 0, 0, 300, 70) > 0, c.topInk);
        EXPECT_EQ(coveredPixels(b, 0, 130, 300, 200) > 0, c.bottomInk);
        EXPECT_GT(coveredPixels(b), 0);
    }
}

TEST_F(LabelTest, ClampCutsAtTheBoxAndNoneDrawsOutside) {
    auto clamp = Label::createWithTTF(kSentence, kFont, 24, Size(200, 30));
    clamp->setOverflow(Label::Overflow::Clamp);
    EXPECT_EQ(clamp->getBitmap().rect, engine::Rect(0, 0, 200, 30));
    auto none = Label::createWithTTF(kSentence, kFont, 24, Size(200, 30));
    // The rect is in the label's coordinates, where y points up, unlike the bitmap's rows: lines
    // past the 30 high box run below 0, and the bitmap grows with them.
    const LabelBitmap& b = none->getBitmap();
    EXPECT_FLOAT_EQ(b.rect.maxY(), 30);  // top-aligned: the box's top edge
    EXPECT_LT(b.rect.minY(), 0);         // further lines below the box
    EXPECT_EQ(b.height, static_cast<int>(std::ceil(b.rect.size.height)));
}

TEST_F(LabelTest, OutlineGrowsTheLabelAndDrawsItsColour) {
    auto plain = Label::createWithTTF("Oh", kFont, 40);
    auto outlined = Label::createWithTTF("Oh", kFont, 40);
    outlined->enableOutline(Color4B(0, 0, 255, 255), 3);
    // An outline of 3 adds 3 on each side, so 6 in both directions.
    EXPECT_FLOAT_EQ(outlined->getContentSize().width, plain->getContentSize().width + 6);
    EXPECT_FLOAT_EQ(outlined->getContentSize().height, plain->getContentSize().height + 6);
    const LabelBitmap& b = outlined->getBitmap();
    int blue = 0;
    // The fill is white by default, with red and green at 255, so exact opaque blue can only be
    // outline.
    for (size_t p = 0; p < b.rgba.size(); p += 4)
        blue += b.rgba[p + 3] == 255 && b.rgba[p] == 0 && b.rgba[p + 1] == 0 && b.rgba[p + 2] == 255;
    EXPECT_GT(blue, 20);
    EXPECT_GT(coveredPixels(b), coveredPixels(plain->getBitmap()));
    outlined->disableOutline();
    EXPECT_EQ(outlined->getContentSize(), plain->getContentSize());
}

TEST_F(LabelTest, ANewTextColourKeepsEachPixelsCoverage) {
    auto l = Label::createWithTTF("Maha Esa", kFont, 40);
    // A copy, taken before the colour changes, so that it cannot follow a redraw in the label.
    const LabelBitmap white = l->getBitmap();
    l->setTextColor(Color4B(0, 0, 0, 255));
    const LabelBitmap& black = l->getBitmap();
    ASSERT_EQ(black.width, white.width);
    ASSERT_EQ(black.height, white.height);
    for (size_t p = 0; p < white.rgba.size(); p += 4) {
        ASSERT_EQ(black.rgba[p + 3], white.rgba[p + 3]) << "pixel " << p / 4;
        if (white.rgba[p + 3] == 0) continue;
        EXPECT_EQ(white.rgba[p], 255);
        EXPECT_EQ(black.rgba[p], 0);
        EXPECT_EQ(black.rgba[p + 1], 0);
        EXPECT_EQ(black.rgba[p + 2], 0);
    }
    // A half-transparent colour: the coverage scaled by its opacity.
    l->setTextColor(Color4B(200, 30, 60, 128));
    const LabelBitmap& half = l->getBitmap();
    for (size_t p = 0; p < white.rgba.size(); p += 4) {
        // Full coverage of 255 becomes 128, and 100 becomes about 50; the margin of 1 allows for
        // rounding.
        EXPECT_NEAR(half.rgba[p + 3], white.rgba[p + 3] * 128 / 255.0, 1.0) << "pixel " << p / 4;
        if (half.rgba[p + 3] > 0) {
            // The colour is not multiplied by alpha: at full coverage a premultiplied red would be
            // about 100 here.
            EXPECT_EQ(half.rgba[p], 200);
        }
    }
}

TEST_F(LabelTest, TextOverItsOutlineMixesOnlyTheirColours) {
    auto l = Label::createWithTTF("Oh", kFont, 40);
    l->setTextColor(Color4B(255, 0, 0, 255));
    // The second outline colour replaces the first on the same label, so traces of blue left in
    // the green pass would show in the zero check below.
    for (const Color4B& line : {Color4B(0, 0, 255, 255), Color4B(0, 255, 0, 255)}) {
        l->enableOutline(line, 3);
        const LabelBitmap& b = l->getBitmap();
        int red = 0, mixed = 0;
        for (size_t p = 0; p < b.rgba.size(); p += 4) {
            if (b.rgba[p + 3] != 255) continue;
            // Opaque pixels are the text, the outline or between them, nothing of another colour.
            const int r = b.rgba[p], other = line.g ? b.rgba[p + 1] : b.rgba[p + 2];
            EXPECT_EQ(line.g ? b.rgba[p + 2] : b.rgba[p + 1], 0) << "pixel " << p / 4;
            // Text and outline share each opaque pixel, so red and the outline's channel add up to
            // 255, for instance 100 and 155, give or take rounding.
            EXPECT_NEAR(r + other, 255, 2) << "pixel " << p / 4;
            red += r == 255;
            mixed += r > 0 && r < 255;
        }
        EXPECT_GT(red, 20);
        EXPECT_GT(mixed, 0);
    }
}

TEST_F(LabelTest, VersionMovesOnWhenTheBitmapChanges) {
    auto l = Label::createWithTTF("Hi", kFont, 24);
    auto v0 = l->getBitmapVersion();
    // Drawing alone must not move the version, or whoever compares versions would refresh for
    // nothing.
    l->getBitmap();
    l->getBitmap();
    EXPECT_EQ(l->getBitmapVersion(), v0);
    l->setString("Ho");
    auto v1 = l->getBitmapVersion();
    EXPECT_NE(v1, v0);
    l->setTextColor(Color4B(1, 2, 3, 255));
    auto v2 = l->getBitmapVersion();
    EXPECT_NE(v2, v1);
    l->setAlignment(TextHAlignment::Right);
    EXPECT_NE(l->getBitmapVersion(), v2);
    // Node tint is the renderer's: the bitmap stays.
    auto v3 = l->getBitmapVersion();
    l->setColor(engine::Color3B{10, 20, 30});
    // Setting the text it already has is no change either.
    l->setString("Ho");
    EXPECT_EQ(l->getBitmapVersion(), v3);
}

TEST_F(LabelTest, BitmapFollowsANewString) {
    auto l = Label::createWithTTF("i", kFont, 40);
    const int narrow = l->getBitmap().width;
    l->setString("wwww");
    EXPECT_GT(l->getBitmap().width, narrow);
}

}  // namespace

namespace {

// Runs without the fixture: a bare create must find its font with no setup made here.
TEST(LabelCreate, EmptyLabelUsesTheDefaultFontAndIsCentred) {
    auto l = engine::Label::create();
    EXPECT_TRUE(l->hasFont());
    EXPECT_TRUE(l->isSystemFont());
    EXPECT_EQ(l->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(l->getContentSize(), engine::Size(0, 0));
    // The label made empty has to measure text given later with the font it already holds.
    l->setString("Hi");
    EXPECT_GT(l->getContentSize().width, 0);
}

}  // namespace
