/*
 * Turns text, font and box settings into a measured layout at once, and into pixels only on
 * request. Changes that affect measurement go through relayout, which refreshes layout_, the
 * content size and the dirty mark; changes of text colour or alignment only set the mark.
 * getBitmap then places and rasterises the stored layout. The create functions with text write the
 * fields directly and call a font setter last, so the text is measured once with everything in
 * place.
 */
#include "engine/scene/Label.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/text/FontFace.h"
#include "engine/text/TextRasterizer.h"
#include "engine/text/Utf8.h"

namespace engine {

namespace {

constexpr const char* kTag = "Label";
// Tolerance in design units, so that float rounding does not count as overflow: in a box 100 high,
// a layout of 100.0005 fits and one of 100.01 does not.
constexpr float kFitSlack = 1e-3f;
// Shrink never goes below this size (design units); text that does not fit even then overflows.
constexpr float kMinShrinkSize = 1.f;

bool isFontFileName(const std::string& name) {
    auto dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = name.substr(dot + 1);
    // The cast matters because tolower is undefined for negative values, which a plain char can
    // hold. Lowering the case lets "Title.TTF" pass.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == "ttf" || ext == "otf" || ext == "ttc";
}

std::string systemFontPath(const std::string& fontName) {
    // The extension is tested first, so a family name such as "Arial" never reaches the file
    // lookup.
    if (!fontName.empty() && isFontFileName(fontName) && FileUtils::instance().isFileExist(fontName))
        return FileUtils::instance().fullPathForFilename(fontName);
    return Label::kDefaultSystemFontPath;
}

}  // namespace

std::shared_ptr<Label> Label::create() {
    auto label = makeNode<Label>();
    label->setSystemFontName("");
    return label;
}

std::shared_ptr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    auto label = makeNode<Label>();
    label->hAlign_ = hAlign;
    label->vAlign_ = vAlign;
    label->dimensions_ = dimensions;
    label->text_ = text;
    label->codePoints_ = utf8::decode(text);
    label->setTTFConfig(TTFConfig(fontFilePath, fontSize));
    return label;
}

std::shared_ptr<Label> Label::createWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment hAlign,
                                            int maxLineWidth) {
    auto label = makeNode<Label>();
    label->hAlign_ = hAlign;
    // A negative width becomes 0, which wrapWidth passes on as no limit.
    label->maxLineWidth_ = static_cast<float>(std::max(0, maxLineWidth));
    label->text_ = text;
    label->codePoints_ = utf8::decode(text);
    label->setTTFConfig(config);
    return label;
}

std::shared_ptr<Label> Label::createWithSystemFont(const std::string& text, const std::string& fontName,
                                                   float fontSize, const Size& dimensions, TextHAlignment hAlign,
                                                   TextVAlignment vAlign) {
    auto label = makeNode<Label>();
    label->hAlign_ = hAlign;
    label->vAlign_ = vAlign;
    label->dimensions_ = dimensions;
    label->text_ = text;
    label->codePoints_ = utf8::decode(text);
    // Must be set before setSystemFontName, which measures the text with this size.
    label->ttf_.fontSize = fontSize;
    label->setSystemFontName(fontName);
    return label;
}

Label::Label() = default;
Label::~Label() = default;

bool Label::init() {
    // Labels are placed by their centre; the font comes from the create function (none here, so a
    // label made only by init stays empty without logging).
    setAnchorPoint({0.5f, 0.5f});
    relayout();
    return true;
}

// --- text and font ---

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    codePoints_ = utf8::decode(text);
    relayout();
}

bool Label::loadFont(const std::string& fullPath) {
    // A failed load replaces the previous face with null, so the next relayout empties the label
    // instead of keeping the old font.
    face_ = FontFace::load(fullPath);
    if (!face_) ENGINE_LOGE(kTag, "cannot load font '%s': label stays empty", fullPath.c_str());
    return face_ != nullptr;
}

