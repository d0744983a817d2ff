/*
 * Shows an HTML page by acting as litehtml's container: litehtml parses and lays out the document
 * and calls back here for fonts, text widths, image sizes and drawing. Drawing makes scene nodes
 * under a parent that is set just for the length of drawInto. Images are not loaded here: their
 * addresses queue up for the owner to take, and a texture handed back counts at the next layout
 * and draw. Page coordinates grow downwards and node coordinates upwards, so each y is negated.
 */
#include "engine/web/WebPage.h"

#include <gumbo.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/net/Url.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/text/FontFace.h"
#include "engine/text/Utf8.h"
#include "engine/web/WebView.h"

namespace engine {

namespace {

constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kDefaultFontSize = 16;

// Debian's litehtml comes without the default stylesheet browsers have; this is ours, small.
constexpr const char* kMasterCss = R"css(
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset, h1, h2, h3, h4, h5, h6,
noframes, ol, p, ul, center, dir, hr, menu, pre, header, footer, nav, section, article, main { display: block; }
head, script, style, title, link, meta, noscript, template { display: none; }
li { display: list-item; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
tr { display: table-row; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
td, th { display: table-cell; padding: 1px; vertical-align: inherit; }
th { font-weight: bold; text-align: center; }
body { margin: 8px; }
p, ul, ol, dl, blockquote { margin-top: 1em; margin-bottom: 1em; }
ul, ol { padding-left: 40px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
h1 { font-size: 2em; margin: 0.67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: 0.75em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: 0.83em 0; font-weight: bold; }
h4, h5, h6 { margin: 1.12em 0; font-weight: bold; }
b, strong { font-weight: bold; }
i, em { font-style: italic; }
center { text-align: center; }
a { color: #0000ee; text-decoration: underline; }
img { display: inline-block; }
br { display: block; }
hr { border: 1px inset; margin: 0.5em 0; }
)css";

// Built on first use and shared by all pages, so the stylesheet is parsed once. It is never
// deleted, so it outlives any document that refers to it.
litehtml::context& sharedContext() {
    static litehtml::context* context = [] {
        auto* c = new litehtml::context();
        c->load_master_stylesheet(kMasterCss);
        return c;
    }();
    return *context;
}

// litehtml builds a table's grid from the spans as written: one cell claiming millions of columns takes
// gigabytes, and a span of 0 or of no number breaks its layout. Every span is written as the number a
// browser reads, from 1 up to the limits browsers apply (1000 columns, 65534 rows; a row span of 0,
// to the end of its group, becomes 1). The cells are found with the parser litehtml reads the page
// with, so both see one page.
std::string withTableSpansNormalised(const std::string& html) {
    // litehtml reads the text up to its first NUL.
    const std::string_view text(html.c_str());
    struct Edit {
        size_t at, length;
        std::string value;
    };
    // Changes are gathered first and made after the walk: the parser's offsets and pointers refer
    // to the text as it was parsed.
    std::vector<Edit> edits;
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, text.data(), text.size());
    // A list of nodes still to visit instead of recursion, so deeply nested markup cannot use up
    // the call stack.
    std::vector<const GumboNode*> todo = {output->root};
    while (!todo.empty()) {
        const GumboNode* node = todo.back();
        todo.pop_back();
        // Elements and templates are the node types that keep their data in v.element; reading it
        // for a text node would use the wrong union member.
        if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE) continue;
        const GumboElement& element = node->v.element;
        for (unsigned i = 0; i < element.children.length; ++i)
            todo.push_back(static_cast<const GumboNode*>(element.children.data[i]));
        if (element.tag != GUMBO_TAG_TD && element.tag != GUMBO_TAG_TH) continue;
        for (unsigned i = 0; i < element.attributes.length; ++i) {
            const auto* attribute = static_cast<const GumboAttribute*>(element.attributes.data[i]);
            const std::string_view name(attribute->name);
            // A cap of 0 marks an attribute that is not a span.
            const unsigned long long cap = name == "colspan" ? 1000 : name == "rowspan" ? 65534 : 0;
            if (cap == 0) continue;
            // The number the value starts with, after spaces and a plus sign, as browsers read it.
            const char* digit = attribute->value;
            while (std::isspace(static_cast<unsigned char>(*digit))) ++digit;
            if (*digit == '+') ++digit;
            unsigned long long value = 0;
            // Stops as soon as the value passes the cap, so a long row of digits cannot overflow.
            // A colspan of "99999" stops at 9999 and is then clamped to 1000.
            for (; std::isdigit(static_cast<unsigned char>(*digit)) && value <= cap; ++digit)
                value = value * 10 + static_cast<unsigned>(*digit - '0');
            // Both "0" and a value without digits arrive as 0 and become 1.
            const std::string span = std::to_string(std::clamp(value, 1ull, cap));
            // Compared as text, so "+3" or "03" is rewritten although its number is fine, while
            // "3" is left alone.
            if (span == attribute->value) continue;
            // Quoted, so whatever follows the value stays outside it.
            const GumboStringPiece& written = attribute->original_value;
            // There is no value to replace here, so one is inserted right after the name: a bare
            // colspan becomes colspan="1".
            if (written.length == 0 && attribute->name_end.offset <= text.size())  // a name alone
                edits.push_back({attribute->name_end.offset, 0, "=\"" + span + '"'});
            else if (written.data >= text.data() && written.data + written.length <= text.data() + text.size())
                edits.push_back({static_cast<size_t>(written.data - text.data()), written.length, '"' + span + '"'});
        }
    }
    // Names and values belong to the parse result, which can go now because the edits hold their
    // own strings.
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    std::string normalised(text);
    // From the last edit to the first: a replacement may change the length, which shifts what
    // comes after it but not the places still to be edited.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at > b.at; });
    for (const Edit& edit : edits) normalised.replace(edit.at, edit.length, edit.value);
    return normalised;
}

Color4B colourOf(litehtml::web_color c) { return Color4B(c.red, c.green, c.blue, c.alpha); }

}  // namespace

// view_ and baseUrl_ are set before the document is made, because litehtml calls back into this
// object while it parses, for example for media features, fonts and the base address.
WebPage::WebPage(WebView& view, const std::string& url, const std::string& html) : view_(view), baseUrl_(url) {
    document_ = litehtml::document::createFromUTF8(withTableSpansNormalised(html).c_str(), this, &sharedContext());
}

// The document goes first, while the other members still exist: as it is destroyed it calls
// delete_font, which uses fonts_.
WebPage::~WebPage() { document_.reset(); }

int WebPage::layout(int width) {
    // Stored before rendering, since get_client_rect reports it when litehtml asks during layout.
    width_ = width;
    return document_ ? document_->render(width) : 0;
}

int WebPage::height() const { return document_ ? document_->height() : 0; }

// Adds nodes for the page as last laid out and removes none, so the caller clears the parent
// before drawing again. Outside this call drawTarget_ is null and the drawing callbacks add
// nothing.
void WebPage::drawInto(Node* parent) {
    if (!document_) return;
    drawTarget_ = parent;
    document_->draw(0, 0, 0, nullptr);
    drawTarget_ = nullptr;
}

// Finds a link by playing a press and a release at the point: if they hit an anchor, litehtml
// calls on_anchor_click, which stores the address. The earlier result is cleared first so that a
// miss returns empty text. boxes receives the areas to redraw and is not used.
std::string WebPage::linkAt(int x, int y) {
    if (!document_) return {};
    clickedLink_.clear();
    litehtml::position::vector boxes;
    document_->on_lbutton_down(x, y, x, y, boxes);
    document_->on_lbutton_up(x, y, x, y, boxes);
    return clickedLink_;
}

// Takes a texture only for an address that load_image has noted; others are ignored. The page is
// not laid out again here, so the image keeps its old size until layout is called.
void WebPage::imageArrived(const std::string& url, Texture2DPtr texture) {
    auto it = images_.find(url);
    if (it != images_.end()) it->second = std::move(texture);
}

// Hands over the waiting addresses and leaves the list empty, so each request is given out once.
std::vector<std::string> WebPage::takeImageRequests() { return std::exchange(imageRequests_, {}); }

// Works in two steps: baseurl, when given, is resolved against the page's address, and src against
// the result. load_image, get_image_size and draw_background all go through here, so the same
// image gives the same key in images_.
std::string WebPage::resolved(const char* src, const char* baseurl) const {
    const std::string base = baseurl && *baseurl ? url::resolve(baseUrl_, baseurl) : baseUrl_;
    return url::resolve(base, src ? src : "");
}

litehtml::uint_ptr WebPage::create_font(const litehtml::tchar_t*, int size, int weight, litehtml::font_style,
                                        unsigned int decoration, litehtml::font_metrics* fm) {
    Font font;
    // The font family and italic style are not used; weight alone picks the file, so 700 is bold
    // and 500 regular.
    font.path = weight >= 600 ? kBoldFont : kRegularFont;
    font.face = FontFace::load(font.path);
    // Without the bold file, text is shown in the regular face. The path changes too, because
    // draw_text makes its label from the path while text_width measures with the face.
    if (!font.face) {
        font.path = kRegularFont;
        font.face = FontFace::load(font.path);
    }
    font.size = static_cast<float>(size > 0 ? size : kDefaultFontSize);
    font.underline = (decoration & litehtml::font_decoration_underline) != 0;
    if (fm && font.face) {
        const FontLineMetrics m = font.face->lineMetrics(font.size);
        fm->ascent = static_cast<int>(m.ascender + 0.5f);
        // The descender is negative below the baseline while litehtml wants a positive depth.
        // Adding 0.5 before the cast rounds to the nearest pixel: -3.7 becomes 4.
        fm->descent = static_cast<int>(-m.descender + 0.5f);
        fm->height = static_cast<int>(m.lineHeight + 0.5f);
        fm->x_height = static_cast<int>(font.size * 0.5f);
        fm->draw_spaces = false;
    }
    // A handle is given even if no face could be loaded; text_width then answers 0 for it. Numbers
    // count up and are not reused after delete_font.
    const litehtml::uint_ptr id = nextFont_++;
    fonts_[id] = std::move(font);
    return id;
}

void WebPage::delete_font(litehtml::uint_ptr font) { fonts_.erase(font); }

int WebPage::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font) {
    auto it = fonts_.find(font);
    if (it == fonts_.end() || !it->second.face || !text) return 0;
    // Summed as float and rounded once at the end. Rounding each glyph would let the error grow
    // with the length: ten advances of 7.4 make 74, not 70.
    float width = 0;
    char32_t previous = 0;
    for (char32_t c : utf8::decode(text)) {
        // 0 stands for "no glyph yet", so the first character gets no kerning.
        if (previous) width += it->second.face->kerning(previous, c, it->second.size);
        width += it->second.face->advance(c, it->second.size);
        previous = c;
    }
    return static_cast<int>(width + 0.5f);
}

void WebPage::draw_text(litehtml::uint_ptr, const litehtml::tchar_t* text, litehtml::uint_ptr font,
                        litehtml::web_color color, const litehtml::position& pos) {
    auto it = fonts_.find(font);
    if (!drawTarget_ || it == fonts_.end() || !text || !*text) return;
    auto label = Label::createWithTTF(text, it->second.path, it->second.size);
    label->setTextColor(colourOf(color));
    // litehtml gives the top-left corner, so the label is anchored there: text at page y 30 is
    // placed at node y -30.
    label->setAnchorPoint(Vec2(0, 1));
    label->setPosition(static_cast<float>(pos.x), -static_cast<float>(pos.y));
    drawTarget_->addChild(label);
    if (it->second.underline) {
        // Grows with the font but stays at least one pixel: a size of 28 gives 2, a size of 10
        // gives 1.
        const float thickness = std::max(1.f, it->second.size / 14.f);
        auto line = LayerColor::create(colourOf(color), static_cast<float>(pos.width), thickness);
        // A layer is placed by its lower edge. With y 30, height 20 and thickness 1 the box ends
        // at -50 and the line sits at -49, one thickness above that end.
        line->setPosition(static_cast<float>(pos.x), -static_cast<float>(pos.y + pos.height) + thickness);
        drawTarget_->addChild(line);
    }
}

// Multiplies before dividing to keep the precision of whole numbers: 12 pt is 16 px, and 10 pt is
// 13.33, cut to 13.
int WebPage::pt_to_px(int pt) const { return pt * 96 / 72; }
int WebPage::get_default_font_size() const { return kDefaultFontSize; }
const litehtml::tchar_t* WebPage::get_default_font_name() const { return "sans-serif"; }

void WebPage::draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker& marker) {
    if (marker.marker_type == litehtml::list_style_type_none) return;
    litehtml::position dot = marker.pos;
    addBox(dot, marker.color);
}

