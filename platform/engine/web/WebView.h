#pragma once
// The web view: a node that shows one HTML page inside its rectangle (its content size). It loads a
// URL with the engine's HTTP client (http and https only), lays the page out with litehtml at the
// view's width, and draws it as nodes of this engine: text through TTF labels, boxes and borders as
// colour layers, pictures (fetched with the HTTP client) as sprites, all clipped to the rectangle.
// A drag scrolls the page vertically; a tap on a link follows it. Scripts are not run.
//
// Every navigation asks the should-start handler first: the first load, each link tapped and each
// redirect, which is reported as a navigation of its own instead of being followed behind the
// handler's back. A load ends in did-finish or did-fail with the address. History: each finished
// page is an entry; goBack shows the previous one again (fetched afresh).
//
// Lifetime: a view removed from its parent (cleaned up) forgets what is in flight, so no handler
// of a removed view is ever called. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class WebPage;
struct Touch;

class WebView : public Node {
public:
    using ShouldStart = std::function<bool(WebView* view, const std::string& url)>;
    using LoadEvent = std::function<void(WebView* view, const std::string& url)>;

    // Bytes of a page or a picture at most.
    static constexpr std::size_t kMaxBodyBytes = 4u << 20;
    // A touch that moves less than this (design units) is a tap.
    static constexpr float kTapSlop = 12.f;

    static std::shared_ptr<WebView> create() { return makeNode<WebView>(); }
    WebView();
    ~WebView() override;
    bool init() override;

    void loadURL(const std::string& url);
    // Loads the current page again (nothing before the first page).
    void reload();
    void stopLoading();
    bool canGoBack() const { return history_.size() > 1; }
    void goBack();

    void setOnShouldStartLoading(ShouldStart handler) { shouldStart_ = std::move(handler); }
    void setOnDidFinishLoading(LoadEvent handler) { didFinish_ = std::move(handler); }
    void setOnDidFailLoading(LoadEvent handler) { didFail_ = std::move(handler); }
    // The page is laid out at the view's width either way; kept for the callers that ask for it.
    void setScalesPageToFit(bool fit) { scalesPageToFit_ = fit; }
    bool getScalesPageToFit() const { return scalesPageToFit_; }

    // The address of the page shown (or being loaded in its place), "" before the first.
    const std::string& currentURL() const { return currentUrl_; }
    // Design units the page is scrolled down by, and the most it can be.
    float scrollY() const { return scrollY_; }
    float maxScrollY() const;
    // The page's own height in design units (0 without a page).
    float pageHeight() const;
    // The node holding the drawn page (labels, colour layers, sprites); its children change with the page.
    Node* pageNode() const { return page_.get(); }

    void onEnter() override;
    void cleanup() override;

private:
    friend class WebPage;
    enum class Entry { Push, Replace, Keep };

    void navigate(const std::string& url, Entry entry, bool ask);
    void onPageAnswer(const std::string& url, Entry entry, unsigned generation, const std::string& body,
                      bool succeeded, const std::string& redirect);
    void fail(const std::string& url);
    // The page's nodes drawn again from the laid-out document.
    void redraw();
    void scrollTo(float y);
    // A picture the page names, fetched once per page.
    void requestImage(const std::string& url);
    void linkTapped(const std::string& href);

    bool onTouchBegan(const Touch& touch);
    void onTouchMoved(const Touch& touch);
    void onTouchEnded(const Touch& touch);

    ShouldStart shouldStart_;
    LoadEvent didFinish_;
    LoadEvent didFail_;
    bool scalesPageToFit_ = false;

    std::unique_ptr<WebPage> document_;
    std::shared_ptr<Node> clip_;
    std::shared_ptr<Node> page_;
    std::vector<std::string> history_;  // finished pages, oldest first
    std::string currentUrl_;
    // Moves on with every navigation and with the view's removal; answers of older ones are dropped.
    unsigned generation_ = 0;
    bool removed_ = false;
    float scrollY_ = 0;
    float dragStartY_ = 0;
    float dragStartScroll_ = 0;
    bool dragged_ = false;
};

using WebViewPtr = std::shared_ptr<WebView>;

}  // namespace engine