bool Label::setTTFConfig(const TTFConfig& config) {
    // The configuration is stored before the load and the text is left alone, so after a failure a
    // later call with a readable font brings the text back.
    ttf_ = config;
    systemFont_ = false;
    loadFont(FileUtils::instance().fullPathForFilename(config.fontFilePath));
    relayout();
    return face_ != nullptr;
}

void Label::setSystemFontName(const std::string& fontName) {
    systemFont_ = true;
    systemFontName_ = fontName;
    // Stores the resolved path, not the requested name; size and outline in ttf_ carry over to the
    // new font.
    ttf_.fontFilePath = systemFontPath(fontName);
    loadFont(ttf_.fontFilePath);
    relayout();
}

void Label::setSystemFontSize(float size) {
    if (size == ttf_.fontSize) return;
    ttf_.fontSize = size;
    relayout();
}

// --- look ---

void Label::setTextColor(const Color4B& color) {
    if (color == textColor_) return;
    textColor_ = color;
    markBitmapDirty();
}

void Label::enableOutline(const Color4B& color, int size) {
    outlineColor_ = color;
    if (size > 0) ttf_.outlineSize = size;
    else if (ttf_.outlineSize <= 0) ttf_.outlineSize = 1;
    // The outline size goes into the measurement through layoutAt, so this needs a full layout
    // where setTextColor only marks the bitmap.
    relayout();
}

void Label::disableOutline() {
    if (ttf_.outlineSize == 0) return;
    ttf_.outlineSize = 0;
    relayout();
}

// --- box and alignment ---

void Label::setDimensions(float width, float height) {
    // Clamped before the comparison, so -5 on a dimension that is already 0 counts as no change.
    Size d{std::max(0.f, width), std::max(0.f, height)};
    if (d == dimensions_) return;
    dimensions_ = d;
    relayout();
}

void Label::setMaxLineWidth(float width) {
    width = std::max(0.f, width);
    if (width == maxLineWidth_) return;
    maxLineWidth_ = width;
    relayout();
}

void Label::enableWrap(bool enabled) {
    if (enabled == wrap_) return;
    wrap_ = enabled;
    relayout();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    if (h == hAlign_ && v == vAlign_) return;
    hAlign_ = h;
    vAlign_ = v;
    // Alignment is first used by placeLines in getBitmap; line breaks and content size do not
    // depend on it, so the layout stays.
    markBitmapDirty();
}

void Label::setOverflow(Overflow overflow) {
    if (overflow == overflow_) return;
    overflow_ = overflow;
    relayout();
}

void Label::setLineSpacing(float spacing) {
    if (spacing == lineSpacing_) return;
    lineSpacing_ = spacing;
    relayout();
}

// --- layout ---

float Label::wrapWidth() const {
    if (!wrap_) return 0;
    // The box width wins over the maximum line width: with a width of 200 and a maximum of 300,
    // lines wrap at 200.
    return dimensions_.width > 0 ? dimensions_.width : maxLineWidth_;
}

// Leaves layout_ untouched, so relayout can try several sizes with it. It dereferences face_, so
// callers must have checked that a font is loaded. Line spacing and outline are passed unscaled at
// whatever size is tried.
TextLayout Label::layoutAt(float fontSize) const {
    TextLayoutParams p;
    p.fontSize = fontSize;
    p.maxLineWidth = wrapWidth();
    p.lineSpacing = lineSpacing_;
    p.outline = static_cast<float>(std::max(0, ttf_.outlineSize));
    return layoutText(*face_, codePoints_, p);
}

bool Label::fits(const TextLayout& layout) const {
    if (dimensions_.height > 0 && layout.height > dimensions_.height + kFitSlack) return false;
    // With wrapping on, the width is judged by what the layout reports: a word that had to be
    // broken counts as not fitting, so Shrink goes on to a size that keeps words whole.
    if (wrapWidth() > 0) return !layout.brokeWord && !layout.tooWide;
    return dimensions_.width <= 0 || layout.width <= dimensions_.width + kFitSlack;
}

