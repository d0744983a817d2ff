// Drawing cost: a 1366 x 768 headless frame of 500 sprites from two texture packs (grouped by pack in
// draw order), 20 labels and a particle system, 300 frames on the virtual clock. Prints the median and
// 90th-percentile CPU time of this thread per frame (director frame: schedules, particles, visit,
// batching and GL submission), the wall time with the GPU finished (Mesa's software rasteriser, so
// that one depends on the machine's cores), draw calls per frame and the peak resident memory.
//
// Uses the demo pack's sheets under the asset root when they are there; otherwise two sheets it makes.
//
// Then the same scene, frame by frame, drawn three ways in this process: by our renderer (a frame's
// visit, batching and GL submission), by SDL2's own 2D renderer on its GL ES 2 back end (offscreen
// video driver, one SDL_RenderGeometry per node, as a developer using it would write), and by a minimal
// hand-written GL ES 2 batcher (one vertex upload, one draw per run of a texture: the least CPU a
// renderer can cost on this driver). Both peers build their vertices from the same nodes each frame
// (world transforms, quads, label bitmaps, live particles). Three rounds alternate the three; each
// prints its median CPU time of this thread per frame (submission; the rasteriser's finishing is
// outside it), and the figures are the medians of the three rounds, with the ratios.

#include <sys/resource.h>
#include <time.h>

#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/util/Random.h"

namespace {

using namespace engine;

constexpr int kWidth = 1366;
constexpr int kHeight = 768;
constexpr int kSprites = 500;
constexpr int kLabels = 20;
constexpr int kFrames = 300;

// Counts CPU time of the calling thread alone; work the driver hands to other threads doesn't
// show. Just differences between two calls mean something.
double threadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

// Frames of the demo pack's two sheets, or of two sheets made here (16 cells of 64 x 64 each).
std::vector<std::vector<SpriteFramePtr>> loadFrames(bool& fromPack) {
    auto& cache = SpriteFrameCache::instance();
    std::vector<std::vector<SpriteFramePtr>> packs(2);
    const char* figures[] = {"OrnamenPohon.png", "OrnamenSemak.png", "SpriteKarakterCowok1.png",
                             "SpriteKarakterCowok2.png", "SpriteKarakterCewek1.png", "SpriteKarakterCewek2.png"};
    if (FileUtils::instance().isFileExist("tpack/YomkapAsmaulHusna-0.plist") &&
        FileUtils::instance().isFileExist("tpack/YomkapAsmaulHusna-4.plist") &&
        cache.addSpriteFramesWithFile("tpack/YomkapAsmaulHusna-0.plist") &&
        cache.addSpriteFramesWithFile("tpack/YomkapAsmaulHusna-4.plist")) {
        for (const char* name : figures)
            if (auto f = cache.getSpriteFrameByName(name)) packs[0].push_back(f);
        for (int i = 1; i <= 99; ++i)
            if (auto f = cache.getSpriteFrameByName(std::to_string(i) + ".png")) packs[1].push_back(f);
    }
    // Needs frames from both sheets. If one list is empty, the loop below clears and refills both,
    // so the two sources are never mixed.
    fromPack = !packs[0].empty() && !packs[1].empty();
    if (fromPack) return packs;
    for (int p = 0; p < 2; ++p) {
        packs[p].clear();
        std::vector<uint8_t> rgba(256 * 256 * 4);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            size_t px = i / 4;
            rgba[i] = static_cast<uint8_t>(px * 7 + p * 90);
            rgba[i + 1] = static_cast<uint8_t>(px / 256);
            rgba[i + 2] = static_cast<uint8_t>(200 - p * 100);
            rgba[i + 3] = 255;
        }
        auto sheet = Texture2D::createWithRGBA(256, 256, std::move(rgba));
        for (int c = 0; c < 16; ++c)
            packs[p].push_back(SpriteFrame::create(sheet, Rect(float(c % 4 * 64), float(c / 4 * 64), 64, 64)));
    }
    return packs;
}


// --- the peers ---