void WebPage::load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool) {
    const std::string address = resolved(src, baseurl);
    if (address.empty() || images_.count(address)) return;
    // The empty entry marks the address as asked for, so an image used twice is requested once,
    // and lets imageArrived recognise it later.
    images_[address] = nullptr;
    imageRequests_.push_back(address);
}

void WebPage::get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz) {
    auto it = images_.find(resolved(src, baseurl));
    // Until the texture is here the image takes no room of its own.
    if (it == images_.end() || !it->second) {
        sz.width = sz.height = 0;
        return;
    }
    const Size size = it->second->getContentSize();
    sz.width = static_cast<int>(size.width);
    sz.height = static_cast<int>(size.height);
}

// Shared by backgrounds, borders and list markers. Transparent and empty boxes add no node, so
// callers need not check for them. The layer is placed by its lower-left corner: a box at y 10
// with height 5 goes to -15.
void WebPage::addBox(const litehtml::position& box, litehtml::web_color color) {
    if (!drawTarget_ || color.alpha == 0 || box.width <= 0 || box.height <= 0) return;
    auto layer = LayerColor::create(colourOf(color), static_cast<float>(box.width), static_cast<float>(box.height));
    layer->setPosition(static_cast<float>(box.x), -static_cast<float>(box.y + box.height));
    drawTarget_->addChild(layer);
}

