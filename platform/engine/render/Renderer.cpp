/*
 * Turns a walk over the scene into a small number of GL ES 2 draw calls. The draw methods
 * transform vertices on the CPU, premultiply their colours and pass them to append(), which files
 * them in batches by blend state, alpha threshold and free texture units. Clipping calls queue
 * stencil steps between the batches, and flush() uploads everything queued and replays the
 * commands in order. A frame runs from beginFrame() to endFrame(), but anything that changes or
 * deletes a texture flushes first, so queued quads still see the old pixels. Node bitmaps are kept
 * in a shared atlas, or in a texture of their own when they do not fit.
 */
#include "engine/render/Renderer.h"

#include <GLES2/gl2.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"

namespace engine {

namespace {
constexpr const char* kTag = "Renderer";

// 16-bit indices: a batch holds at most this many vertices.
constexpr size_t kMaxBatchVertices = 65535;
// Additive glow of premultiplied colours; drawn as premultiplied blending with zero alpha, which adds
// the colour the same (the target stays opaque, so its alpha is the same too) in the one blend state.
constexpr BlendFunc kPremultipliedAdditive{GL_ONE, GL_ONE};
// Corners bottom-left, bottom-right, top-left, top-right as two triangles.
constexpr uint16_t kQuad[6] = {0, 1, 2, 2, 1, 3};

// Positions arrive already transformed into design coordinates. Since no node transform is a
// uniform, quads of different nodes can share one draw call.
constexpr const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform vec2 u_scale;
uniform vec2 u_offset;
varying vec2 v_texCoord;
varying lowp vec4 v_color;
void main() {
    gl_Position = vec4(a_position * u_scale + u_offset, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

constexpr const char* kFragmentShader = R"(
precision mediump float;
varying vec2 v_texCoord;
varying lowp vec4 v_color;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// The test looks at the texture's alpha before the vertex colour is applied, so a node's opacity
// does not change the clip shape. A threshold of 0 drops just the fully transparent texels; 1
// would drop everything, which is why the renderer uses 1 to mean that there is no test.
constexpr const char* kAlphaTestFragmentShader = R"(
precision mediump float;
varying vec2 v_texCoord;
varying lowp vec4 v_color;
uniform sampler2D u_texture;
uniform float u_threshold;
void main() {
    vec4 color = texture2D(u_texture, v_texCoord);
    if (color.a <= u_threshold) discard;
    gl_FragColor = color * v_color;
}
)";

// Batches of several textures: the vertex says which of the batch's textures it samples. Each
// texture's texel is fetched exactly as the one-texture program fetches it (filters are the same for
// magnifying and minifying and there are no mipmaps, so the branch cannot change what is sampled).
constexpr const char* kMultiVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
attribute float a_slot;
uniform vec2 u_scale;
uniform vec2 u_offset;
varying vec2 v_texCoord;
varying lowp vec4 v_color;
varying mediump float v_slot;
void main() {
    gl_Position = vec4(a_position * u_scale + u_offset, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
    v_slot = a_slot;
}
)";

// Writes an if-chain with one fetch per texture, because GL ES 2 fragment shaders cannot index
// samplers with a varying. Slots are compared at the half: slot 1 passes "v_slot < 1.5" after
// failing "v_slot < 0.5", so a small interpolation error does no harm. The last texture is the
// plain else, which leaves texel set on each path.
std::string multiFragmentShader(int textures) {
    std::string source = "precision mediump float;\n"
                         "varying vec2 v_texCoord;\n"
                         "varying lowp vec4 v_color;\n"
                         "varying mediump float v_slot;\n"
                         "uniform sampler2D u_textures[" + std::to_string(textures) + "];\n"
                         "void main() {\n"
                         "    lowp vec4 texel;\n";
    for (int i = 0; i < textures; ++i) {
        const std::string fetch = "texel = texture2D(u_textures[" + std::to_string(i) + "], v_texCoord);\n";
        if (i + 1 < textures)
            source += std::string(i ? "    else if" : "    if") + " (v_slot < " + std::to_string(i) + ".5) " + fetch;
        else
            source += "    else " + fetch;
    }
    return source + "    gl_FragColor = texel * v_color;\n}\n";
}

// Fixed locations shared by the programs, so flush() can set the attribute pointers without asking
// which program is in use.
enum Attribute : GLuint { kPosition = 0, kTexCoord = 1, kColor = 2, kSlot = 3 };

GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    if (!shader) return 0;
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        ENGINE_LOGE(kTag, "shader does not compile: %s", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint link(GLuint vs, GLuint fs) {
    GLuint program = glCreateProgram();
    if (!program) return 0;
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Locations take effect at link time, so they must be bound before glLinkProgram. Binding a
    // name the shader does not declare, such as a_slot in the one-texture programs, is allowed and
    // does nothing.
    glBindAttribLocation(program, kPosition, "a_position");
    glBindAttribLocation(program, kTexCoord, "a_texCoord");
    glBindAttribLocation(program, kColor, "a_color");
    glBindAttribLocation(program, kSlot, "a_slot");
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        ENGINE_LOGE(kTag, "program does not link: %s", log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Product of two bytes read as 0..1 fractions, rounded to nearest. 255 leaves the other factor
// unchanged and 0 gives 0; 200 with 128 is (25600 + 127) / 255 = 100.
uint8_t mul8(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }
}  // namespace

// Compiles, links and looks up the uniforms; on failure program.id stays 0, which callers test
// for. The shaders can be deleted right after linking, as GL keeps attached ones until the program
// goes. A uniform the program lacks gets location -1, which glUniform calls ignore, so one Program
// struct serves the different shaders.
bool Renderer::buildProgram(Program& program, const char* vertexSource, const char* fragmentSource) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, fragmentSource) : 0;
    if (vs && fs) program.id = link(vs, fs);
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!program.id) return false;
    program.uScale = glGetUniformLocation(program.id, "u_scale");
    program.uOffset = glGetUniformLocation(program.id, "u_offset");
    program.uTexture = glGetUniformLocation(program.id, "u_texture");
    program.uThreshold = glGetUniformLocation(program.id, "u_threshold");
    program.uTextures = glGetUniformLocation(program.id, "u_textures");
    return true;
}

// Maps design coordinates to clip space: at a width of 480 the scale is 2/480, so x 0 lands on -1,
// 240 on 0 and 480 on 1. An empty window size gives scale 0 instead of a division by zero. The
// uniforms belong to the program object, so each program needs its own call when the window size
// may have changed.
void Renderer::useProgram(const Program& program) {
    Size win = Director::instance().getWinSize();
    glUseProgram(program.id);
    glUniform2f(program.uScale, win.width > 0 ? 2.f / win.width : 0.f, win.height > 0 ? 2.f / win.height : 0.f);
    glUniform2f(program.uOffset, -1.f, -1.f);
    glUniform1i(program.uTexture, 0);
    // Sampler i reads texture unit i, which is what lets a batch's slot number double as its unit
    // number.
    if (program.uTextures >= 0) {
        GLint units[Renderer::kTextureSlots];
        for (int i = 0; i < Renderer::kTextureSlots; ++i) units[i] = i;
        glUniform1iv(program.uTextures, program.textures, units);
    }
}

// Plain colours take a free unit of the shape least in demand first.
constexpr int kPlainUnitOrder[Renderer::kTextureSlots] = {2, 1, 0, 7, 6, 5, 4, 3};

// Sorts textures by which sides are powers of two, so that unitFor() can keep a unit to one kind.
// 256 x 256 is kPowersOfTwo, 256 x 100 is kWidthPowerOfTwo and 100 x 50 is kNoPowerOfTwo. Nearest
// filtering, or a power of two in the height alone, gives kAny, which may take whichever unit is
// free.
Renderer::Shape Renderer::shapeOf(int width, int height, bool linear) {
    auto power = [](int v) { return v > 0 && (v & (v - 1)) == 0; };
    if (!linear) return Shape::kAny;
    if (power(width)) return power(height) ? Shape::kPowersOfTwo : Shape::kWidthPowerOfTwo;
    return power(height) ? Shape::kAny : Shape::kNoPowerOfTwo;
}

Renderer::Renderer() {
    if (!buildProgram(plain_, kVertexShader, kFragmentShader) ||
        !buildProgram(alphaTest_, kVertexShader, kAlphaTestFragmentShader)) {
        ENGINE_LOGE(kTag, "no GL ES 2 program; nothing will be drawn");
        // A lone plain program is of no use without the alpha-test one, so it is dropped and the
        // constructor stops before making buffers or setting the release hook.
        if (plain_.id) glDeleteProgram(plain_.id);
        plain_.id = 0;
        return;
    }
    program_ = plain_.id;
    // Several textures a batch when the GPU has the units (GL ES 2 promises 8 to fragment shaders).
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
    // Set before building because useProgram() uses it as the number of samplers. If the program
    // is not built, multi_.id remains 0 and append() makes one-texture batches instead.
    multi_.textures = kTextureSlots;
    if (units >= kTextureSlots)
        buildProgram(multi_, kMultiVertexShader, multiFragmentShader(kTextureSlots).c_str());
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    // Every batch of quads draws with the same indices: uploaded once, for the largest batch.
    std::vector<uint16_t> pattern;
    // 65535 / 4 gives 16383 whole quads. The last one starts at vertex 65528 and ends at 65531, so
    // the indices fit 16 bits. Quad 1 gets 4, 5, 6, 6, 5, 7.
    pattern.reserve(kMaxBatchVertices / 4 * 6);
    for (size_t q = 0; q < kMaxBatchVertices / 4; ++q)
        for (uint16_t i : kQuad) pattern.push_back(static_cast<uint16_t>(q * 4 + i));
    glGenBuffers(1, &quadIndexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(pattern.size() * sizeof(uint16_t)), pattern.data(),
                 GL_STATIC_DRAW);

    // Plain colours sample white, so they share the one program; free units hold the same. One white
    // texture of each unit shape (1 x 1, 1 x 3, 3 x 3), filtered like the pictures: every texel is
    // white, so any filter samples exactly white.
    const std::vector<uint8_t> white(3 * 3 * 4, 255);
    // Rows are in the order of the Shape values, since blanks_ is looked up by a unit's shape cast
    // to an index. The white buffer is large enough for the biggest row.
    const int sides[3][2] = {{1, 1}, {1, 3}, {3, 3}};
    glGenTextures(static_cast<GLsizei>(blanks_.size()), blanks_.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (size_t i = 0; i < blanks_.size(); ++i) {
        glBindTexture(GL_TEXTURE_2D, blanks_[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, sides[i][0], sides[i][1], 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    // The label atlas's first page is made now, outside any frame: a driver may clear a new texture's
    // storage (llvmpipe does, 4 MiB, about 3 ms), which would land on the frame of the first label shown.
    atlas_.pageName(0);

    // Textures freed while this renderer lives give their names back here (main thread).
    Texture2D::setGLReleaseHook([this](uint32_t name) {
        // The cache is dropped even for names this renderer does not own: a new texture could be
        // allocated at the freed address and pass for the old one in textureName().
        lastTexture_ = nullptr;
        lastName_ = 0;
        if (!ownedNames_.count(name)) return;
        // Queued batches may still sample it.
        flush();
        ownedNames_.erase(name);
        glDeleteTextures(1, &name);
    });
    vertices_.reserve(4096);
}

// The hooks come off first. They capture this, and textures held by the members are released after
// this body has run, when calling back would reach a renderer that is already being torn down.
// Surviving textures lose their names before the names are deleted, so that none keeps a number
// that a later context may give to something else.
Renderer::~Renderer() {
    uninstall();
    Texture2D::setGLReleaseHook(nullptr);
    // Textures that outlive this context must upload again into the next one.
    for (auto& weak : uploaded_)
        if (auto tex = weak.lock()) tex->setGLName(0);
    for (uint32_t name : ownedNames_) glDeleteTextures(1, &name);
    if (blanks_[0]) glDeleteTextures(static_cast<GLsizei>(blanks_.size()), blanks_.data());
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    if (quadIndexBuffer_) glDeleteBuffers(1, &quadIndexBuffer_);
    if (plain_.id) glDeleteProgram(plain_.id);
    if (alphaTest_.id) glDeleteProgram(alphaTest_.id);
    if (multi_.id) glDeleteProgram(multi_.id);
}

// Just stores the values; the framebuffer is bound and the viewport set by the next beginFrame().
// readPixels() uses them at once, so changing the target between drawing and reading back reads
// the new one.
void Renderer::setTarget(uint32_t framebuffer, int widthPixels, int heightPixels) {
    framebuffer_ = framebuffer;
    targetWidth_ = widthPixels;
    targetHeight_ = heightPixels;
}

void Renderer::install() {
    if (!valid()) return;
    installed_ = true;
    Director::instance().setDrawHook([this](Scene& scene) { renderFrame(scene); });
}

// Clears the Director's hook only if this renderer set it, so destroying one that was never
// installed leaves another's hook alone.
void Renderer::uninstall() {
    if (!installed_) return;
    installed_ = false;
    Director::instance().setDrawHook(nullptr);
}

void Renderer::renderFrame(Scene& scene) {
    beginFrame();
    scene.visit(*this, AffineTransform::identity(), 255);
    endFrame();
}

// Resets the bookkeeping even when there is no program, so that counters and clips never carry
// over. Draws still queued from outside a frame are thrown away, not drawn.
void Renderer::beginFrame() {
    ++frameNumber_;
    atlas_.beginFrame();
    drawCalls_ = 0;
    clips_.clear();
    stencilRef_ = stencilMask_ = 0;
    drawingStencil_ = false;
    discardQueued();
    lastTexture_ = nullptr;
    lastName_ = 0;
    if (!valid()) return;

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    // glClear obeys the scissor test and the write masks but not the viewport. A clip in the last
    // frame may have left colour writes off or the stencil mask at 0, so both are reopened here,
    // or the clear would skip those buffers.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    glViewport(0, 0, targetWidth_, targetHeight_);
    // Black everywhere first: under ShowAll what the viewport leaves over stays as bars.
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Rect viewport{0, 0, static_cast<float>(targetWidth_), static_cast<float>(targetHeight_)};
    if (GLView* view = Director::instance().getOpenGLView()) viewport = view->getViewPortRect();
    glViewport(static_cast<GLint>(viewport.origin.x + 0.5f), static_cast<GLint>(viewport.origin.y + 0.5f),
               static_cast<GLsizei>(viewport.size.width + 0.5f), static_cast<GLsizei>(viewport.size.height + 0.5f));

    const Size win = Director::instance().getWinSize();
    viewWidth_ = win.width;
    viewHeight_ = win.height;
    // The window size may differ from the last frame's, so each program gets fresh uniforms. The
    // plain one comes last because flush() assumes it is in use when it starts.
    useProgram(alphaTest_);
    if (multi_.id) useProgram(multi_);
    useProgram(plain_);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    stencilThreshold_ = 1.f;
}

// Whatever clips the scene left open are dropped here. Every 120 frames the entries of nodes that
// no longer exist are removed; until then they merely take memory, because drawNodeBitmap() checks
// the owner before using an entry.
void Renderer::endFrame() {
    flush();
    if (valid()) glDisable(GL_STENCIL_TEST);
    clips_.clear();
    drawingStencil_ = false;
    drawCallsLastFrame_ = drawCalls_;
    if (++framesSincePrune_ >= 120) {
        framesSincePrune_ = 0;
        std::erase_if(nodeBitmaps_, [](const auto& entry) { return entry.second.owner.expired(); });
    }
}

// Premultiplies when the source factor is ONE, as GL will then not multiply by alpha itself; other
// blends get the colour untouched. {200, 100, 50, 128} becomes {100, 50, 25, 128}.
Color4B Renderer::shade(Color4B color, BlendFunc blend) const {
    if (blend.src != GL_ONE) return color;
    return {mul8(color.r, color.a), mul8(color.g, color.a), mul8(color.b, color.a), color.a};
}

// The bounds enclose every draw of the batch, so a box away from them can be turned down without
// going through the list.
bool Renderer::Batch::overlaps(const Box& box) const {
    if (!bounds.near(box)) return false;
    for (const Box& d : draws)
        if (d.near(box)) return true;
    return false;
}

// Returns the unit where the batch holds the texture, taking a free one if needed, or -1 if there
// is none. Texture 0 stands for a plain colour and is served by a white blank. A successful call
// may write the texture into the batch, so the caller must then really add the draw. One-texture
// batches use unit 0 alone and are full as soon as another texture asks.
int Renderer::unitFor(Batch& b, uint32_t texture, Shape shape) const {
    if (b.single) {
        const uint32_t wanted = texture ? texture : blanks_[0];
        if (!b.textures[0]) b.textures[0] = wanted;
        return b.textures[0] == wanted ? 0 : -1;
    }
    if (!texture) {
        // Any unit holding a blank already samples white.
        for (int unit = 0; unit < kTextureSlots; ++unit)
            if (b.textures[unit] && std::find(blanks_.begin(), blanks_.end(), b.textures[unit]) != blanks_.end())
                return unit;
        for (int unit : kPlainUnitOrder)
            if (!b.textures[unit]) {
                b.textures[unit] = blanks_[static_cast<size_t>(kUnitShapes[unit])];
                return unit;
            }
        return -1;
    }
    int free = -1;
    for (int unit = 0; unit < kTextureSlots; ++unit) {
        if (b.textures[unit] == texture) return unit;
        // The first suitable unit is remembered but not taken yet, because a later unit may
        // already hold this texture.
        if (free < 0 && !b.textures[unit] && (shape == Shape::kAny || kUnitShapes[unit] == shape)) free = unit;
    }
    if (free >= 0) b.textures[free] = texture;
    return free;
}

// Files a draw in an existing batch where the order allows it, or opens a new one. The search runs
// from the newest batch backwards: joining an older batch means being drawn before the newer ones,
// which shows no difference as long as the draw overlaps nothing in them. For quads the indices
// are handled here; for triangle lists (quad false) the caller must add them right after, counted
// from the batch's first vertex.
Renderer::Batch& Renderer::append(uint32_t texture, Shape shape, BlendFunc blend, const Vertex* vertices,
                                  size_t count, bool quad, const Box& box) {
    // Premultiplied colours add with zero alpha in the premultiplied blend state.
    const bool additive = blend == kPremultipliedAdditive;
    // Premultiplied blending keeps 1 - alpha of the target, so alpha 0 keeps all of it and adds
    // the colour, just as ONE, ONE would. Glow and ordinary quads can thus share a batch.
    if (additive) blend = BlendFunc::kAlphaPremultiplied;
    // Only a stencil pass with an alpha threshold needs the discarding program, which takes one texture.
    const float threshold = drawingStencil_ ? stencilThreshold_ : 1.f;
    const bool single = threshold < 1.f || !multi_.id;
    // The latest open batch that can take it, unless a batch after that one holds a draw it overlaps.
    Batch* batch = nullptr;
    int slot = -1;
    for (size_t k = batchCount_; k-- > openFrom_;) {
        Batch& b = batches_[k];
        // unitFor() must stay last in this condition: it may reserve a unit, which should not
        // happen in a batch that is refused for its blend, threshold or size.
        if (b.blend == blend && b.threshold == threshold && b.vertices.size() + count <= kMaxBatchVertices &&
            (slot = unitFor(b, texture, shape)) >= 0) {
            batch = &b;
            break;
        }
        if (b.overlaps(box)) break;
    }
    if (!batch) {
        if (batchCount_ == batches_.size()) batches_.emplace_back();
        batch = &batches_[batchCount_];
        // Batch objects are reused from earlier flushes, so each field that discardQueued() does
        // not clear is set again here.
        std::fill(std::begin(batch->textures), std::end(batch->textures), 0u);
        batch->single = single;
        batch->blend = blend;
        batch->threshold = threshold;
        batch->quads = true;
        batch->bounds = box;
        slot = unitFor(*batch, texture, shape);
        Command command;
        command.draw = true;
        command.batch = batchCount_++;
        commands_.push_back(command);
    }
    // The size test above keeps this within 16 bits. While the batch holds nothing but quads it is
    // also a multiple of 4, which the loop writing out their indices relies on.
    const auto base = static_cast<uint16_t>(batch->vertices.size());
    if (!quad && batch->quads) {
        // A triangle list joins: the quads so far get their indices written out.
        batch->quads = false;
        for (uint16_t q = 0; q < base; q = static_cast<uint16_t>(q + 4))
            for (uint16_t i : kQuad) batch->indices.push_back(static_cast<uint16_t>(q + i));
    } else if (quad && !batch->quads) {
        for (uint16_t i : kQuad) batch->indices.push_back(static_cast<uint16_t>(base + i));
    }
    for (size_t i = 0; i < count; ++i) {
        batch->vertices.push_back(vertices[i]);
        batch->vertices.back().slot = static_cast<uint8_t>(slot);
        if (additive) batch->vertices.back().color.a = 0;
    }
    batch->draws.push_back(box);
    Box& u = batch->bounds;
    u = {std::min(u.minX, box.minX), std::min(u.minY, box.minY), std::max(u.maxX, box.maxX),
         std::max(u.maxY, box.maxY)};
    return *batch;
}

// Later draws cannot join batches before openFrom_. A stencil step changes what the draws around
// it may touch, so moving a draw across it would clip it wrongly.
void Renderer::closeBatches() { openFrom_ = batchCount_; }

void Renderer::record(const StencilStep& step) {
    closeBatches();
    Command command;
    command.stencil = step;
    commands_.push_back(command);
}

// Empties the batches without destroying them, so their vectors keep the memory they have grown to
// for the next frame.
void Renderer::discardQueued() {
    for (size_t k = 0; k < batchCount_; ++k) {
        batches_[k].vertices.clear();
        batches_[k].indices.clear();
        batches_[k].draws.clear();
    }
    batchCount_ = openFrom_ = 0;
    commands_.clear();
}

// Draws everything queued and empties the queue; it may run several times in a frame. Stencil
// steps are replayed even when no batch is queued, because draws after this flush depend on the GL
// state they leave. Without a program the queue is simply dropped.
void Renderer::flush() {
    if (!valid() || commands_.empty()) {
        discardQueued();
        return;
    }
    // One upload of the vertices (and of the indices of triangle lists) for all the batches.
    vertices_.clear();
    indices_.clear();
    for (size_t k = 0; k < batchCount_; ++k) {
        Batch& b = batches_[k];
        b.firstVertex = vertices_.size();
        b.firstIndex = indices_.size();
        vertices_.insert(vertices_.end(), b.vertices.begin(), b.vertices.end());
        if (!b.quads) indices_.insert(indices_.end(), b.indices.begin(), b.indices.end());
    }
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    if (!indices_.empty()) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint16_t)),
                     indices_.data(), GL_STREAM_DRAW);
    }
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kTexCoord);
    glEnableVertexAttribArray(kColor);
    glEnableVertexAttribArray(kSlot);
    // These track what this call has bound so that repeated state changes are skipped. They start
    // out as nothing bound because uploads and page changes between flushes bind textures of their
    // own. The program starts as plain_, which beginFrame() and the end of this function leave in
    // use.
    uint32_t bound[kTextureSlots] = {};
    int activeUnit = 0;
    uint32_t boundIndices = 0;
    const Program* program = &plain_;
    BlendFunc blend{0, 0};
    for (const Command& command : commands_) {
        if (!command.draw) {
            applyStencilStep(command.stencil);
            continue;
        }
        const Batch& b = batches_[command.batch];
        // Quads need six indices for every four vertices: 40 vertices are 10 quads and 60 indices.
        const size_t indexCount = b.quads ? b.vertices.size() / 4 * 6 : b.indices.size();
        if (indexCount == 0) continue;
        ++drawCalls_;
        // Every unit the program samples is bound, free ones to the blank of their shape, so the
        // driver sees the same state whatever the batch holds.
        for (int unit = 0; unit < (b.single ? 1 : kTextureSlots); ++unit) {
            const uint32_t texture =
                b.textures[unit] ? b.textures[unit] : blanks_[static_cast<size_t>(kUnitShapes[unit])];
            if (bound[unit] == texture) continue;
            if (unit != activeUnit) glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(activeUnit = unit));
            glBindTexture(GL_TEXTURE_2D, bound[unit] = texture);
        }
        const Program* wanted = b.threshold < 1.f ? &alphaTest_ : b.single ? &plain_ : &multi_;
        if (wanted != program) glUseProgram((program = wanted)->id);
        // Set for each such batch, as two neighbouring batches can use this program with different
        // thresholds.
        if (program == &alphaTest_) glUniform1f(alphaTest_.uThreshold, b.threshold);
        if (!(b.blend == blend)) {
            glBlendFunc(b.blend.src, b.blend.dst);
            blend = b.blend;
        }
        // GL ES 2 has no base vertex: each batch's attributes start at its first vertex.
        const auto* base = reinterpret_cast<const char*>(b.firstVertex * sizeof(Vertex));
        glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), base + offsetof(Vertex, x));
        glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), base + offsetof(Vertex, u));
        glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), base + offsetof(Vertex, color));
        glVertexAttribPointer(kSlot, 1, GL_UNSIGNED_BYTE, GL_FALSE, sizeof(Vertex), base + offsetof(Vertex, slot));
        uint32_t indices = b.quads ? quadIndexBuffer_ : indexBuffer_;
        if (indices != boundIndices) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, boundIndices = indices);
        // Quad batches read the shared pattern from its start, because the attribute pointers
        // already begin at the batch's first vertex. Triangle lists start at their own part of the
        // joint index buffer.
        const size_t firstIndex = b.quads ? 0 : b.firstIndex;
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(firstIndex * sizeof(uint16_t)));
    }
    // Restores the plain program and unit 0, which the next flush and the texture uploads in
    // between take for granted.
    if (program != &plain_) glUseProgram(plain_.id);
    if (activeUnit != 0) glActiveTexture(GL_TEXTURE0);
    discardQueued();
}

