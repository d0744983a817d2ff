#include "screens/SceneSplash.h"

#include <cstdio>
#include <stdexcept>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/ClippingNode.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/util/Random.h"
#include "promotion/ZolebAds.h"
#include "screens/SceneBahasa.h"
#include "screens/SceneLoading.h"
#include "shell/ServerSettings.h"
#include "toolkit/AnalyticsConstants.h"
#include "toolkit/GlobalVar.h"
#include "toolkit/PlayEffect.h"
#include "toolkit/ZolebAnalytics.h"
#include "toolkit/ZolebAudio.h"
#include "toolkit/ZolebRes.h"
#include "toolkit/ZolebUserData.h"

namespace {

constexpr const char* kTag = "SceneSplash";
constexpr const char* kJingle = "splash/sfx/revivuzurez";
constexpr const char* kFont = "splash/fonts/glenbold.ttf";
constexpr const char* kArchive = "internal/data/zoleb.app";
constexpr const char* kInitializing = "Initializing...";
// The bookkeeping's mark that the resources were prepared by this generation of the app.
constexpr int kForceUnzipMark = 13;
// Half the gap between the logo's side and the lettering's side, design units from the centre.
constexpr float kClipOffset = 165.f;
constexpr const char* kFinishStepsKey = "finishLoadSteps";

// A picture file of the splash; an empty sprite where the file is missing, so its actions still run.
engine::SpritePtr pictureOf(const std::string& path) {
    engine::SpritePtr sprite = engine::Sprite::create(path);
    return sprite ? sprite : engine::Sprite::create();
}

}  // namespace

engine::ScenePtr SceneSplash::scene() {
    auto scene = engine::Scene::create();
    scene->addChild(engine::makeNode<SceneSplash>(), 0, 1);
    return scene;
}

SceneSplash::~SceneSplash() = default;

bool SceneSplash::init() {
    if (!engine::Layer::init()) return false;
    ZolebAnalytics::logScreen(AnalyticsEvent::SCENE_SPLASH);
    ZolebAds::hideBanner();

    sendPings();
    try {
        keepBooks();
    } catch (const std::invalid_argument& error) {
        // Start-up prepares the store's key first; without it the bookkeeping waits for the next start.
        ENGINE_LOGE(kTag, "the scrambled store is not ready: %s", error.what());
    }
    ZolebAudio::preloadEffect(kJingle, true);

    const std::string folder = pictureFolder();
    const float W = GlobalVar::winSize.width;
    const float H = GlobalVar::winSize.height;
    addChild(engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), W, H), -1);
    const float stripesDone = addStripes(folder);
    addIntroPictures(folder);
    addProgressBar(folder);

    auto label = engine::Label::createWithTTF("", kFont, 20, engine::Size(0, 0), engine::TextHAlignment::Center,
                                              engine::TextVAlignment::Center);
    label->setPosition(GlobalVar::relativeSize.width + 512, 150);
    label->setTextColor(engine::Color4B(127, 127, 127, 255));
    statusLabel = label.get();
    addChild(label, 25);

    runAction(engine::Sequence::create(
        engine::DelayTime::create(1.5f), PlayEffect::create(kJingle, false, true),
        engine::DelayTime::create(stripesDone + 0.25f), engine::CallFunc::create([this] {
            if (!engine::UserDefault::instance().getBoolForKey("assetLoaded", false))
                statusLabel->setString(kInitializing);
        }),
        engine::DelayTime::create(0.25f), engine::CallFunc::create([this] {
            statusLabel->setString(kInitializing);
            loadAsset();
        })));
    ENGINE_LOGD(kTag, "built");
    return true;
}

void SceneSplash::sendPings() {
    auto& store = engine::UserDefault::instance();
    const std::string package = GlobalVar::jniGetPackageName();
    const std::string openPing = server::contentUrl("/api/app_open", package);
    if (store.getBoolForKey("f_st", true)) {
        store.setBoolForKey("f_st", false);
        // Requests run side by side: the open ping waits for the install ping's end (whatever its
        // outcome), so the server always hears of the install first.
        engine::HttpClient::instance().get(server::contentUrl("/api/app_install", package),
                                           [openPing](const engine::HttpResponse&) {
                                               engine::HttpClient::instance().get(openPing);
                                           });
        return;
    }
    engine::HttpClient::instance().get(openPing);
}

