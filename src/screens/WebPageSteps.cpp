/*
 * Supplies the parts of the web-page screens that don't depend on the screen's type: building and
 * toggling the loader, judging links by scheme and host, encoding query values and reporting a
 * failed load. The functions keep no state of their own; the link test reads the web domain from
 * the server settings at each call.
 */
#include "screens/WebPageSteps.h"

#include <cctype>
#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/net/Url.h"
#include "engine/util/MessageBox.h"
#include "shell/ServerSettings.h"
#include "toolkit/ZolebRes.h"

namespace webpage {

engine::Sprite* addLoader(engine::Node* layer, engine::Color3B colour, engine::Vec2 position) {
    engine::SpritePtr loader = ZolebRes::createSprite("internal/Loader.png", true);
    loader->setColor(colour);
    loader->setPosition(position);
    loader->setScale(0.75f);
    engine::Sprite* raw = loader.get();
    // Twelve steps of 30 degrees make a full turn in 0.9 s. The sprite runs this action itself, so
    // the callback holds a plain pointer; an owning one would tie the two in a cycle.
    loader->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(0.075f), engine::CallFunc::create([raw] { raw->setRotation(raw->getRotation() + 30); }))));
    layer->addChild(loader, 10);
    return raw;
}

bool isRefused(const std::string& address) {
    const std::string scheme = engine::url::schemeOf(address);
    return scheme == "javascript" || scheme == "file" || scheme == "data" || scheme == "content" || scheme == "intent";
}

bool isStudioPage(const std::string& address) {
    const std::string scheme = engine::url::schemeOf(address);
    // The scheme is tested as well as the host, so another kind of link naming the studio's domain
    // does not pass.
    return (scheme == "http" || scheme == "https") &&
           engine::url::isWithinDomain(engine::url::hostOf(address), server::webDomain());
}

std::string encoded(const std::string& value) {
    std::string out;
    // Bytes are read as unsigned because isalnum must not get a negative value. UTF-8 text is
    // encoded byte by byte: C3 A9 becomes "%C3%A9".
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // Room for the percent sign, two digits and the terminating zero.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

void showConnectionFailed() {
    engine::showMessageBox("Could not connect to server.\nCheck your internet connection", "Connection Failed");
}

// Either pointer may be null; a screen clears its view pointer once it has removed the view.
void showLoading(engine::Sprite* loader, engine::WebView* view, bool loading) {
    if (loader) loader->setVisible(loading);
    if (view) view->setVisible(!loading);
}

}  // namespace webpage