// Straight colour with opacity as alpha, premultiplied as the ONE-source blends want it.
Color4B premultiplied(Color4B c) {
    // Adding 127 before dividing rounds to the nearest value: 200 at alpha 128 gives (25600 + 127)
    // / 255 = 100, and 255 at alpha 255 stays 255.
    auto mul = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); };
    return {mul(c.r, c.a), mul(c.g, c.a), mul(c.b, c.a), c.a};
}

// One corner as every peer takes it.
struct Corner {
    // MinimalBatcher uploads these structs as they lie in memory and reads them at byte offsets 0,
    // 8 and 16, so the order of the fields must not change without its glVertexAttribPointer
    // calls.
    float x, y, u, v;
    Color4B color;
};

// What the peers draw, read from the nodes: textures by slot (0 white, then the scene's), quads in
// world space. Label bitmaps are re-read when their version moves on.
struct SceneView {
    // The pointers are borrowed from nodes the scene keeps alive, so the view must not be used
    // after the scene. Slot numbers follow from the list sizes: with 2 sheets and 20 labels, the
    // dot is 3, the labels are 4 to 23 and slots() is 24. Fill the lists before making a peer,
    // which sizes its textures from slots().
    LayerGradient* gradient = nullptr;
    std::vector<Sprite*> sprites;
    std::vector<Label*> labels;
    ParticleSystem* particles = nullptr;
    std::vector<const Texture2D*> sheets;  // slot 1 + index
    const Texture2D* dot = nullptr;        // particles
    int dotSlot() const { return 1 + static_cast<int>(sheets.size()); }
    int labelSlot(size_t i) const { return dotSlot() + 1 + static_cast<int>(i); }
    int slots() const { return labelSlot(labels.size()); }

    int sheetSlot(const Texture2D* t) const {
        for (size_t i = 0; i < sheets.size(); ++i)
            if (sheets[i] == t) return 1 + static_cast<int>(i);
        return 0;
    }

    // Calls emit(slot, additive, corners[4]) in draw order, corners bl, br, tl, tr.
    template <class Emit>
    void walk(Emit&& emit) const {
        {
            const Size s = gradient->getContentSize();
            // The same two colours as given to LayerGradient::create in main; change them
            // together. The corners skip the node transform, so the layer has to sit at the
            // origin.
            const Color4B top = premultiplied({40, 80, 160, 255}), bottom = premultiplied({170, 215, 240, 255});
            const Corner q[4] = {{0, 0, .5f, .5f, bottom}, {s.width, 0, .5f, .5f, bottom},
                                 {0, s.height, .5f, .5f, top}, {s.width, s.height, .5f, .5f, top}};
            emit(0, false, q);
        }
        for (Sprite* sprite : sprites) {
            const AffineTransform t = sprite->getNodeToWorldTransform();
            const SpriteQuad& quad = sprite->getQuad();
            const Color4B c = premultiplied(Color4B(sprite->getDisplayedColor(), sprite->getDisplayedOpacity()));
            const SpriteVertex* v[4] = {&quad.bl, &quad.br, &quad.tl, &quad.tr};
            Corner q[4];
            for (int i = 0; i < 4; ++i) {
                const Vec2 w = t.apply(v[i]->position);
                q[i] = {w.x, w.y, v[i]->texCoord.x, v[i]->texCoord.y, c};
            }
            emit(sheetSlot(sprite->getTexture().get()), false, q);
        }
        for (size_t i = 0; i < labels.size(); ++i) {
            Label* label = labels[i];
            const AffineTransform t = label->getNodeToWorldTransform();
            const Rect r = label->getBitmap().rect;
            const Color4B c = premultiplied(Color4B(label->getDisplayedColor(), label->getDisplayedOpacity()));
            const Vec2 p[4] = {{r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.minX(), r.maxY()}, {r.maxX(), r.maxY()}};
            // v runs downwards: the lower corners take v = 1, so the bitmap's first row appears at
            // the top.
            const Vec2 uv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
            Corner q[4];
            for (int k = 0; k < 4; ++k) {
                const Vec2 w = t.apply(p[k]);
                q[k] = {w.x, w.y, uv[k].x, uv[k].y, c};
            }
            emit(labelSlot(i), false, q);
        }
        const AffineTransform t = particles->getNodeToWorldTransform();
        for (const Particle& p : particles->getParticles()) {
            if (p.size <= 0.f) continue;
            const float h = p.size * 0.5f;
            // Clamps before the cast, since a component above 1 or below 0 would otherwise wrap in
            // a byte; 0.5 becomes 128.
            auto unit = [](float v) { return static_cast<uint8_t>(std::lround(std::fmin(std::fmax(v, 0.f), 1.f) * 255.f)); };
            const Color4B c = premultiplied({unit(p.color.r), unit(p.color.g), unit(p.color.b), unit(p.color.a)});
            const Vec2 corner[4] = {{-h, -h}, {h, -h}, {-h, h}, {h, h}};
            const Vec2 uv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
            Corner q[4];
            for (int k = 0; k < 4; ++k) {
                // The corner offsets are added in the particle system's own space and then
                // transformed, so the node's scale and rotation affect the size and tilt of the
                // quads.
                const Vec2 w = t.apply({p.position.x + corner[k].x, p.position.y + corner[k].y});
                q[k] = {w.x, w.y, uv[k].x, uv[k].y, c};
            }
            emit(dotSlot(), true, q);
        }
    }
};

