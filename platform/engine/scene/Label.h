#pragma once
// A text node: UTF-8 text in a TrueType/OpenType font, measured with FreeType when it changes, so its
// content size is right without a GL context, and drawn from a CPU bitmap the renderer uploads.
//
// Pixel scale: text is laid out and rasterised at one pixel per design unit (a 40-unit font is a
// 40-pixel font), whatever the window's scale; the renderer stretches the bitmap with the node.
// Main thread only, like every node.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/text/TextLayout.h"

namespace engine {

class FontFace;

struct TTFConfig {
    std::string fontFilePath;  // looked up through FileUtils (asset root, then the writable folder)
    float fontSize = 12;       // design units
    int outlineSize = 0;       // design units around every glyph; 0: no outline

    TTFConfig(std::string path = {}, float size = 12, int outline = 0)
        : fontFilePath(std::move(path)), fontSize(size), outlineSize(outline) {}
};

// The laid-out text as pixels: RGBA8, straight alpha, top row first. rect is where the bitmap lies in
// the label's node space (design units, origin at the lower-left of the content box); it is the
// content box except with Overflow::None, where text running out of the box is drawn too.
struct LabelBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    Rect rect;
};

class Label : public Node {
public:
    enum class Overflow {
        None,          // text may run out of the dimensions and is drawn there
        Clamp,         // text is cut at the dimensions
        Shrink,        // the font size is reduced until the text fits the dimensions
        ResizeHeight,  // the width is kept, the height follows the text
    };

    // Font for system-font labels, whatever family they name (the app asks for families such as
    // "Arial" that a Linux desktop lacks). From the fonts-dejavu-core package.
    static constexpr const char* kDefaultSystemFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // An empty system-font label.
    static std::shared_ptr<Label> create();
    // A missing or unreadable font logs one error and gives an empty label (never nullptr).
    static std::shared_ptr<Label> createWithTTF(const std::string& text, const std::string& fontFilePath,
                                                float fontSize, const Size& dimensions = Size(0, 0),
                                                TextHAlignment hAlign = TextHAlignment::Left,
                                                TextVAlignment vAlign = TextVAlignment::Top);
    // maxLineWidth > 0 wraps at that width (design units) without fixing the content size.
    static std::shared_ptr<Label> createWithTTF(const TTFConfig& config, const std::string& text,
                                                TextHAlignment hAlign = TextHAlignment::Left, int maxLineWidth = 0);
    // fontName: a font file found through FileUtils is used as such; any other name maps to
    // kDefaultSystemFontPath.
    static std::shared_ptr<Label> createWithSystemFont(const std::string& text, const std::string& fontName,
                                                       float fontSize, const Size& dimensions = Size(0, 0),
                                                       TextHAlignment hAlign = TextHAlignment::Left,
                                                       TextVAlignment vAlign = TextVAlignment::Top);

    Label();
    ~Label() override;
    bool init() override;

    // --- text and font ---
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // Lines of the current layout (0 for an empty text).
    int getStringNumLines() const { return static_cast<int>(layout_.lines.size()); }

    // False (after one error line) when the font cannot be read; the label then stays empty.
    bool setTTFConfig(const TTFConfig& config);
    const TTFConfig& getTTFConfig() const { return ttf_; }
    bool isSystemFont() const { return systemFont_; }
    void setSystemFontName(const std::string& fontName);
    const std::string& getSystemFontName() const { return systemFontName_; }
    void setSystemFontSize(float size);
    // The requested size of the font, system or TTF (design units).
    float getSystemFontSize() const { return ttf_.fontSize; }
    // The size the text is laid out in: the requested one, or smaller after Overflow::Shrink.
    float getRenderedFontSize() const { return renderedFontSize_; }
    bool hasFont() const { return face_ != nullptr; }

    // --- look; setColor (the node's tint) is applied by the renderer on top of the text colour ---
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    // size <= 0 keeps the current outline size (1 when there is none).
    void enableOutline(const Color4B& color, int size = -1);
    void disableOutline();
    const Color4B& getOutlineColor() const { return outlineColor_; }
    int getOutlineSize() const { return ttf_.outlineSize; }

    // --- box and alignment (design units); 0 in a dimension means "as measured" ---
    void setDimensions(float width, float height);
    void setDimensions(const Size& size) { setDimensions(size.width, size.height); }
    Size getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    float getWidth() const { return dimensions_.width; }
    void setHeight(float height) { setDimensions(dimensions_.width, height); }
    float getHeight() const { return dimensions_.height; }
    // Wrap width used when no dimension width is set.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }
    void enableWrap(bool enabled);
    bool isWrapEnabled() const { return wrap_; }

    void setAlignment(TextHAlignment h) { setAlignment(h, vAlign_); }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, vAlign_); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(hAlign_, v); }
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }

    void setOverflow(Overflow overflow);
    Overflow getOverflow() const { return overflow_; }
    // Extra design units between lines (negative tightens).
    void setLineSpacing(float spacing);
    float getLineSpacing() const { return lineSpacing_; }

    // --- for the renderer ---
    // Rebuilt here when something changed since the last call; transient: do not keep the reference
    // across a change of the label.
    const LabelBitmap& getBitmap();
    // Moves on with every change that alters the bitmap; re-upload when it differs from the last seen.
    uint64_t getBitmapVersion() const { return bitmapVersion_; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    bool loadFont(const std::string& fullPath);
    void relayout();
    TextLayout layoutAt(float fontSize) const;
    bool fits(const TextLayout& layout) const;
    float wrapWidth() const;
    void markBitmapDirty();

    std::string text_;
    std::u32string codePoints_;
    TTFConfig ttf_;
    bool systemFont_ = false;
    std::string systemFontName_;
    std::shared_ptr<FontFace> face_;
    Color4B textColor_{255, 255, 255, 255};
    Color4B outlineColor_{0, 0, 0, 255};
    Size dimensions_;
    float maxLineWidth_ = 0;
    bool wrap_ = true;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    Overflow overflow_ = Overflow::None;
    float lineSpacing_ = 0;

    TextLayout layout_;
    float renderedFontSize_ = 12;
    LabelBitmap bitmap_;
    bool bitmapDirty_ = true;
    uint64_t bitmapVersion_ = 1;
};
using LabelPtr = std::shared_ptr<Label>;

}  // namespace engine