void WebPage::draw_background(litehtml::uint_ptr, const litehtml::background_paint& bg) {
    // The colour is added before the image, so the image is drawn over it.
    addBox(bg.clip_box, bg.color);
    if (bg.image.empty() || !drawTarget_) return;
    auto it = images_.find(resolved(bg.image.c_str(), bg.baseurl.c_str()));
    if (it == images_.end() || !it->second) return;
    auto sprite = Sprite::createWithTexture(it->second);
    if (!sprite) return;
    const Size natural = it->second->getContentSize();
    const float w = bg.image_size.width > 0 ? static_cast<float>(bg.image_size.width) : natural.width;
    const float h = bg.image_size.height > 0 ? static_cast<float>(bg.image_size.height) : natural.height;
    sprite->setAnchorPoint(Vec2(0, 1));
    // Scales the texture from its own size to the one the page asks for: 100 pixels shown at 50
    // give 0.5. An empty texture keeps a scale of 1, which avoids dividing by zero.
    sprite->setScale(natural.width > 0 ? w / natural.width : 1.f, natural.height > 0 ? h / natural.height : 1.f);
    sprite->setPosition(static_cast<float>(bg.position_x), -static_cast<float>(bg.position_y));
    drawTarget_->addChild(sprite);
}

void WebPage::draw_borders(litehtml::uint_ptr, const litehtml::borders& borders, const litehtml::position& box, bool) {
    // A page's CSS may give any width (a border of -2147483648 px arrives as it is): the sides are
    // worked out wide and brought back into range.
    auto narrow = [](long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); };
    auto side = [&](const litehtml::border& b, long long x, long long y, long long w, long long h) {
        if (b.width <= 0 || b.style == litehtml::border_style_none || b.style == litehtml::border_style_hidden) return;
        addBox({narrow(x), narrow(y), narrow(w), narrow(h)}, b.color);
    };
    // Widened before adding, since the sum of two ints could already overflow.
    const long long bottom = static_cast<long long>(box.y) + box.height;
    const long long right = static_cast<long long>(box.x) + box.width;
    // Each side is a filled strip inside the box. For a box at y 10 with height 40, a bottom
    // border of 3 starts at 47. Top and bottom span the full width and are added first, so the
    // left and right strips cover the corners.
    side(borders.top, box.x, box.y, box.width, borders.top.width);
    side(borders.bottom, box.x, bottom - borders.bottom.width, box.width, borders.bottom.width);
    side(borders.left, box.x, box.y, borders.left.width, box.height);
    side(borders.right, right - borders.right.width, box.y, borders.right.width, box.height);
}

