// A web page through the web view's layout: any text is laid out at two widths and drawn into nodes,
// its links and pictures asked for, without fault.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "engine/scene/Node.h"
#include "engine/web/WebPage.h"
#include "engine/web/WebView.h"

namespace {
std::shared_ptr<engine::WebView> view;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    view = engine::WebView::create();
    view->setContentSize(engine::Size(600, 400));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string html(reinterpret_cast<const char*>(data), size);
    engine::WebPage page(*view, "http://127.0.0.1/parents/index.html", html);
    auto target = engine::Node::create();
    page.layout(600);
    page.drawInto(target.get());
    (void)page.linkAt(10, 10);
    (void)page.linkAt(300, page.height() / 2);
    // Narrow again: drawing (text through TTF labels) is the slow part, so this layout is not drawn.
    page.layout(120);
    (void)page.takeImageRequests();
    return 0;
}