bool Renderer::showsPixels(const Box& b) const {
    // No area covers no pixel; wholly outside the design area, the viewport clips every pixel. Either
    // way the draw would only split batches.
    return b.maxX > b.minX && b.maxY > b.minY && b.maxX >= 0.f && b.minX <= viewWidth_ && b.maxY >= 0.f &&
           b.minY <= viewHeight_;
}

// Starts from the first vertex, so count must be at least 1.
Renderer::Box Renderer::boxAround(const Vertex* v, size_t count) {
    Box box{v[0].x, v[0].y, v[0].x, v[0].y};
    for (size_t i = 1; i < count; ++i) {
        box.minX = std::min(box.minX, v[i].x);
        box.minY = std::min(box.minY, v[i].y);
        box.maxX = std::max(box.maxX, v[i].x);
        box.maxY = std::max(box.maxY, v[i].y);
    }
    return box;
}

void Renderer::addQuad(uint32_t texture, Shape shape, BlendFunc blend, const Vertex quad[4]) {
    const Box box = boxAround(quad, 4);
    if (!showsPixels(box)) return;
    append(texture, shape, blend, quad, 4, true, box);
}

// The corners follow the order of kQuad: bottom-left, bottom-right, top-left, top-right. All of
// them sample the middle of a white texel, so the result is the vertex colour alone, blended
// smoothly between different corners.
void Renderer::drawColorQuad(const AffineTransform& t, const Rect& r, const Color4B corners[4]) {
    BlendFunc blend = BlendFunc::kAlphaPremultiplied;
    const Vec2 p[4] = {{r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.minX(), r.maxY()}, {r.maxX(), r.maxY()}};
    Vertex quad[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 w = t.apply(p[i]);
        quad[i] = {w.x, w.y, 0.5f, 0.5f, shade(corners[i], blend)};
    }
    addQuad(0, Shape::kAny, blend, quad);
}