// Which label bitmaps a peer holds; true for the ones to (re)load now.
struct LabelVersions {
    std::vector<uint64_t> held;
    // Answers and records in one step: a second call with the same version returns false, so the
    // caller must load the bitmap when it gets true. A new entry starts at 0, so the first load
    // depends on the version being something else.
    bool stale(size_t i, uint64_t version) {
        if (held.size() <= i) held.resize(i + 1, 0);
        if (held[i] == version) return false;
        held[i] = version;
        return true;
    }
};

// The minimal GL ES 2 batcher: one vertex buffer upload per frame, one draw per run of a texture.
class MinimalBatcher {
public:
    // Needs a current GL context, and keeps a reference to the view, which must outlive it. What
    // stays the same between frames is set up here: program, index pattern, sheet and dot
    // textures. Labels are left to drawFrame.
    explicit MinimalBatcher(const SceneView& view) : view_(view) {
        // s is 2 / size, so p * s - 1 maps world pixels to clip space: across a width of 1366, x =
        // 0 gives -1, 683 gives 0 and 1366 gives 1. y stays upwards.
        const char* vs = R"(attribute vec2 p; attribute vec2 t; attribute vec4 c; uniform vec2 s;
varying vec2 vt; varying lowp vec4 vc;
void main() { gl_Position = vec4(p * s - 1.0, 0.0, 1.0); vt = t; vc = c; })";
        const char* fs = R"(precision mediump float; varying vec2 vt; varying lowp vec4 vc; uniform sampler2D x;
void main() { gl_FragColor = texture2D(x, vt) * vc; })";
        program_ = glCreateProgram();
        for (auto [type, src] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
            GLuint sh = glCreateShader(type);
            glShaderSource(sh, 1, &src, nullptr);
            glCompileShader(sh);
            glAttachShader(program_, sh);
            glDeleteShader(sh);
        }
        // Attribute locations take effect at the next link, so these calls must come before
        // glLinkProgram.
        glBindAttribLocation(program_, 0, "p");
        glBindAttribLocation(program_, 1, "t");
        glBindAttribLocation(program_, 2, "c");
        glLinkProgram(program_);
        uScale_ = glGetUniformLocation(program_, "s");
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ibo_);
        std::vector<uint16_t> pattern;
        // Each quad is two triangles sharing the br-tl edge. The largest index is 16382 * 4 + 3 =
        // 65531, which fits 16 bits; a run must not exceed 16383 quads, and this scene has at most
        // 1 + 500 + 20 + 250 = 771.
        for (uint16_t q = 0; q < 16383; ++q)
            for (uint16_t i : {0, 1, 2, 2, 1, 3}) pattern.push_back(static_cast<uint16_t>(q * 4 + i));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(pattern.size() * 2), pattern.data(), GL_STATIC_DRAW);
        textures_.resize(static_cast<size_t>(view.slots()));
        glGenTextures(GLsizei(textures_.size()), textures_.data());
        const uint8_t white[4] = {255, 255, 255, 255};
        // One white texel lets untextured quads use the same shader, as white times the vertex
        // colour leaves the colour alone.
        upload(0, 1, 1, white);
        for (size_t i = 0; i < view.sheets.size(); ++i)
            upload(1 + i, view.sheets[i]->getPixelsWide(), view.sheets[i]->getPixelsHigh(),
                   view.sheets[i]->getPixels().data());
        upload(size_t(view.dotSlot()), view.dot->getPixelsWide(), view.dot->getPixelsHigh(), view.dot->getPixels().data());
        // Room for 2048 quads, so the timed frames of this scene don't reallocate.
        vertices_.reserve(8192);
    }
    ~MinimalBatcher() {
        // Deleting GL objects needs the context they were made in to be current; main sees to that
        // before the reset.
        glDeleteTextures(GLsizei(textures_.size()), textures_.data());
        glDeleteBuffers(1, &vbo_);
        glDeleteBuffers(1, &ibo_);
        glDeleteProgram(program_);
    }

    void drawFrame(int width, int height) {
        for (size_t i = 0; i < view_.labels.size(); ++i)
            if (labels_.stale(i, view_.labels[i]->getBitmapVersion())) {
                const LabelBitmap& b = view_.labels[i]->getBitmap();
                upload(size_t(view_.labelSlot(i)), b.width, b.height, b.rgba.data());
            }
        runs_.clear();
        vertices_.clear();
        view_.walk([&](int slot, bool additive, const Corner q[4]) {
            // A new run starts when the texture or the blend mode changes. With the two made-up
            // sheets and live particles that makes 1 for the gradient, 2 for the sprites, 20 for
            // the labels and 1 for the particles, 24 draws.
            if (runs_.empty() || runs_.back().slot != slot || runs_.back().additive != additive)
                runs_.push_back({slot, additive, vertices_.size(), 0});
            vertices_.insert(vertices_.end(), q, q + 4);
            runs_.back().count += 4;
        });
        // Our renderer draws in the same context between these frames, so viewport, program,
        // blending and buffers are set again here instead of being taken as left.
        glViewport(0, 0, width, height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(program_);
        glUniform2f(uScale_, 2.f / float(width), 2.f / float(height));
        glEnable(GL_BLEND);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        // Gives the buffer new storage each frame, so the driver need not wait for draws still
        // reading the old contents.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Corner)), vertices_.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
        for (const RunSlot& run : runs_) {
            glBindTexture(GL_TEXTURE_2D, textures_[size_t(run.slot)]);
            glBlendFunc(GL_ONE, run.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
            // ES 2 has no base-vertex draw, so the attribute pointers move to the run's first
            // vertex and the indices start from 0 for each run. A run of 1000 vertices draws 1000
            // / 4 * 6 = 1500 indices.
            const auto* base = reinterpret_cast<const char*>(run.first * sizeof(Corner));
            glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Corner), base);
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Corner), base + 8);
            glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Corner), base + 16);
            glDrawElements(GL_TRIANGLES, GLsizei(run.count / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
        }
        drawCalls = unsigned(runs_.size());
    }
    unsigned drawCalls = 0;

