/*
 * Checks FontFace::renderGlyph through its results alone: a glyph asked for again must match its
 * first rendering, whatever was drawn in between. The tests keep early renderings as copies, then
 * change size, outline and code point, or draw far more than the glyph cache may hold, and ask
 * once more. expectSame and same compare the pixels together with their size and placement.
 */
#include "engine/text/FontFace.h"

#include <gtest/gtest.h>

#include <string>

#include "TestFonts.h"

namespace {

using engine::FontFace;
using engine::GlyphCoverage;

// Compares field by field so that a failure shows which one differs.
void expectSame(const GlyphCoverage& a, const GlyphCoverage& b, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.top, b.top);
    EXPECT_EQ(a.pixels, b.pixels);
}

// Gives a plain bool, for the tests that need two glyphs to differ.
bool same(const GlyphCoverage& a, const GlyphCoverage& b) {
    return a.width == b.width && a.height == b.height && a.left == b.left && a.top == b.top && a.pixels == b.pixels;
}

TEST(FontFaceTest, AGlyphAskedAgainGivesTheSamePixels) {
    auto face = FontFace::load(testfonts::kDejaVuSans);
    ASSERT_NE(face, nullptr);
    const GlyphCoverage plain = face->renderGlyph(U'g', 24, 0);
    const GlyphCoverage outlined = face->renderGlyph(U'g', 24, 2);
    ASSERT_GT(plain.width, 0);
    ASSERT_GT(plain.height, 0);
    // Other glyphs and sizes in between move the face's active size and glyph slot.
    face->renderGlyph(U'W', 40, 0);
    face->renderGlyph(U'W', 13.5f, 3);
    face->lineMetrics(60);
    expectSame(face->renderGlyph(U'g', 24, 0), plain, "filled");
    expectSame(face->renderGlyph(U'g', 24, 2), outlined, "outlined");
}

TEST(FontFaceTest, SizeOutlineAndCodePointEachGiveTheirOwnGlyph) {
    auto face = FontFace::load(testfonts::kDejaVuSans);
    ASSERT_NE(face, nullptr);
    const GlyphCoverage base = face->renderGlyph(U'a', 20, 0);
    struct Case {
        char32_t codePoint;
        float size;
        float outline;
    };
    // Each case changes one thing from the base of 'a' at 20 without outline. The half steps, 20.5
    // and 0.5, would match the base if either value were cut to a whole number.
    for (const Case& c : {Case{U'a', 21, 0}, Case{U'a', 20.5f, 0}, Case{U'a', 20, 1}, Case{U'a', 20, 0.5f},
                          Case{U'e', 20, 0}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.codePoint)) + " at " + std::to_string(c.size) + " outline " +
                     std::to_string(c.outline));
        EXPECT_FALSE(same(face->renderGlyph(c.codePoint, c.size, c.outline), base));
    }
    // A stroke of one pixel and one of two are different bands.
    const GlyphCoverage one = face->renderGlyph(U'a', 20, 1);
    EXPECT_FALSE(same(face->renderGlyph(U'a', 20, 2), one));
    expectSame(face->renderGlyph(U'a', 20, 0), base, "asked again");
}

TEST(FontFaceTest, PastTheCacheBoundGlyphsAreDrawnAgainTheSame) {
    auto face = FontFace::load(testfonts::kComicNeue);
    ASSERT_NE(face, nullptr);
    const GlyphCoverage first = face->renderGlyph(U'Q', 30, 2);
    ASSERT_GT(first.pixels.size(), 0u);
    // Large outlined capitals at many sizes: well past the bound, so the cache empties on the way.
    size_t drawn = 0;
    // Adds up the pixel bytes drawn until they reach twice the bound; the limit of 400 keeps the
    // loop finite, and the check after it fails if that was too few.
    for (int size = 100; drawn < 2 * FontFace::kGlyphCacheBytes && size < 400; ++size)
        for (char32_t c = U'A'; c <= U'Z'; ++c) drawn += face->renderGlyph(c, static_cast<float>(size), 3).pixels.size();
    EXPECT_GE(drawn, 2 * FontFace::kGlyphCacheBytes);
    expectSame(face->renderGlyph(U'Q', 30, 2), first, "after the cache emptied");
}

}  // namespace