void SceneSplash::keepBooks() {
    auto& store = engine::UserDefault::instance();
    // One durable write for the whole bookkeeping, before the first frame, instead of one per key.
    engine::UserDefault::WriteBatch batch;
    const int forceUnzip = ZolebUserData::LoadIntData("FORCE_UNZIP", 0);
    const float archiveSize = static_cast<float>(engine::FileUtils::instance().getFileSize(kArchive));
    const float storedSize = ZolebUserData::LoadFloatData("ZIP_SIZE", 0);
    if (forceUnzip != kForceUnzipMark) {
        store.setBoolForKey("assetLoaded", false);
        ZolebUserData::SaveIntData("FORCE_UNZIP", kForceUnzipMark);
    }
    if (archiveSize != storedSize) {
        store.setBoolForKey("assetLoaded", false);
        ZolebUserData::SaveFloatData("ZIP_SIZE", archiveSize);
    }
    const std::string version = GlobalVar::jniGetVersion();
    if (store.getStringForKey("APP_VERSION", "1.0.0") != version) {
        store.setBoolForKey("assetLoaded", false);
        store.setStringForKey("APP_VERSION", version);
    }
}

std::string SceneSplash::pictureFolder() const {
    // Asked in any case: the host sees the same question whatever the resource configuration.
    const int capability = GlobalVar::jniGetDeviceCapabilityCode();
    return capability == 1 && ZolebRes::USING_DOUBLE_RESOURCES ? "splash/sd_gfx/" : "splash/hd_gfx/";
}

float SceneSplash::addStripes(const std::string& folder) {
    float delay = kFirstStripeDelay;
    for (int k = 0; k < kStripeCount; ++k) {
        engine::SpritePtr stripe = pictureOf(folder + "GarisZoleb.png");
        stripe->setScale(1, 2);
        // y is drawn before the delay's increment: the order the stripes' replay depends on.
        const float y = static_cast<float>(engine::random::uniformInt(184, 584));
        stripe->setPosition(-stripe->getBoundingBox().size.height, y);
        stripe->setRotation(90);
        stripe->setOpacity(155);
        stripe->setColor(engine::colors::kGray);
        addChild(stripe, -1);
        stripe->runAction(engine::Sequence::create(
            engine::DelayTime::create(delay),
            engine::Spawn::create(engine::MoveTo::create(0.5f, engine::Vec2(1500, y)),
                                  engine::Sequence::create(engine::DelayTime::create(0.35f),
                                                           engine::FadeTo::create(0.15f, 0)))));
        delay += engine::random::uniformReal(0.2f, 0.4f);
    }
    return delay;
}

void SceneSplash::addIntroPictures(const std::string& folder) {
    const float W = GlobalVar::winSize.width;
    const float H = GlobalVar::winSize.height;
    const float cx = W / 2;
    const float border = cx - kClipOffset;

    // The two halves either side of the line. The colour layers are the clips' stencils only: being
    // transparent they would show nothing as children, and a stencil with a second parent is entered
    // twice.
    auto rightHalf = engine::LayerColor::create(engine::Color4B(123, 21, 43, 0), W / 2 + kClipOffset, H);
    rightHalf->setPosition(border, 0);
    auto leftHalf = engine::LayerColor::create(engine::Color4B(123, 21, 43, 0), W / 2 - kClipOffset, H);
    leftHalf->setPosition(0, 0);
    auto rightClip = engine::ClippingNode::create(rightHalf);
    auto leftClip = engine::ClippingNode::create(leftHalf);
    addChild(rightClip);
    addChild(leftClip);

    auto line = pictureOf(folder + "GarisZoleb.png");
    line->setPosition(border, 684);
    line->setOpacity(0);
    line->setScale(1, 1.2f);
    line->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.1f),
        engine::Spawn::create(engine::FadeIn::create(0.15f),
                              engine::EaseSineOut::create(engine::MoveBy::create(0.25f, engine::Vec2(0, -300))))));

    // The web address and the slogan drop in, squash and grow back, pivoting on their top edge.
    auto caption = [](const std::string& path, engine::Vec2 at, float wait) {
        auto picture = pictureOf(path);
        picture->setPosition(at);
        picture->setOpacity(0);
        GlobalVar::setAnchor(picture.get(), engine::Vec2(0.5f, 1));
        picture->runAction(engine::Sequence::create(
            engine::DelayTime::create(wait),
            engine::Spawn::create(engine::MoveBy::create(0.25f, engine::Vec2(0, 200)), engine::FadeIn::create(0.15f)),
            engine::ScaleTo::create(0.1f, 1, 0.8f), engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 1))));
        return picture;
    };
    auto web = caption(folder + "TextWeb.png", engine::Vec2(cx + 160, 124), 1.35f);
    auto slogan = caption(folder + "TextSlogan.png", engine::Vec2(cx + 165, 94), 1.5f);

    auto logo = pictureOf(folder + "LogoZoleb.png");
    logo->setPosition(cx - 25, 384);
    logo->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.35f),
        engine::EaseSineOut::create(engine::MoveBy::create(0.5f, engine::Vec2(-300, 0)))));

    auto slideRight = [] {
        return engine::Sequence::create(engine::DelayTime::create(1.0f),
                                        engine::EaseSineOut::create(engine::MoveBy::create(0.5f, engine::Vec2(650, 0))));
    };
    auto lettering = pictureOf(folder + "TextZoleb.png");
    lettering->setPosition(cx - 645, 384);
    lettering->runAction(slideRight());
    auto studio = pictureOf(folder + "TextStudio.png");
    studio->setPosition(cx - 345, 384);
    studio->runAction(slideRight());

    addChild(line);
    addChild(slogan);
    addChild(web);
    leftClip->addChild(logo);
    rightClip->addChild(lettering);
    rightClip->addChild(studio);
}

