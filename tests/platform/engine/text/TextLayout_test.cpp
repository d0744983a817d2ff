/*
 * Checks how text is split into measured lines and where those lines sit in a box, with DejaVu
 * Sans as the measuring font. The fixture loads the face before each of its cases, and its helper
 * packs the settings into a parameter struct and lays the text out against that face. Expectations
 * are mostly relative: one layout is compared with another, or with the face's own metrics, so no
 * glyph widths are written down here.
 */
#include "engine/text/TextLayout.h"

#include <gtest/gtest.h>

#include <string>

#include "TestFonts.h"
#include "engine/text/FontFace.h"

namespace {

using engine::FontFace;
using engine::layoutText;
using engine::TextLayoutParams;

// Rebuilds a line from its glyphs' code points, so a character that the layout drops is missing
// from the result.
std::u32string lineText(const engine::TextLine& line) {
    std::u32string s;
    for (auto& g : line.glyphs) s.push_back(g.codePoint);
    return s;
}

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        face_ = FontFace::load(testfonts::kDejaVuSans);
        // A fatal failure in SetUp keeps the test body from running, so no case dereferences a
        // null face_.
        ASSERT_NE(face_, nullptr) << "install fonts-dejavu-core (scripts/setup)";
    }
    // A wrap of 0 means no width limit: the cases that leave it out expect their text to break at
    // newlines only.
    engine::TextLayout layout(const std::u32string& text, float size, float wrap = 0, float outline = 0,
                              float spacing = 0) {
        TextLayoutParams p;
        p.fontSize = size;
        p.maxLineWidth = wrap;
        p.outline = outline;
        p.lineSpacing = spacing;
        return layoutText(*face_, text, p);
    }
    std::shared_ptr<FontFace> face_;
};

TEST(FontFaceLoad, MissingFileGivesNoFace) { EXPECT_EQ(FontFace::load("/no/such/font.ttf"), nullptr); }

TEST(FontFaceLoad, NonFontFileGivesNoFace) { EXPECT_EQ(FontFace::load("/etc/hostname"), nullptr); }

TEST(FontFaceLoad, SamePathSharesOneFace) {
    // Shared pointers compare by address. Both temporaries live until the end of the statement, so
    // one face still exists while the other load runs.
    EXPECT_EQ(FontFace::load(testfonts::kDejaVuSans), FontFace::load(testfonts::kDejaVuSans));
}

TEST_F(TextLayoutTest, MetricsScaleWithTheSize) {
    auto m20 = face_->lineMetrics(20);
    auto m40 = face_->lineMetrics(40);
    EXPECT_GT(m20.ascender, 0);
    // Descent is negative, which makes ascender minus descender the full extent of the glyphs.
    EXPECT_LT(m20.descender, 0);
    EXPECT_GE(m20.lineHeight, m20.ascender - m20.descender - 1);
    // The slack covers rounding to whole pixels: half a pixel lost at size 20 doubles to one, and
    // size 40 can add its own half.
    EXPECT_NEAR(m40.lineHeight, 2 * m20.lineHeight, 2);
    EXPECT_NEAR(face_->advance(U'W', 40), 2 * face_->advance(U'W', 20), 2);
}

TEST_F(TextLayoutTest, EmptyTextHasNoLinesAndNoSize) {
    auto l = layout(U"", 20);
    EXPECT_TRUE(l.lines.empty());
    EXPECT_EQ(l.width, 0);
    EXPECT_EQ(l.height, 0);
}

TEST_F(TextLayoutTest, NewlinesSplitLinesAndEmptyLinesCount) {
    struct Case {
        std::u32string text;
        size_t lines;
    } cases[] = {{U"one", 1}, {U"one\ntwo", 2}, {U"one\r\ntwo", 2}, {U"\n", 2}, {U"a\n\nb", 3}};
    for (auto& c : cases) {
        auto l = layout(c.text, 20);
        EXPECT_EQ(l.lines.size(), c.lines);
        EXPECT_FLOAT_EQ(l.height, c.lines * l.metrics.lineHeight);
    }
}

