// The web view's layout of pages it does not control: whatever sizes a page's markup or CSS asks for,
// it is laid out and drawn into nodes.
#include "engine/web/WebPage.h"

#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "engine/web/WebView.h"
#include "support/EngineReset.h"

namespace {

class WebPageTest : public testutil::EngineTest {};

TEST_F(WebPageTest, ABorderWiderThanAnIntIsDrawnWithinRange) {
    auto view = engine::WebView::create();
    view->setContentSize(engine::Size(600, 400));
    // The attribute is past the range of an int; the layout hands it over as -2147483648 pixels.
    engine::WebPage page(*view, "http://127.0.0.1/page.html",
                         R"(<table border="5555555555555555551"><tr><td>cell</td></tr></table>)");
    page.layout(600);
    auto target = engine::Node::create();
    page.drawInto(target.get());
    EXPECT_GT(target->getChildrenCount(), 0u) << "the cell's text is drawn";
}

}  // namespace
