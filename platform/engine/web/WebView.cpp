/*
 * Takes one page from address to drawn nodes and turns touches on it into scrolling or link
 * navigation. loadURL, reload, goBack and tapped links meet in navigate, whose HTTP answer reaches
 * onPageAnswer; that builds a new WebPage, lays it out, draws it and then requests its pictures.
 * Each request carries the generation_ current at its start, and an answer whose number no longer
 * matches is dropped. init must have built clip_ and page_ before anything is drawn or scrolled.
 */
#include "engine/web/WebView.h"

#include <algorithm>

#include "engine/base/Image.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Url.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Layer.h"
#include "engine/web/WebPage.h"

namespace engine {

namespace {
constexpr const char* kTag = "WebView";

bool isWebScheme(const std::string& address) {
    const std::string scheme = url::schemeOf(address);
    return scheme == "http" || scheme == "https";
}
}  // namespace

// Defined here, where WebPage is complete, because the header only forward-declares it and
// unique_ptr needs the full type to delete document_.
WebView::WebView() = default;
WebView::~WebView() = default;

bool WebView::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    auto stencil = LayerColor::create(Color4B(255, 255, 255, 255));
    clip_ = ClippingNode::create(stencil);
    page_ = Node::create();
    clip_->addChild(page_);
    addChild(clip_);

    auto touch = EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [this](const Touch& t) { return onTouchBegan(t); };
    touch->onTouchMoved = [this](const Touch& t) { onTouchMoved(t); };
    touch->onTouchEnded = [this](const Touch& t) { onTouchEnded(t); };
    Director::instance().eventDispatcher().addEventListenerWithSceneGraphPriority(touch, this);
    return true;
}

void WebView::onEnter() {
    Node::onEnter();
    // The clip rectangle takes the content size only here, so the size has to be set before the
    // view enters the scene.
    if (auto* clip = dynamic_cast<ClippingNode*>(clip_.get())) clip->getStencil()->setContentSize(getContentSize());
    scrollTo(scrollY_);
}

void WebView::cleanup() {
    // Removed: whatever is still in flight must find nobody to tell.
    removed_ = true;
    ++generation_;
    Node::cleanup();
}

float WebView::pageHeight() const { return document_ ? static_cast<float>(document_->height()) : 0.f; }

// Zero for a page shorter than the view, which also keeps the upper bound given to std::clamp in
// scrollTo from falling below the lower one.
float WebView::maxScrollY() const { return std::max(0.f, pageHeight() - getContentSize().height); }

void WebView::loadURL(const std::string& url) { navigate(url, Entry::Push, true); }

void WebView::reload() {
    if (!currentUrl_.empty()) navigate(currentUrl_, Entry::Keep, true);
}

// Requests are not cancelled; their answers just stop matching, so neither didFinish_ nor didFail_
// is called for them.
void WebView::stopLoading() { ++generation_; }

void WebView::goBack() {
    if (!canGoBack()) return;
    // With A, B, C this drops C and loads B, whose Keep entry then overwrites B in place. The
    // should-start handler is not asked, though a redirect of that load does ask it.
    history_.pop_back();
    navigate(history_.back(), Entry::Keep, false);
}

void WebView::navigate(const std::string& address, Entry entry, bool ask) {
    if (removed_) return;
    // The handler may remove this view: it is kept alive through the call and asked again after it.
    auto self = std::static_pointer_cast<WebView>(shared_from_this());
    if (ask && shouldStart_ && !shouldStart_(this, address)) return;
    if (removed_) return;
    const unsigned generation = ++generation_;
    currentUrl_ = address;
    if (!isWebScheme(address)) {
        fail(address);
        return;
    }
    HttpOptions options;
    // A redirect has to come back as an answer so that onPageAnswer can put it to the should-start
    // handler.
    options.followRedirects = false;
    options.maxBodyBytes = kMaxBodyBytes;
    std::weak_ptr<WebView> weak = self;
    HttpClient::instance().get(address, options, [weak, address, entry, generation](const HttpResponse& r) {
        if (auto view = weak.lock())
            view->onPageAnswer(address, entry, generation, r.body, r.succeeded, r.redirectUrl);
    });
}

