// The web view's layout of pages it does not control: whatever sizes a page's markup or CSS asks for,
// it is laid out and drawn into nodes.
#include "engine/web/WebPage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/web/WebView.h"
#include "support/EngineReset.h"

namespace {

class WebPageTest : public testutil::EngineTest {
protected:
    // The page's height and where each drawn node went, at a width of 600.
    std::vector<float> laidOut(const std::string& html) {
        auto view = engine::WebView::create();
        view->setContentSize(engine::Size(600, 400));
        engine::WebPage page(*view, "http://127.0.0.1/page.html", html);
        std::vector<float> out = {static_cast<float>(page.layout(600))};
        auto target = engine::Node::create();
        page.drawInto(target.get());
        for (const auto& child : target->getChildren()) {
            out.push_back(child->getPositionX());
            out.push_back(child->getPositionY());
        }
        return out;
    }
};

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

TEST_F(WebPageTest, TableSpansAreLaidOutAsBrowsersReadThemWithinTheirLimits) {
    // One cell claiming millions of columns or rows would build a grid of gigabytes.
    auto table = [](const std::string& cell) {
        return "<table><tr><td " + cell + ">wide</td><td>x</td></tr><tr><td>a</td><td>b</td></tr></table>";
    };
    const std::vector<float> columnsAtTheLimit = laidOut(table(R"(colspan="1000")"));
    for (const char* cell : {R"(colspan="25555555")", "colspan=25555555", R"(colspan=" 99999999999999999999")",
                             "COLSPAN='4294967297'"}) {
        EXPECT_EQ(laidOut(table(cell)), columnsAtTheLimit) << cell;
    }
    EXPECT_EQ(laidOut(table("rowspan=99999999")), laidOut(table("rowspan=65534")));
    // A span of no number, or of 0, spans one cell.
    const std::vector<float> oneCell = laidOut(table(""));
    for (const char* cell : {"colspan", "colspan=0", "rowspan=margin", R"(rowspan="0")", "colspan=+1"})
        EXPECT_EQ(laidOut(table(cell)), oneCell) << cell;
    // Spans within the limits are the page's own.
    EXPECT_NE(laidOut(table("colspan=3")), oneCell);
    EXPECT_EQ(laidOut(table(" colspan = ' 3' ")), laidOut(table("colspan=3")));
}

}  // namespace