void SceneSplash::addProgressBar(const std::string& folder) {
    const engine::Vec2 at(GlobalVar::relativeSize.width + 512, GlobalVar::relativeSize.height + 180);
    // Files of the splash's own folder: the texture packs are only loaded behind this bar.
    auto panel = pictureOf(folder + "LoadingBarPanel.png");
    panel->setPosition(at);
    panel->setScale(1, 0);
    auto bar = engine::ProgressTimer::create(pictureOf(folder + "LoadingBar.png"));
    bar->setPosition(at);
    bar->setType(engine::ProgressTimer::Type::Bar);
    bar->setMidpoint(engine::Vec2(0, 0));
    bar->setBarChangeRate(engine::Vec2(1, 0));
    bar->setPercentage(0);
    bar->setScale(1, 0);
    loadingPanel = panel.get();
    loadingBar = bar.get();
    addChild(panel);
    addChild(bar);
}

void SceneSplash::loadAsset() {
    loadingPanel->runAction(engine::EaseSineOut::create(engine::ScaleTo::create(0.15f, 1)));
    loadingBar->runAction(engine::EaseSineOut::create(engine::ScaleTo::create(0.15f, 1)));
    // All waits start together; the steps fire 0.16 s to 0.22 s from now, in index order.
    for (int i = 0; i < kLoadStepCount; ++i) {
        runAction(engine::Sequence::create(engine::DelayTime::create(0.16f + 0.01f * static_cast<float>(i)),
                                           engine::CallFunc::create([this, i] { loadStep(i); })));
    }
    schedule([this](float) { finishNextStep(); }, kFinishStepsKey);
}

void SceneSplash::loadStep(int index) {
    // What is still loading while the splash goes away finds nobody to tell.
    std::weak_ptr<engine::Node> self = weak_from_this();
    if (index == kLoadStepCount - 1) {
        // Read now, pooled when its step finishes: after every pack, as the bar shows.
        ZolebRes::readSkeletonDataAsync("Vund", "Vund", 1.0f, [self, index](ZolebRes::preloadedSkeletonData entry) {
            auto node = self.lock();
            if (!node) return;
            auto* splash = static_cast<SceneSplash*>(node.get());
            splash->skeleton_ = std::move(entry);
            splash->stepReady_[index] = true;
        });
        return;
    }
    char pack[64];
    std::snprintf(pack, sizeof pack, "YomkapAsmaulHusna-%d", index);
    ZolebRes::loadTexturePackAsync(pack, [self, index] {
        if (auto node = self.lock()) static_cast<SceneSplash*>(node.get())->stepReady_[index] = true;
    });
}

void SceneSplash::finishNextStep() {
    const int index = stepsFinished_;
    if (index >= kLoadStepCount || !stepReady_[index]) return;
    ++stepsFinished_;
    if (index == kLoadStepCount - 1) ZolebRes::addPreloadedSkeletonData(std::move(skeleton_));
    // Single precision: 14.285714 after the first step, exactly 100 after the last.
    loadingBar->setPercentage((100.0f / static_cast<float>(kLoadStepCount)) * static_cast<float>(index + 1));
    if (index == kLoadStepCount - 1) {
        unschedule(kFinishStepsKey);
        runAction(engine::Sequence::create(engine::DelayTime::create(0.2f),
                                           engine::CallFunc::create([this] { finish(); })));
    }
}

void SceneSplash::finish() {
    ZolebAudio::unloadEffect(kJingle, true);
    engine::ScenePtr next = engine::UserDefault::instance().getBoolForKey("bLang", true) ? SceneBahasa::scene()
                                                                                         : SceneLoading::scene();
    engine::Director::instance().replaceScene(engine::TransitionFade::create(0.25f, next));
}

void SceneSplash::playRevivUzurez() { ZolebAudio::playEffect(kJingle, ZolebAudio::_effectVol, false, true); }

void SceneSplash::update(float /*dt*/) {
    if (ZolebRes::getUnzIsDone()) {
        unscheduleUpdate();
        statusLabel->setVisible(false);
        engine::UserDefault::instance().setBoolForKey("assetLoaded", true);
        loadAsset();
    }
    statusLabel->setString("Preparing for first use " + ZolebRes::getUnzipProgress());
}