void Renderer::drawSolidRect(const AffineTransform& t, const Rect& r, Color4B color) {
    const Color4B corners[4] = {color, color, color, color};
    drawColorQuad(t, r, corners);
}

void Renderer::drawTexturedQuad(const Texture2DPtr& texture, const AffineTransform& t, const Vec2 positions[4],
                                const Vec2 texCoords[4], Color4B color, BlendFunc blend) {
    uint32_t name = textureName(texture);
    if (name)
        drawQuadWithName(name, shapeOf(texture->getPixelsWide(), texture->getPixelsHigh(), texture->isAntiAlias()), t,
                         positions, texCoords, color, blend);
}

// Takes a bare GL name so that atlas pages, which have no Texture2D passed along, can share the
// path with ordinary textures.
void Renderer::drawQuadWithName(uint32_t name, Shape shape, const AffineTransform& t, const Vec2 positions[4],
                                const Vec2 texCoords[4], Color4B color, BlendFunc blend) {
    Color4B c = shade(color, blend);
    Vertex quad[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 w = t.apply(positions[i]);
        quad[i] = {w.x, w.y, texCoords[i].x, texCoords[i].y, c};
    }
    addQuad(name, shape, blend, quad);
}

// texRect is in texture pixels with y counted downwards. The first uploaded row is the picture's
// top and sits at v 0, so texRect's minY belongs to the upper corners; swapping the two v values
// would turn the picture upside down.
void Renderer::drawTexturedRect(const Texture2DPtr& texture, const AffineTransform& t, const Rect& r,
                                const Rect& texRect, Color4B color, BlendFunc blend) {
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) return;
    float tw = static_cast<float>(texture->getPixelsWide());
    float th = static_cast<float>(texture->getPixelsHigh());
    float u0 = texRect.minX() / tw, u1 = texRect.maxX() / tw;
    float vTop = texRect.minY() / th, vBottom = texRect.maxY() / th;
    const Vec2 p[4] = {{r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.minX(), r.maxY()}, {r.maxX(), r.maxY()}};
    const Vec2 uv[4] = {{u0, vBottom}, {u1, vBottom}, {u0, vTop}, {u1, vTop}};
    drawTexturedQuad(texture, t, p, uv, color, blend);
}