private:
    void upload(size_t slot, int w, int h, const uint8_t* rgba) {
        glBindTexture(GL_TEXTURE_2D, textures_[slot]);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        // The default minifying filter wants mipmaps, and ES 2 samples textures whose sides aren't
        // powers of two, as label bitmaps may be, only with clamped wrapping. Without these
        // settings such a texture would read as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    struct RunSlot {
        int slot;
        bool additive;
        size_t first, count;
    };
    const SceneView& view_;
    GLuint program_ = 0, vbo_ = 0, ibo_ = 0;
    GLint uScale_ = -1;
    std::vector<GLuint> textures_;
    std::vector<Corner> vertices_;
    std::vector<RunSlot> runs_;
    LabelVersions labels_;
};

// SDL2's 2D renderer on its GL ES 2 back end, in an offscreen window of its own EGL context.
class SdlPeer {
public:
    // Returns null if SDL lacks the offscreen driver or the GL ES 2 back end. An early return
    // after the peer exists runs the destructor, which copes with handles still null. Success
    // leaves SDL's context current, so the caller has to restore its own.
    static std::unique_ptr<SdlPeer> create(const SceneView& view, int width, int height) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        // Made after the subsystem has started, so the SDL_QuitSubSystem in the destructor matches
        // a successful init.
        auto peer = std::unique_ptr<SdlPeer>(new SdlPeer(view, height));
        peer->window_ = SDL_CreateWindow("bench_draw", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!peer->window_) return nullptr;
        peer->renderer_ = SDL_CreateRenderer(peer->window_, -1, SDL_RENDERER_ACCELERATED);
        if (!peer->renderer_) return nullptr;
        SDL_RendererInfo info{};
        // The hint is a preference and SDL may pick another back end, so the name is checked;
        // another back end's time would belong to a different comparison.
        if (SDL_GetRendererInfo(peer->renderer_, &info) != 0 || std::strcmp(info.name, "opengles2") != 0) return nullptr;
        peer->context_ = SDL_GL_GetCurrentContext();
        SDL_SetRenderDrawBlendMode(peer->renderer_, SDL_BLENDMODE_BLEND);
        // SDL's own blend mode multiplies the source by its alpha, which these premultiplied
        // colours already contain, so the factor has to be ONE.
        peer->premultiplied_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                                          SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                                          SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
        peer->additive_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                                     SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
        peer->textures_.assign(size_t(view.slots()), nullptr);
        for (size_t i = 0; i < view.sheets.size(); ++i) peer->load(1 + i, *view.sheets[i]);
        peer->load(size_t(view.dotSlot()), *view.dot);
        // The dot is drawn additively; a texture takes one blend mode, so it gets a second slot.
        peer->dotAdditive_ = peer->textures_[size_t(view.dotSlot())];
        // This is the same texture as in the dot's slot, so the call replaces the blend mode make
        // gave it, and the destructor frees it once through textures_.
        SDL_SetTextureBlendMode(peer->dotAdditive_, peer->additive_);
        return peer;
    }
    ~SdlPeer() {
        // Textures go before the renderer that owns them, since SDL_DestroyRenderer frees its
        // remaining textures and would leave these pointers dangling.
        for (SDL_Texture* t : textures_)
            if (t) SDL_DestroyTexture(t);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // SDL keeps its own idea of the current context: make it let go first, so it binds its own again.
    void makeCurrent() {
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_MakeCurrent(window_, context_);
    }
    void drawFrame() {
        for (size_t i = 0; i < view_.labels.size(); ++i)
            if (labels_.stale(i, view_.labels[i]->getBitmapVersion())) {
                const LabelBitmap& b = view_.labels[i]->getBitmap();
                SDL_Texture*& t = textures_[size_t(view_.labelSlot(i))];
                if (t) SDL_DestroyTexture(t);
                // Through the reference, the new texture lands in its slot. It is made anew
                // because another text may change the bitmap's size, which an SDL texture cannot
                // follow.
                t = make(b.width, b.height, b.rgba.data());
            }
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        // Applies to geometry without a texture, here the gradient in slot 0; textured quads use
        // their texture's mode, so the additive flag from walk isn't needed.
        SDL_SetRenderDrawBlendMode(renderer_, premultiplied_);
        static constexpr int kIndices[6] = {0, 1, 2, 2, 1, 3};
        view_.walk([&](int slot, bool, const Corner q[4]) {
            SDL_Vertex v[4];
            // SDL's y points down, so y = 0 in the world becomes 768 at the bottom edge. u and v
            // need no flip, as both peers upload the rows in the same order.
            for (int i = 0; i < 4; ++i)
                v[i] = {{q[i].x, height_ - q[i].y}, {q[i].color.r, q[i].color.g, q[i].color.b, q[i].color.a},
                        {q[i].u, q[i].v}};
            SDL_RenderGeometry(renderer_, slot ? textures_[size_t(slot)] : nullptr, v, 4, kIndices, 6);
        });
        // SDL queues geometry; the flush submits it to GL while the clock is still running,
        // otherwise that cost would fall outside the measurement.
        SDL_RenderFlush(renderer_);
    }

private:
    SdlPeer(const SceneView& view, int height) : view_(view), height_(float(height)) {}
    SDL_Texture* make(int w, int h, const uint8_t* rgba) {
        // ABGR8888 names a packed 32-bit value; on a little-endian machine its bytes lie in memory
        // as R, G, B, A, the order of the pixel data.
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!t) return nullptr;
        SDL_UpdateTexture(t, nullptr, rgba, w * 4);
        SDL_SetTextureBlendMode(t, premultiplied_);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        return t;
    }
    void load(size_t slot, const Texture2D& texture) {
        textures_[slot] = make(texture.getPixelsWide(), texture.getPixelsHigh(), texture.getPixels().data());
    }
    const SceneView& view_;
    float height_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_GLContext context_ = nullptr;
    SDL_BlendMode premultiplied_{}, additive_{};
    SDL_Texture* dotAdditive_ = nullptr;
    std::vector<SDL_Texture*> textures_;
    LabelVersions labels_;
};

}  // namespace

