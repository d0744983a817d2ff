/*
 * Adds a centred text label with the given name to the layer, 512 right of the play area's offset
 * and 384 up.
 */
#include "screens/Placeholder.h"

#include "toolkit/GlobalVar.h"
#include "toolkit/ZolebRes.h"

namespace placeholder {

void showName(engine::Layer& layer, const char* className) {
    auto label = ZolebRes::createLabelTTF(className, "fonts/Dimbo.ttf", 50, engine::Size(0, 0),
                                          engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    label->setPosition(GlobalVar::relativeSize.width + 512, 384);
    layer.addChild(label);
}

}  // namespace placeholder