// Draws an indexed mesh given in node coordinates. Null arrays, fewer than three indices or more
// vertices than a batch can hold draw nothing, and so does a texture that gets no GL name. A null
// texture means plain vertex colours. The caller's vertices are not changed; the transformed ones
// go to a copy.
void Renderer::drawTriangles(const Texture2DPtr& texture, const AffineTransform& t, const Vertex* vertices,
                             size_t vertexCount, const uint16_t* indices, size_t indexCount, BlendFunc blend) {
    if (!vertices || !indices || vertexCount == 0 || indexCount < 3 || vertexCount > kMaxBatchVertices) return;
    uint32_t name = 0;
    Shape shape = Shape::kAny;
    if (texture) {
        name = textureName(texture);
        if (!name) return;
        shape = shapeOf(texture->getPixelsWide(), texture->getPixelsHigh(), texture->isAntiAlias());
    }
    // Four corners in the quad order ride on the shared quad indices.
    const bool quad = vertexCount == 4 && indexCount == 6 && std::equal(indices, indices + 6, kQuad);
    if (quad) {
        Vertex corners[4];
        for (size_t i = 0; i < 4; ++i) {
            corners[i] = vertices[i];
            Vec2 w = t.apply({corners[i].x, corners[i].y});
            corners[i].x = w.x;
            corners[i].y = w.y;
            if (!texture) corners[i].u = corners[i].v = 0.5f;
            corners[i].color = shade(corners[i].color, blend);
        }
        addQuad(name, shape, blend, corners);
        return;
    }
    world_.resize(vertexCount);
    for (size_t i = 0; i < vertexCount; ++i) {
        Vertex v = vertices[i];
        Vec2 w = t.apply({v.x, v.y});
        v.x = w.x;
        v.y = w.y;
        if (!texture) v.u = v.v = 0.5f;
        v.color = shade(v.color, blend);
        world_[i] = v;
    }
    const Box box = boxAround(world_.data(), vertexCount);
    if (!showsPixels(box)) return;
    Batch& batch = append(name, shape, blend, world_.data(), vertexCount, false, box);
    // append() has already added the vertices, so the mesh starts vertexCount before the end. If
    // the batch held 8 vertices and the mesh has 5, the size is 13, base is 8 and the mesh's index
    // 2 becomes 10.
    const auto base = static_cast<uint16_t>(batch.vertices.size() - vertexCount);
    // Leftover indices that make no full triangle are ignored. A triangle naming a vertex outside
    // the mesh is skipped whole, as its index would otherwise reach into another draw's vertices.
    for (size_t i = 0; i + 2 < indexCount; i += 3) {
        if (indices[i] >= vertexCount || indices[i + 1] >= vertexCount || indices[i + 2] >= vertexCount) continue;
        for (size_t k = 0; k < 3; ++k) batch.indices.push_back(static_cast<uint16_t>(base + indices[i + k]));
    }
}