void WebView::onPageAnswer(const std::string& address, Entry entry, unsigned generation, const std::string& body,
                           bool succeeded, const std::string& redirect) {
    if (removed_ || generation != generation_) return;
    if (!redirect.empty()) {
        // A redirect is a navigation of its own, asked for like a link; it stands in the same entry.
        navigate(redirect, entry == Entry::Push ? Entry::Push : Entry::Keep, true);
        return;
    }
    if (!succeeded) {
        fail(address);
        return;
    }
    document_ = std::make_unique<WebPage>(*this, address, body);
    document_->layout(static_cast<int>(getContentSize().width));
    // A link to A that redirects to B arrives here as Push with B, so only B becomes an entry. The
    // empty check covers a reload after a failed first load: it is Keep, but there is no back() to
    // overwrite.
    if (entry == Entry::Push || history_.empty()) history_.push_back(address);
    else history_.back() = address;
    scrollY_ = 0;
    redraw();
    for (const std::string& image : document_->takeImageRequests()) requestImage(image);
    auto self = shared_from_this();
    if (didFinish_) didFinish_(this, address);
}

void WebView::fail(const std::string& address) {
    ENGINE_LOGD(kTag, "could not load %s", address.c_str());
    auto self = shared_from_this();
    if (didFail_) didFail_(this, address);
}

void WebView::requestImage(const std::string& address) {
    if (!isWebScheme(address)) return;
    HttpOptions options;
    options.maxBodyBytes = kMaxBodyBytes;
    std::weak_ptr<WebView> weak = std::static_pointer_cast<WebView>(shared_from_this());
    // Read without advancing it: pictures belong to the page's own load, and a later navigate,
    // stopLoading or cleanup makes their answers stale.
    const unsigned generation = generation_;
    HttpClient::instance().get(address, options, [weak, address, generation](const HttpResponse& r) {
        auto view = weak.lock();
        if (!view || view->removed_ || generation != view->generation_ || !view->document_ || !r.succeeded) return;
        Image image;
        if (!image.initWithMemory(reinterpret_cast<const uint8_t*>(r.body.data()), r.body.size())) return;
        view->document_->imageArrived(address, Texture2D::createWithImage(std::move(image)));
        // The picture's size may move what follows it.
        view->document_->layout(static_cast<int>(view->getContentSize().width));
        view->redraw();
    });
}

void WebView::redraw() {
    page_->removeAllChildren();
    if (document_) document_->drawInto(page_.get());
    scrollTo(scrollY_);
}

void WebView::scrollTo(float y) {
    // For a view 400 high and a page of 1000, y = 700 becomes 600 and page_ sits at 1000.
    scrollY_ = std::clamp(y, 0.f, maxScrollY());
    // The page's top edge sits at the view's top, moved up by the scroll.
    page_->setPosition(0, getContentSize().height + scrollY_);
}

void WebView::linkTapped(const std::string& href) {
    if (!href.empty()) navigate(href, Entry::Push, true);
}

bool WebView::onTouchBegan(const Touch& touch) {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    const Vec2 local = convertTouchToNodeSpace(touch);
    const Size size = getContentSize();
    if (local.x < 0 || local.y < 0 || local.x > size.width || local.y > size.height) return false;
    dragStartY_ = touch.getLocation().y;
    dragStartScroll_ = scrollY_;
    dragged_ = false;
    return true;
}

void WebView::onTouchMoved(const Touch& touch) {
    const float moved = touch.getLocation().y - dragStartY_;
    // Once set it stays set for this touch, so a finger that returns to its start still ends a
    // drag, not a tap.
    if (std::abs(moved) >= kTapSlop) dragged_ = true;
    // Dragging up shows what is further down.
    if (dragged_) scrollTo(dragStartScroll_ + moved);
}

void WebView::onTouchEnded(const Touch& touch) {
    if (dragged_ || !document_) return;
    const Vec2 local = convertTouchToNodeSpace(touch);
    const int x = static_cast<int>(local.x);
    // Flips the view's upward y into the page's downward one: 400 high, touched at 300, scrolled
    // by 50, gives page y 150.
    const int y = static_cast<int>(getContentSize().height - local.y + scrollY_);
    linkTapped(document_->linkAt(x, y));
}

}  // namespace engine