void Label::relayout() {
    renderedFontSize_ = ttf_.fontSize;
    if (!face_) {
        layout_ = {};
        Node::setContentSize(dimensions_);
        markBitmapDirty();
        return;
    }
    layout_ = layoutAt(ttf_.fontSize);
    const bool boxed = dimensions_.width > 0 || dimensions_.height > 0;
    if (overflow_ == Overflow::Shrink && boxed && !fits(layout_)) {
        // Largest size on a half-unit grid that fits; deterministic for a given text and box.
        int lo = static_cast<int>(kMinShrinkSize * 2);
        // Sizes are counted in half units, and this is the last step below the requested size,
        // which has just failed: 24 gives 47, that is 23.5, and 24.3 gives 48, that is 24.
        int hi = static_cast<int>(std::ceil(ttf_.fontSize * 2)) - 1;
        while (lo < hi) {
            // Rounds up so that the range shrinks on each pass: with lo 46 and hi 47, rounding
            // down would try 46 for ever. The search relies on smaller sizes fitting whenever a
            // larger one does. If nothing fits, lo stays at the minimum.
            int mid = (lo + hi + 1) / 2;
            if (fits(layoutAt(mid * 0.5f))) lo = mid;
            else hi = mid - 1;
        }
        // The minimum must not enlarge small text: for a requested size of 0.5 the loop does not
        // run, lo * 0.5 is 1, and min keeps 0.5.
        renderedFontSize_ = std::min(ttf_.fontSize, lo * 0.5f);
        layout_ = layoutAt(renderedFontSize_);
    }
    Size size;
    size.width = dimensions_.width > 0 ? dimensions_.width : layout_.width;
    // ResizeHeight ignores the box height here, though fits and the wrap width are untouched by
    // it.
    size.height = dimensions_.height > 0 && overflow_ != Overflow::ResizeHeight ? dimensions_.height : layout_.height;
    Node::setContentSize(size);
    markBitmapDirty();
}

// --- bitmap ---

void Label::markBitmapDirty() {
    bitmapDirty_ = true;
    ++bitmapVersion_;
}

const LabelBitmap& Label::getBitmap() {
    if (!bitmapDirty_) return bitmap_;
    // Cleared before the early return below, so a label with nothing to draw is not rebuilt on
    // each call.
    bitmapDirty_ = false;
    bitmap_ = {};
    const Size box = contentSize_;
    bitmap_.rect = {0, 0, box.width, box.height};
    if (!face_ || layout_.lines.empty()) return bitmap_;

    const auto placement = placeLines(layout_, box, hAlign_, vAlign_);
    Rect region{0, 0, box.width, box.height};  // box coordinates: y down from the top
    if (overflow_ == Overflow::None) {
        const Rect text = textExtent(layout_, placement);
        // The region is the union of box and text, so it never gets smaller than the box, and minX
        // or minY may be negative when aligned text sticks out on the left or top.
        const float minX = std::min(region.minX(), text.minX());
        const float minY = std::min(region.minY(), text.minY());
        const float maxX = std::max(region.maxX(), text.maxX());
        const float maxY = std::max(region.maxY(), text.maxY());
        region = {minX, minY, maxX - minX, maxY - minY};
    }
    TextBitmap pixels = rasterizeText(*face_, layout_, placement, region, {textColor_, outlineColor_});
    bitmap_.width = pixels.width;
    bitmap_.height = pixels.height;
    bitmap_.rgba = std::move(pixels.rgba);
    // Node space has y up: the region's top edge is at box.height - region.minY().
    const auto w = static_cast<float>(bitmap_.width);
    const auto h = static_cast<float>(bitmap_.height);
    // Uses the bitmap's own size, so one pixel covers one design unit. With a box 20 high and text
    // reaching 30 down from its top, region.minY() is 0 and h is 30, so the rect starts at 20 - 0
    // - 30 = -10, below the node's origin.
    bitmap_.rect = {region.minX(), box.height - region.minY() - h, w, h};
    return bitmap_;
}

}  // namespace engine