// --- clipping ---

void Renderer::applyStencilStep(const StencilStep& step) {
    if (step.marking) {
        glEnable(GL_STENCIL_TEST);
        // Clear this level's bit, then mark it wherever the stencil geometry lands (the test always
        // fails and the fail operation writes the bit).
        glStencilMask(step.bit);
        // The stencil mask limits this clear to the level's own bit, so the marks of the enclosing
        // clips survive. The clear value 0 comes from beginFrame().
        glClear(GL_STENCIL_BUFFER_BIT);
        glStencilFunc(GL_NEVER, step.bit, step.bit);
        glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
    } else if (step.testing) {
        glEnable(GL_STENCIL_TEST);
        glStencilMask(0);
        // A pixel passes when its bits under mask equal those of ref. The write mask of 0 keeps
        // the content from altering the marks it is tested against.
        glStencilFunc(GL_EQUAL, step.ref, step.mask);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    } else if (!step.keepStencil) {
        glDisable(GL_STENCIL_TEST);
    }
    const GLboolean colour = step.colour ? GL_TRUE : GL_FALSE;
    glColorMask(colour, colour, colour, colour);
}

// Describes the test for the clips open right now; with none open, testing is false and applying
// the step switches the stencil test off.
Renderer::StencilStep Renderer::testStep() const {
    StencilStep step;
    step.testing = !clips_.empty();
    step.ref = stencilRef_;
    step.mask = stencilMask_;
    return step;
}