TEST_F(TextLayoutTest, WrapBreaksAtTheLastSpaceThatFits) {
    auto whole = layout(U"alpha beta gamma", 20);
    // Unwrapped, the text is one line, so the second line further down can only come from the
    // width limit.
    ASSERT_EQ(whole.lines.size(), 1u);
    auto alphaBeta = layout(U"alpha beta", 20);
    // Room for "alpha beta" but not for " gamma".
    auto l = layout(U"alpha beta gamma", 20, alphaBeta.width + 1);
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_EQ(lineText(l.lines[0]), U"alpha beta");
    // The space at the break belongs to neither line, and the first line's width leaves it out
    // too.
    EXPECT_EQ(lineText(l.lines[1]), U"gamma");
    EXPECT_FALSE(l.brokeWord);
    EXPECT_FLOAT_EQ(l.lines[0].width, alphaBeta.width);
}

TEST_F(TextLayoutTest, LongWordIsBrokenAndEveryLineFits) {
    const float wrap = 50;
    auto l = layout(U"internationalisation", 20, wrap);
    EXPECT_GT(l.lines.size(), 2u);
    EXPECT_TRUE(l.brokeWord);
    std::u32string joined;
    for (auto& line : l.lines) {
        EXPECT_LE(line.width, wrap);
        joined += lineText(line);
    }
    // Joining the pieces gives back the exact word: breaking it loses no letter and inserts no
    // hyphen.
    EXPECT_EQ(joined, U"internationalisation");
}

TEST_F(TextLayoutTest, OutlineAddsItsSizeOnEverySide) {
    auto plain = layout(U"Hello\nWorld", 20);
    auto outlined = layout(U"Hello\nWorld", 20, 0, 3);
    // 3 on the left plus 3 on the right. The height also grows by 6 for the whole block, not by 6
    // for each of its two lines.
    EXPECT_FLOAT_EQ(outlined.width, plain.width + 6);
    EXPECT_FLOAT_EQ(outlined.height, plain.height + 6);
}

TEST_F(TextLayoutTest, LineSpacingIsAddedBetweenLinesOnly) {
    auto plain = layout(U"a\nb\nc", 20);
    auto spaced = layout(U"a\nb\nc", 20, 0, 0, 5);
    // Three lines have two gaps, so a spacing of 5 adds 10.
    EXPECT_FLOAT_EQ(spaced.height, plain.height + 10);
}

TEST_F(TextLayoutTest, LinesAreAlignedInsideTheBox) {
    auto l = layout(U"wide line\nx", 20);
    const engine::Size box{300, 200};
    auto left = engine::placeLines(l, box, engine::TextHAlignment::Left, engine::TextVAlignment::Top);
    auto center = engine::placeLines(l, box, engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    auto right = engine::placeLines(l, box, engine::TextHAlignment::Right, engine::TextVAlignment::Bottom);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_FLOAT_EQ(left[1].x, 0);
    // Each line is aligned by its own width: the short second line has its middle at 300 / 2.
    EXPECT_FLOAT_EQ(center[1].x + l.lines[1].width / 2, 150);
    EXPECT_FLOAT_EQ(right[1].x + l.lines[1].width, 300);
    // Baselines are measured downwards from the top of the box, so the first one lies an ascender
    // below it.
    EXPECT_FLOAT_EQ(left[0].baseline, l.metrics.ascender);
    EXPECT_FLOAT_EQ(left[1].baseline - left[0].baseline, l.metrics.lineHeight);
    // Last line's bottom on the box's bottom edge.
    EXPECT_FLOAT_EQ(right[1].baseline - l.metrics.ascender + l.metrics.lineHeight, 200);
    // Baseline minus ascender is the top of the first line; centring leaves half of the spare
    // height above it.
    EXPECT_FLOAT_EQ(center[0].baseline - l.metrics.ascender, (200 - l.height) / 2);
}

}  // namespace
