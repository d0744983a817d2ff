// Temporary: the runner's demo scene (a sky, some ground, figures from the demo pack, a label and a
// sparkle), so a window shows something before the app starts up. Delete with DemoScene.h.
#include "DemoScene.h"

#include <cmath>
#include <string>

#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/storage/FileUtils.h"

namespace desktop {

using namespace engine;

namespace {
bool loadPack(const std::string& name) {
    std::string plist = "tpack/" + name + ".plist";
    if (!FileUtils::instance().isFileExist(plist)) return false;
    return SpriteFrameCache::instance().addSpriteFramesWithFile(plist);
}

void addFrame(Node& parent, const char* frame, Vec2 at, Vec2 anchor, float scale = 1.f) {
    auto sprite = Sprite::createWithSpriteFrameName(frame);
    if (!sprite) return;
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(at);
    sprite->setScale(scale);
    parent.addChild(sprite);
}
}  // namespace

ScenePtr createDemoScene() {
    auto scene = Scene::create();
    Size win = Director::instance().getWinSize();

    // Sky: deep blue at the top shading to pale at the horizon.
    scene->addChild(LayerGradient::create({40, 80, 160, 255}, {170, 215, 240, 255}, {0, -1}));
    auto ground = LayerColor::create({90, 158, 58, 255}, win.width, 180);
    scene->addChild(ground);

    if (loadPack("YomkapAsmaulHusna-0")) {
        addFrame(*scene, "OrnamenPohon.png", {180, 150}, {0.5f, 0.f});
        addFrame(*scene, "OrnamenPohon.png", {win.width - 200, 140}, {0.5f, 0.f}, 0.8f);
        addFrame(*scene, "OrnamenSemak.png", {420, 120}, {0.5f, 0.f}, 0.7f);
        addFrame(*scene, "Forground.png", {win.width / 2, 0}, {0.5f, 0.f}, win.width / 1366.f);
        addFrame(*scene, "SpriteKarakterCowok1.png", {win.width / 2 - 260, 60}, {0.5f, 0.f});
        addFrame(*scene, "SpriteKarakterCewek1.png", {win.width / 2 + 260, 60}, {0.5f, 0.f});
    }

    // A panel with the first name, from the names pack when it is there.
    auto panel = LayerColor::create({245, 240, 220, 235}, 440, 240);
    panel->setPosition(win.width / 2 - 220, win.height / 2 - 150);
    scene->addChild(panel);
    if (loadPack("YomkapAsmaulHusna-4")) addFrame(*panel, "1.png", {220, 120}, {0.5f, 0.5f});

    std::string font = "fonts/Dimbo.ttf";
    auto title = FileUtils::instance().isFileExist(font) ? Label::createWithTTF("Asmaul Husna", font, 72)
                                                         : Label::createWithSystemFont("Asmaul Husna", "Arial", 72);
    title->setTextColor({255, 250, 230, 255});
    title->enableOutline({60, 40, 20, 255}, 4);
    title->setPosition(win.width / 2, win.height - 110);
    scene->addChild(title);

    auto sparkle = ParticleSystem::createWithTotalParticles(150);
    sparkle->setDuration(ParticleSystem::kDurationInfinity);
    sparkle->setEmissionRate(60);
    sparkle->setLife(2.f);
    sparkle->setLifeVar(0.5f);
    sparkle->setAngle(90);
    sparkle->setAngleVar(40);
    sparkle->setSpeed(90);
    sparkle->setSpeedVar(30);
    sparkle->setGravity({0, -30});
    sparkle->setStartSize(22);
    sparkle->setStartSizeVar(8);
    sparkle->setEndSize(4);
    sparkle->setStartColor({1.f, 0.9f, 0.4f, 1.f});
    sparkle->setEndColor({1.f, 0.5f, 0.2f, 0.f});
    sparkle->setPosVar({200, 0});
    sparkle->setBlendAdditive(true);
    sparkle->setPosition(win.width / 2, win.height - 190);
    scene->addChild(sparkle);

    // The panel bobs gently, so a window shows frames are moving.
    Vec2 rest = panel->getPosition();
    auto* panelRaw = panel.get();
    double clock = 0;
    panel->schedule(
        [panelRaw, rest, clock](float dt) mutable {
            clock += dt;
            panelRaw->setPosition(rest.x, rest.y + 8.f * static_cast<float>(std::sin(clock * 2.0)));
        },
        "demo.bob");
    return scene;
}

}  // namespace desktop