// Starts a clip level: draws from here to beginClipContent() shape the clip instead of the
// picture. The ref and mask of the enclosing levels are saved in the new entry for endClip(). A
// threshold below 1 cuts the shape by texture alpha; at 1 the whole geometry counts.
void Renderer::beginClipStencil(bool inverted, float alphaThreshold) {
    stencilThreshold_ = alphaThreshold;
    if (clips_.size() >= 8) {
        ENGINE_LOGW(kTag, "clipping nested deeper than 8 levels; the inner clip is ignored");
        // The stencil buffer has 8 bits, one for each level. A deeper level is still pushed, with
        // bit 0, so that the matching endClip() pops this entry and not an outer one; its shape is
        // drawn with colour off and the stencil state untouched.
        clips_.push_back({0, inverted, stencilRef_, stencilMask_});
        drawingStencil_ = true;
        StencilStep step;
        step.keepStencil = true;
        step.colour = false;
        record(step);
        return;
    }
    auto bit = static_cast<uint8_t>(1u << clips_.size());
    clips_.push_back({bit, inverted, stencilRef_, stencilMask_});
    drawingStencil_ = true;
    StencilStep step;
    step.marking = true;
    step.bit = bit;
    step.colour = false;
    record(step);
}

// Switches from shaping the clip to drawing its content, and does nothing if no shape is being
// drawn. The new level is added to those already tested: with a first level of bit 1 and a second
// of bit 2, mask and ref both become 3, so a pixel must lie in both shapes. If the second is
// inverted, ref is 1 with mask 3, and the pixel must lie in the first but outside the second.
void Renderer::beginClipContent() {
    if (clips_.empty() || !drawingStencil_) return;
    drawingStencil_ = false;
    stencilThreshold_ = 1.f;
    const ClipLevel& level = clips_.back();
    if (level.bit) {
        stencilMask_ = static_cast<uint8_t>(stencilMask_ | level.bit);
        stencilRef_ = level.inverted ? static_cast<uint8_t>(stencilRef_ & ~level.bit)
                                     : static_cast<uint8_t>(stencilRef_ | level.bit);
    }
    record(testStep());
}

