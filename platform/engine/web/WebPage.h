#pragma once
// The web view's litehtml side (internal to engine/web): the document of one page and the container
// that answers litehtml's questions (fonts, text widths, pictures, the viewport) and turns its drawing
// calls into nodes of the view's page node. Main thread only.

#include <litehtml/litehtml.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Texture2D.h"

namespace engine {

class FontFace;
class Node;
class WebView;

class WebPage : public litehtml::document_container {
public:
    WebPage(WebView& view, const std::string& url, const std::string& html);
    ~WebPage();

    // Lays the document out at width (design units); the page's height after.
    int layout(int width);
    int height() const;
    // Adds the page's nodes to parent; y grows downwards from 0 at the page's top.
    void drawInto(Node* parent);
    // A tap at a page point: the link under it, resolved, or "".
    std::string linkAt(int x, int y);
    // A picture the page asked for arrived.
    void imageArrived(const std::string& url, Texture2DPtr texture);
    // Pictures named by the page, resolved, that are neither loaded nor asked for yet (each once).
    std::vector<std::string> takeImageRequests();

    // --- document_container ---
    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight, litehtml::font_style italic,
                                   unsigned int decoration, litehtml::font_metrics* fm) override;
    void delete_font(litehtml::uint_ptr font) override;
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font) override;
    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr font,
                   litehtml::web_color color, const litehtml::position& pos) override;
    int pt_to_px(int pt) const override;
    int get_default_font_size() const override;
    const litehtml::tchar_t* get_default_font_name() const override;
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool redraw_on_ready) override;
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz) override;
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& draw_pos,
                      bool root) override;
    void set_caption(const litehtml::tchar_t* caption) override;
    void set_base_url(const litehtml::tchar_t* base_url) override;
    void link(const std::shared_ptr<litehtml::document>& doc, const litehtml::element::ptr& el) override;
    void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr& el) override;
    void set_cursor(const litehtml::tchar_t* cursor) override;
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
    void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) override;
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& bdr_radius, bool valid_x,
                  bool valid_y) override;
    void del_clip() override;
    void get_client_rect(litehtml::position& client) const override;
    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t* tag_name,
                                                      const litehtml::string_map& attributes,
                                                      const std::shared_ptr<litehtml::document>& doc) override;
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;

private:
    struct Font {
        std::shared_ptr<FontFace> face;
        std::string path;
        float size = 16;
        bool underline = false;
    };
    std::string resolved(const char* src, const char* baseurl) const;
    void addBox(const litehtml::position& box, litehtml::web_color color);

    WebView& view_;
    std::string baseUrl_;
    std::map<litehtml::uint_ptr, Font> fonts_;
    litehtml::uint_ptr nextFont_ = 1;
    std::map<std::string, Texture2DPtr> images_;  // resolved URL -> picture (nullptr while asked for)
    std::vector<std::string> imageRequests_;
    std::string clickedLink_;
    int width_ = 0;
    Node* drawTarget_ = nullptr;
    litehtml::document::ptr document_;
};

}  // namespace engine