void WebPage::set_caption(const litehtml::tchar_t*) {}

void WebPage::set_base_url(const litehtml::tchar_t* base_url) {
    // The new base may be relative, so it is resolved against the current one; links and images
    // resolved later use the result.
    if (base_url && *base_url) baseUrl_ = url::resolve(baseUrl_, base_url);
}

void WebPage::link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) {}

void WebPage::on_anchor_click(const litehtml::tchar_t* address, const litehtml::element::ptr&) {
    // Kept, not followed here: following it may remove the view while litehtml is still in its call.
    clickedLink_ = address ? url::resolve(baseUrl_, address) : std::string();
}

void WebPage::set_cursor(const litehtml::tchar_t*) {}

// Changes single bytes, passed as unsigned char because toupper and tolower do not accept negative
// values. Other transforms leave the text as it is.
void WebPage::transform_text(litehtml::tstring& text, litehtml::text_transform tt) {
    if (tt == litehtml::text_transform_uppercase)
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    else if (tt == litehtml::text_transform_lowercase)
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
}

// Linked stylesheets are not fetched: the pages carry their styles inline.
void WebPage::import_css(litehtml::tstring&, const litehtml::tstring&, litehtml::tstring&) {}

// The view clips the whole page to its rectangle; inner clips are not kept.
void WebPage::set_clip(const litehtml::position&, const litehtml::border_radiuses&, bool, bool) {}
void WebPage::del_clip() {}

void WebPage::get_client_rect(litehtml::position& client) const {
    const Size size = view_.getContentSize();
    // The width is the one last given to layout, not the view's own; the height is the view's.
    client = litehtml::position(0, 0, width_, static_cast<int>(size.height));
}

std::shared_ptr<litehtml::element> WebPage::create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                                                           const std::shared_ptr<litehtml::document>&) {
    // Null tells litehtml to create its own element for the tag.
    return nullptr;
}

void WebPage::get_media_features(litehtml::media_features& media) const {
    const Size size = view_.getContentSize();
    media.type = litehtml::media_type_screen;
    media.width = media.device_width = static_cast<int>(size.width);
    media.height = media.device_height = static_cast<int>(size.height);
    media.color = 8;
    media.color_index = 256;
    media.monochrome = 0;
    // The same 96 pixels per inch that pt_to_px uses, so media queries and point sizes agree.
    media.resolution = 96;
}

void WebPage::get_language(litehtml::tstring& language, litehtml::tstring& culture) const {
    language = "en";
    culture.clear();
}

}  // namespace engine
