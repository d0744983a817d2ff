/*
 * Breaks a text into lines and places them in a box. layoutText cuts the text at newlines and
 * hands each paragraph to one LineBuilder, which wraps it at spaces and writes finished lines and
 * the overflow flags straight into the TextLayout. placeLines then turns that layout into a pen
 * start and baseline per line, and textExtent combines both. Lines and placements are matched by
 * index, so a placement must come from the layout it is used with.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>

namespace engine {

namespace {

// Spaces are where lines may break; they hang past the wrap width instead of pushing a break.
bool isBreakingSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Positions are sums of float advances, so a line that exactly fills the wrap width may come out a
// hair over it; this much excess still counts as fitting.
constexpr float kWidthSlack = 1e-3f;

class LineBuilder {
public:
    LineBuilder(FontFace& face, const TextLayoutParams& params, TextLayout& out)
        : face_(face), size_(params.fontSize), out_(out) {
        wrap_ = params.maxLineWidth > 0;
        // The outline is taken off both sides: a limit of 100 with an outline of 2 leaves 96 for
        // glyphs. If nothing is left the width is 0 and wrapping stays on, which puts each glyph
        // wider than the slack on its own line.
        wrapWidth_ = std::max(0.f, params.maxLineWidth - 2 * params.outline);
    }

    void addParagraph(const std::u32string& text, size_t begin, size_t end) {
        line_ = {};
        pen_ = 0;
        for (size_t i = begin; i < end; ++i) add(text[i]);
        finishLine();
    }

private:
    void add(char32_t c) {
        const bool space = isBreakingSpace(c);
        const float adv = face_.advance(c, size_);
        float x = penFor(c);
        // An empty line takes any glyph, which ends the loop even when the glyph alone is too
        // wide. It is a loop because the word carried to the new line may itself leave no room for
        // c; that word holds no space, so the next round splits it.
        while (wrap_ && !space && !line_.glyphs.empty() && x + adv > wrapWidth_ + kWidthSlack) {
            int lastSpace = -1;
            for (int i = static_cast<int>(line_.glyphs.size()) - 1; i >= 0; --i)
                if (isBreakingSpace(line_.glyphs[i].codePoint)) {
                    lastSpace = i;
                    break;
                }
            std::vector<PlacedGlyph> rest;
            if (lastSpace >= 0) {
                rest.assign(line_.glyphs.begin() + lastSpace + 1, line_.glyphs.end());
                // Drops the space along with what follows it. With "ab cd" on the line and "e" not
                // fitting, lastSpace is 2: "ab" stays, and "cd" is appended again from x 0 so its
                // positions and kerning start afresh.
                line_.glyphs.resize(lastSpace);
            } else {
                out_.brokeWord = true;
            }
            finishLine();
            line_ = {};
            pen_ = 0;
            for (auto& g : rest) append(g.codePoint, face_.advance(g.codePoint, size_));
            x = penFor(c);
        }
        append(c, adv, x);
    }

    float penFor(char32_t c) const {
        if (line_.glyphs.empty()) return 0;
        return pen_ + face_.kerning(line_.glyphs.back().codePoint, c, size_);
    }

    void append(char32_t c, float adv) { append(c, adv, penFor(c)); }
    void append(char32_t c, float adv, float x) {
        line_.glyphs.push_back({c, x});
        pen_ = x + adv;
    }

    void finishLine() {
        while (!line_.glyphs.empty() && isBreakingSpace(line_.glyphs.back().codePoint)) line_.glyphs.pop_back();
        line_.width = 0;
        if (!line_.glyphs.empty()) {
            const PlacedGlyph& last = line_.glyphs.back();
            // Taken from the last glyph kept, not from pen_, which still counts the spaces just
            // removed.
            line_.width = last.x + face_.advance(last.codePoint, size_);
        }
        if (wrap_ && line_.width > wrapWidth_ + kWidthSlack) out_.tooWide = true;
        out_.lines.push_back(std::move(line_));
        line_ = {};
    }

    FontFace& face_;
    float size_;
    TextLayout& out_;
    bool wrap_ = false;
    float wrapWidth_ = 0;
    TextLine line_;
    float pen_ = 0;
};

}  // namespace

TextLayout layoutText(FontFace& face, const std::u32string& text, const TextLayoutParams& params) {
    TextLayout out;
    out.fontSize = params.fontSize;
    out.lineSpacing = params.lineSpacing;
    out.outline = std::max(0.f, params.outline);
    out.metrics = face.lineMetrics(params.fontSize);
    if (text.empty()) return out;

    TextLayoutParams p = params;
    p.outline = out.outline;
    LineBuilder builder(face, p, out);
    size_t start = 0;
    // Runs one step past the end so the last paragraph is added too; "a\n" therefore gives "a" and
    // an empty line.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == U'\n') {
            size_t end = i;
            if (end > start && text[end - 1] == U'\r') --end;  // "\r\n" counts as one break
            builder.addParagraph(text, start, end);
            start = i + 1;
        }
    }
    float widest = 0;
    for (auto& l : out.lines) widest = std::max(widest, l.width);
    const auto n = static_cast<float>(out.lines.size());
    out.width = widest + 2 * out.outline;
    // There is one gap fewer than lines: three lines of 20 with a spacing of 4 make 68. The clamp
    // covers a negative spacing larger than the line height.
    out.height = std::max(0.f, n * out.metrics.lineHeight + (n - 1) * out.lineSpacing) + 2 * out.outline;
    return out;
}

std::vector<LinePlacement> placeLines(const TextLayout& layout, Size box, TextHAlignment h, TextVAlignment v) {
    std::vector<LinePlacement> result;
    result.reserve(layout.lines.size());
    float top = 0;
    // A text taller than the box gets a negative top and sticks out equally above and below.
    if (v == TextVAlignment::Center) top = (box.height - layout.height) / 2;
    if (v == TextVAlignment::Bottom) top = box.height - layout.height;
    const float step = layout.metrics.lineHeight + layout.lineSpacing;
    float baseline = top + layout.outline + layout.metrics.ascender;
    for (const TextLine& line : layout.lines) {
        LinePlacement p;
        switch (h) {
            case TextHAlignment::Left: p.x = layout.outline; break;
            case TextHAlignment::Center: p.x = (box.width - line.width) / 2; break;
            case TextHAlignment::Right: p.x = box.width - layout.outline - line.width; break;
        }
        p.baseline = baseline;
        result.push_back(p);
        baseline += step;
    }
    return result;
}

Rect textExtent(const TextLayout& layout, const std::vector<LinePlacement>& placement) {
    if (placement.empty()) return {};
    float minX = placement[0].x, maxX = placement[0].x;
    for (size_t i = 0; i < placement.size(); ++i) {
        minX = std::min(minX, placement[i].x);
        maxX = std::max(maxX, placement[i].x + layout.lines[i].width);
    }
    // Undoes the sum placeLines made for the first baseline, which gives back the top edge of the
    // text.
    const float top = placement.front().baseline - layout.metrics.ascender - layout.outline;
    return {minX - layout.outline, top, maxX - minX + 2 * layout.outline, layout.height};
}

}  // namespace engine