void Renderer::endClip() {
    if (clips_.empty()) return;
    // A clip ended without content still leaves the shape-drawing state first, so that later draws
    // do not go on as stencil geometry.
    if (drawingStencil_) beginClipContent();
    stencilRef_ = clips_.back().previousRef;
    stencilMask_ = clips_.back().previousMask;
    clips_.pop_back();
    record(testStep());
}

// --- textures ---

uint32_t Renderer::textureName(const Texture2DPtr& texture) {
    // Returns the GL name holding the texture's current pixels, uploading them if needed, or 0
    // when there is nothing to draw. An upload leaves the texture bound to the active unit, which
    // flush() allows for by binding its textures anew.
    if (!texture || !valid() || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) return 0;
    uint32_t name = texture->getGLName();
    // Runs of quads from one texture ask once.
    if (name && name == lastName_ && texture.get() == lastTexture_ && !texture->needsUpload()) return name;
    if (name && !texture->needsUpload() && ownedNames_.count(name)) {
        lastTexture_ = texture.get();
        lastName_ = name;
        return name;
    }
    // Batches queued before may use the texture about to change.
    if (name) flush();
    // A name that is not in ownedNames_ was not made by this renderer, so the texture gets a new
    // one and its pixels are uploaded in full.
    const bool fresh = !name || !ownedNames_.count(name);
    if (fresh) {
        glGenTextures(1, &name);
        if (!name) return 0;
        ownedNames_.insert(name);
        texture->setGLName(name);
        // Each texture that gets a new name adds an entry here, and entries do not vanish with
        // their textures. Cleaning up once the list is more than twice the number of live names
        // keeps it from growing without limit.
        if (uploaded_.size() > 64 && uploaded_.size() > 2 * ownedNames_.size())
            std::erase_if(uploaded_, [](const std::weak_ptr<Texture2D>& w) { return w.expired(); });
        uploaded_.push_back(texture);
    }
    glBindTexture(GL_TEXTURE_2D, name);
    // A new name, or new pixels; a change of filtering alone keeps what GL has.
    if (fresh || texture->needsPixelUpload()) {
        const size_t size = static_cast<size_t>(texture->getPixelsWide()) * texture->getPixelsHigh() * 4;
        const std::vector<uint8_t>& pixels = texture->getPixels();
        // A file that no longer reads (logged by the texture) draws transparent, not undefined memory.
        const std::vector<uint8_t> blank(pixels.size() == size ? 0 : size, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture->getPixelsWide(), texture->getPixelsHigh(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, pixels.size() == size ? pixels.data() : blank.data());
        // GL holds the picture now; a texture read from a file can read it again when it must.
        texture->releasePixels();
    }
    GLint filter = texture->isAntiAlias() ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Sizes need not be powers of two: GL ES 2 then wants clamping and no mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    texture->markUploaded();
    lastTexture_ = texture.get();
    lastName_ = name;
    return name;
}

// Finds room for a bitmap, starting the atlas over at most once per call. False means it did not
// fit even then, and the caller falls back to a separate texture.
bool Renderer::placeInAtlas(const BitmapView& view, BitmapAtlas::Placement& placed) {
    bool done = atlas_.place(view.width, view.height, view.rgba, placed);
    bool cleared = false;
    while (!done) {
        // Full. Started over in this frame or the one before: what is shown does not fit, so on to a
        // further page, the placements so far staying where they are. Otherwise (or on the last page)
        // start over, once; what is already queued from the atlas goes out first.
        const bool again = atlasClearedInFrame_ != 0 && atlasClearedInFrame_ + 1 >= frameNumber_;
        // After a restart in frame 10, frames 10 and 11 ask for another page, while from frame 12
        // on a full atlas is started over again. This stops labels that are all on screen from
        // pushing each other out in every frame.
        if (again && atlas_.nextPage()) {
            done = atlas_.place(view.width, view.height, view.rgba, placed);
            continue;
        }
        if (cleared) return false;
        flush();
        // Placements handed out earlier stop being valid here; their owners notice through holds()
        // when they are next drawn and place their bitmaps again.
        atlas_.clear();
        atlasClearedInFrame_ = frameNumber_;
        cleared = true;
        done = atlas_.place(view.width, view.height, view.rgba, placed);
    }
    return true;
}

// Draws a bitmap that belongs to a node and fetches its pixels only when the held copy is out of
// date. The version tells when the content changed, so it must change with every change of the
// pixels. Entries are found by the node's address.
void Renderer::drawNodeBitmap(const Node& owner, uint64_t version, const std::function<BitmapView()>& pixels,
                              const AffineTransform& transform, const Rect& rect, Color4B color) {
    if (!valid()) return;
    NodeBitmap& held = nodeBitmaps_[&owner];
    // Another node at the address of one that went away starts afresh.
    if (held.owner.expired() || held.owner.lock().get() != &owner) {
        held = NodeBitmap();
        held.owner = owner.weak_from_this();
    }
    bool stale = held.version != version || (held.inAtlas && !atlas_.holds(held.atlasPlace));
    if (stale) {
        BitmapView view = pixels();
        held.version = version;
        // Emptiness is remembered with the version, so a node without pixels is not asked again
        // until its version changes.
        held.empty = view.width <= 0 || view.height <= 0 || !view.rgba;
        held.inAtlas = false;
        if (held.empty) {
            held.texture.reset();
            return;
        }
        held.inAtlas = BitmapAtlas::takes(view.width, view.height) && placeInAtlas(view, held.atlasPlace);
        if (held.inAtlas) {
            held.texture.reset();
        } else {
            std::vector<uint8_t> copy(view.rgba, view.rgba + static_cast<size_t>(view.width) * view.height * 4);
            // An existing texture is updated in place and keeps its identity; textureName() then
            // flushes before replacing the pixels, so quads queued with the old ones come out
            // right.
            if (held.texture)
                held.texture->updateWithRGBA(view.width, view.height, std::move(copy));
            else
                held.texture = Texture2D::createWithRGBA(view.width, view.height, std::move(copy));
        }
    }
    if (held.empty) return;
    if (!held.inAtlas) {
        if (!held.texture) return;
        Rect whole{0, 0, static_cast<float>(held.texture->getPixelsWide()),
                   static_cast<float>(held.texture->getPixelsHigh())};
        drawTexturedRect(held.texture, transform, rect, whole, color, BlendFunc::kAlphaPremultiplied);
        return;
    }
    constexpr float kWide = BitmapAtlas::kSide, kHigh = BitmapAtlas::kPageHeight;
    const Rect& a = held.atlasPlace.pixels;
    // The placement is in page pixels from the top, so dividing by the page's sides gives the
    // texture coordinates, with minY at the upper edge as in drawTexturedRect().
    float u0 = a.minX() / kWide, u1 = a.maxX() / kWide, vTop = a.minY() / kHigh, vBottom = a.maxY() / kHigh;
    const Vec2 p[4] = {{rect.minX(), rect.minY()}, {rect.maxX(), rect.minY()}, {rect.minX(), rect.maxY()},
                       {rect.maxX(), rect.maxY()}};
    const Vec2 uv[4] = {{u0, vBottom}, {u1, vBottom}, {u0, vTop}, {u1, vTop}};
    drawQuadWithName(atlas_.pageName(held.atlasPlace.page), shapeOf(BitmapAtlas::kSide, BitmapAtlas::kPageHeight, true),
                     transform, p, uv, color, BlendFunc::kAlphaPremultiplied);
}

// The picture for particles that have no texture, made on first use and kept. Alpha falls from the
// centre as (1 - d) squared, where d is 1 at the middle of each side. The four pixels around the
// centre have d of about 0.044, which gives alpha 233; in the corners d exceeds 1 and the clamp
// makes them transparent.
const Texture2DPtr& Renderer::dotTexture() {
    if (dot_) return dot_;
    constexpr int kSide = 32;
    std::vector<uint8_t> rgba(kSide * kSide * 4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // Adding 0.5 measures from pixel centres, which keeps the dot symmetrical: x 0 gives
            // -0.96875 and x 31 gives 0.96875.
            float dx = (x + 0.5f) / kSide * 2.f - 1.f, dy = (y + 0.5f) / kSide * 2.f - 1.f;
            float d = std::sqrt(dx * dx + dy * dy);
            float a = std::clamp(1.f - d, 0.f, 1.f);
            uint8_t* p = &rgba[static_cast<size_t>(y * kSide + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(a * a * 255.f + 0.5f);
        }
    dot_ = Texture2D::createWithRGBA(kSide, kSide, std::move(rgba));
    return dot_;
}

// --- read-back ---

Image Renderer::readPixels() {
    Image image;
    if (!valid() || targetWidth_ <= 0 || targetHeight_ <= 0) return image;
    // Draws still queued have not reached the framebuffer yet and would be absent from the
    // picture.
    flush();
    auto w = static_cast<size_t>(targetWidth_), h = static_cast<size_t>(targetHeight_);
    std::vector<uint8_t> bottomUp(w * h * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, targetWidth_, targetHeight_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL rows start at the bottom; pictures start at the top.
    std::vector<uint8_t> topDown(bottomUp.size());
    // Row y comes from row h - 1 - y: at a height of 4, row 0 is copied from 3 and row 3 from 0.
    for (size_t y = 0; y < h; ++y) std::memcpy(&topDown[y * w * 4], &bottomUp[(h - 1 - y) * w * 4], w * 4);
    image.initWithRawRGBA(targetWidth_, targetHeight_, std::move(topDown));
    return image;
}

// Has to run while the frame is still in the target; a missing program or an empty target gives an
// empty image and so false.
bool Renderer::saveFrame(const std::string& path) {
    Image image = readPixels();
    if (image.empty()) {
        ENGINE_LOGE(kTag, "no frame to write to %s", path.c_str());
        return false;
    }
    return writePng(path, image);
}

bool writePng(const std::string& path, const Image& image) {
    if (image.empty()) return false;
    // Encoded in memory, then written atomically: a reader never sees half a picture.
    std::vector<uint8_t> png;
    // stb calls back through a plain function pointer, so this lambda captures nothing and
    // receives the output vector as context.
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        auto* bytes = static_cast<const uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    const bool encoded = stbi_write_png_to_func(append, &png, image.width(), image.height(), 4, image.pixels().data(),
                                                image.width() * 4) != 0;
    // Skipped when encoding failed, so that an existing file at the path is not replaced by an
    // incomplete one.
    const bool ok = encoded && FileUtils::instance().writeDataToFile(png, path);
    if (!ok) ENGINE_LOGE(kTag, "cannot write %s", path.c_str());
    return ok;
}

}  // namespace engine