int main() {
    setLogToStderr(false);
    auto& director = Director::instance();
    director.setMainThread(std::this_thread::get_id());
    FileUtils::instance().setAssetRoot(AH_ASSET_ROOT);
    // A fixed seed gives the same positions, scales and opacities in each run, so results can be
    // compared.
    random::seed(7);
    auto view = GLView::create("bench_draw", {kWidth, kHeight});
    view->setDesignResolutionSize(kWidth, kHeight, ResolutionPolicy::ShowAll);
    director.setOpenGLView(view);

    auto context = HeadlessContext::create(kWidth, kHeight);
    // Without a context the program still reports success, so a machine that lacks EGL doesn't
    // fail the run.
    if (!context) {
        std::printf("bench_draw: no headless EGL context, nothing measured\n");
        return 0;
    }
    auto renderer = std::make_unique<Renderer>();
    if (!renderer->valid()) return 1;
    renderer->setTarget(context->framebuffer(), kWidth, kHeight);
    renderer->install();

    bool fromPack = false;
    auto packs = loadFrames(fromPack);
    auto scene = Scene::create();
    scene->addChild(LayerGradient::create({40, 80, 160, 255}, {170, 215, 240, 255}, {0, -1}));
    std::vector<Sprite*> sprites;
    for (int i = 0; i < kSprites; ++i) {
        // The first 250 sprites take frames from one sheet and the rest from the other, so
        // neighbours in draw order share a texture; % frames.size() starts the list over when it
        // runs out.
        const auto& frames = packs[i < kSprites / 2 ? 0 : 1];
        auto sprite = Sprite::createWithSpriteFrame(frames[static_cast<size_t>(i) % frames.size()]);
        sprite->setPosition(random::uniformReal(0, kWidth), random::uniformReal(0, kHeight));
        sprite->setScale(random::uniformReal(0.2f, 0.5f));
        sprite->setRotation(random::uniformReal(-20, 20));
        sprite->setOpacity(static_cast<uint8_t>(random::uniformInt(160, 255)));
        sprites.push_back(sprite.get());
        scene->addChild(sprite);
    }
    std::vector<Label*> labels;
    for (int i = 0; i < kLabels; ++i) {
        auto label = Label::createWithTTF("Label " + std::to_string(i + 1), Label::kDefaultSystemFontPath, 28);
        label->setPosition(80.f + float(i % 5) * 280.f, 120.f + float(i / 5) * 160.f);
        labels.push_back(label.get());
        scene->addChild(label);
    }
    auto particles = ParticleSystem::createWithTotalParticles(250);
    particles->setDuration(ParticleSystem::kDurationInfinity);
    // 125 particles a second living 2 seconds come to 250, the capacity the system was created
    // with.
    particles->setEmissionRate(125);
    particles->setLife(2);
    particles->setAngle(90);
    particles->setAngleVar(360);
    particles->setSpeed(120);
    particles->setSpeedVar(40);
    particles->setStartSize(24);
    particles->setStartSizeVar(8);
    particles->setStartColor({1, 0.8f, 0.3f, 1});
    particles->setEndColor({1, 0.3f, 0.1f, 0});
    particles->setBlendAdditive(true);
    particles->setPosition(kWidth / 2.f, kHeight / 2.f);
    scene->addChild(particles);
    director.runWithScene(scene);

    std::vector<double> cpu, cpuWithDriver, wall;
    unsigned maxDrawCalls = 0, totalDrawCalls = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        // Everything moves a little, so every world transform is computed afresh each frame.
        float wobble = std::sin(float(frame) * 0.1f);
        for (size_t i = 0; i < sprites.size(); ++i) sprites[i]->setRotation(wobble * float(i % 13));
        // One label changes its text every ten frames, as a score or timer would.
        if (frame % 10 == 0) labels[0]->setString("Score " + std::to_string(frame));
        auto wallStart = std::chrono::steady_clock::now();
        double cpuStart = threadSeconds();
        director.mainLoop(1.0 / 60.0, true);
        // Taken before glFinish, so this is submission alone; cpuWithDriver below starts from the
        // same cpuStart and adds this thread's share of finishing the frame.
        cpu.push_back((threadSeconds() - cpuStart) * 1e3);
        glFinish();
        cpuWithDriver.push_back((threadSeconds() - cpuStart) * 1e3);
        wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count());
        maxDrawCalls = std::max(maxDrawCalls, renderer->drawCallsLastFrame());
        totalDrawCalls += renderer->drawCallsLastFrame();
    }
    rusage usage{};
    // Read before the peers are built, so the peak leaves their textures and buffers out.
    getrusage(RUSAGE_SELF, &usage);

    std::printf("bench_draw: %d sprites (%s), %d labels, %d particles live, %d frames of %d x %d\n", kSprites,
                fromPack ? "demo pack sheets" : "made-up sheets", kLabels, particles->getParticleCount(), kFrames,
                kWidth, kHeight);
    std::printf("  CPU per frame (this thread): median %.3f ms, p90 %.3f ms\n", percentile(cpu, 0.5),
                percentile(cpu, 0.9));
    std::printf("  CPU per frame of this thread including glFinish: median %.3f ms\n",
                percentile(cpuWithDriver, 0.5));
    std::printf("  wall per frame with glFinish: median %.3f ms, p90 %.3f ms\n", percentile(wall, 0.5),
                percentile(wall, 0.9));
    std::printf("  draw calls per frame: %.1f average, %u at most\n", double(totalDrawCalls) / kFrames, maxDrawCalls);
    std::printf("  peak resident memory: %.1f MiB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);

    // --- the same scene by our renderer and the two peers ---
    renderer->uninstall();
    SceneView sceneView;
    // The cast relies on the gradient having been added to the scene before the other children.
    sceneView.gradient = static_cast<LayerGradient*>(scene->getChildren().front().get());
    sceneView.sprites = sprites;
    sceneView.labels = labels;
    sceneView.particles = particles.get();
    // Lists each texture once, in order of first use, which fixes the sheets' slot numbers.
    for (Sprite* sprite : sprites)
        if (std::find(sceneView.sheets.begin(), sceneView.sheets.end(), sprite->getTexture().get()) ==
            sceneView.sheets.end())
            sceneView.sheets.push_back(sprite->getTexture().get());
    sceneView.dot = renderer->dotTexture().get();
    auto minimal = std::make_unique<MinimalBatcher>(sceneView);
    auto sdl = SdlPeer::create(sceneView, kWidth, kHeight);
    if (!sdl) std::printf("  SDL2's GL ES 2 renderer is not available here (%s): not compared\n", SDL_GetError());
    // SdlPeer::create may have left SDL's context current; our renderer and the minimal batcher
    // need this one.
    context->makeCurrent();

    constexpr int kRounds = 3;
    constexpr int kRoundFrames = 200;
    enum { kOurs, kMinimal, kSdl, kPeers };
    const char* names[kPeers] = {"our renderer", "minimal GL ES 2 batcher", "SDL2 renderer (GL ES 2)"};
    std::vector<double> roundMedians[kPeers];
    unsigned calls[kPeers] = {};
    for (int round = 0; round < kRounds; ++round) {
        std::vector<double> times[kPeers];
        for (int frame = 0; frame < kRoundFrames; ++frame) {
            float wobble = std::sin(float(frame) * 0.1f);
            for (size_t i = 0; i < sprites.size(); ++i) sprites[i]->setRotation(wobble * float(i % 13));
            if (frame % 10 == 0) labels[0]->setString("Score " + std::to_string(frame));
            // Runs before the timers and once per frame, so the three draw the same particles,
            // angles and text.
            director.mainLoop(1.0 / 60.0, true);  // logic only: no draw hook now
            // Alternating which goes first, so none always finds the caches warm.
            for (int k = 0; k < kPeers; ++k) {
                const int who = (k + frame + round) % kPeers;
                if (who == kSdl && !sdl) continue;
                if (who == kSdl) sdl->makeCurrent();
                const double start = threadSeconds();
                if (who == kOurs) renderer->renderFrame(*scene);
                if (who == kMinimal) minimal->drawFrame(kWidth, kHeight);
                if (who == kSdl) sdl->drawFrame();
                times[who].push_back((threadSeconds() - start) * 1e3);
                // Comes after the time is taken, so one peer's unfinished work doesn't run into
                // the next one's measurement. For SDL it must precede the switch back, because it
                // acts on the current context.
                glFinish();
                if (who == kSdl) context->makeCurrent();
            }
            calls[kOurs] = renderer->drawCallsLastFrame();
            calls[kMinimal] = minimal->drawCalls;
        }
        for (int k = 0; k < kPeers; ++k)
            if (!times[k].empty()) roundMedians[k].push_back(percentile(times[k], 0.5));
        std::printf("  round %d medians (ms):", round + 1);
        for (int k = 0; k < kPeers; ++k)
            if (!times[k].empty()) std::printf(" %s %.3f;", names[k], roundMedians[k].back());
        std::printf("\n");
    }
    double figure[kPeers] = {};
    for (int k = 0; k < kPeers; ++k)
        if (!roundMedians[k].empty()) figure[k] = percentile(roundMedians[k], 0.5);
    std::printf("  same scene, CPU per frame to draw (median of %d alternating rounds of %d frames):\n", kRounds,
                kRoundFrames);
    std::printf("    %-26s %.3f ms, %u draw calls\n", names[kOurs], figure[kOurs], calls[kOurs]);
    std::printf("    %-26s %.3f ms, %u draw calls; ours / it = %.2f (aim: at most 1.05)\n", names[kMinimal],
                figure[kMinimal], calls[kMinimal], figure[kOurs] / figure[kMinimal]);
    if (sdl)
        std::printf("    %-26s %.3f ms; ours / it = %.2f (aim: below 1.0)\n", names[kSdl], figure[kSdl],
                    figure[kOurs] / figure[kSdl]);
    // SDL goes first and may change the current context; ours is then made current again so that
    // the batcher and the renderer can delete their GL objects in it.
    sdl.reset();
    context->makeCurrent();
    minimal.reset();
    renderer.reset();
    return 0;
}
