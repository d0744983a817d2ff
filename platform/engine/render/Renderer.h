#pragma once
// The drawing back end the scene graph visits: OpenGL ES 2 (GLSL ES 1.00), batched.
//
// Everything here runs on the main thread with the renderer's GL context current. Coordinates handed
// to the drawing calls are in a node's own space with its world transform (design units); the renderer
// maps design units to the target under the view's resolution policy.
//
// Colours are passed straight (not premultiplied), with opacity as alpha. When the blend function's
// source factor is ONE (textures keep premultiplied alpha) the renderer premultiplies them itself.
//
// Batching: each batch is one draw call of one blend function and program and up to kTextureSlots
// textures (each vertex says which one it samples, so pictures of several texture packs, labels and
// plain colours share a call). A software driver compiles a variant of a program for each state it
// meets, each unit's texture shape included (filtering, whether each side is a power of two), on the
// drawing thread, for up to 150 ms: so every batch uses the one program of kTextureSlots samplers,
// each unit keeps to one shape (kUnitShapes; a unit a batch leaves free holds a blank texture of that
// shape) and additive blending of premultiplied colours is drawn as premultiplied blending with zero
// alpha. The states a session meets are then the few of its first frames. A draw joins the latest open batch that can take it unless a draw of a
// later batch overlaps it: drawing it earlier then changes nothing on screen, since painter's order
// only matters where pictures cover the same pixels. Overlap is judged on world-space bounding boxes,
// which count as overlapping when less than one design unit apart. Clipping steps (and sending) end
// the batches open to joining. The frame's batches and clipping steps are queued and sent at its end
// with one vertex upload (earlier only when a texture they use is about to change); quads share one
// index buffer uploaded once.
//
// Behaviour never depends on drawing: nodes compute everything without a renderer; the draw bodies only
// read node state. A frame without an installed renderer draws nothing.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/Image.h"
#include "engine/base/Types.h"
#include "engine/render/BitmapAtlas.h"
#include "engine/scene/Texture2D.h"

namespace engine {

class Node;
class Scene;

// One vertex as the shaders take it: position (design units), texture coordinates (0..1, v down from
// the top row of the picture), colour.
struct Vertex {
    float x = 0.f, y = 0.f;
    float u = 0.f, v = 0.f;
    Color4B color;
    uint8_t slot = 0;  // which of its batch's textures it samples; the renderer sets it
};

class Renderer {
public:
    // Needs a current GL ES 2 context (headless or the window's). Check valid() before use.
    Renderer();
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Textures one draw call may sample at most: the fragment units GL ES 2 promises.
    static constexpr int kTextureSlots = 8;

    // False when the shaders could not be built (no context, or no GL ES 2).
    bool valid() const { return program_ != 0; }

    // The framebuffer drawn into (0 = the window's) and its size in pixels.
    void setTarget(uint32_t framebuffer, int widthPixels, int heightPixels);
    int targetWidth() const { return targetWidth_; }
    int targetHeight() const { return targetHeight_; }

    // Makes the director draw each frame through this renderer; uninstall() (or destruction) undoes it.
    void install();
    void uninstall();

    // One whole frame: clear to black (the bars under ShowAll), visit the scene, flush.
    void renderFrame(Scene& scene);
    void beginFrame();
    void endFrame();

    // --- drawing calls for draw bodies; transform: the node's world transform ---
    // Corners: bottom-left, bottom-right, top-left, top-right.
    void drawColorQuad(const AffineTransform& transform, const Rect& rect, const Color4B corners[4]);
    void drawSolidRect(const AffineTransform& transform, const Rect& rect, Color4B color);
    // A textured quad; corners in node space and their texture coordinates, both in the order
    // bottom-left, bottom-right, top-left, top-right (as the picture lands on screen).
    void drawTexturedQuad(const Texture2DPtr& texture, const AffineTransform& transform, const Vec2 positions[4],
                          const Vec2 texCoords[4], Color4B color, BlendFunc blend);
    // A picture (texRect in texture pixels, y down from the top row) stretched over rect.
    void drawTexturedRect(const Texture2DPtr& texture, const AffineTransform& transform, const Rect& rect,
                          const Rect& texRect, Color4B color, BlendFunc blend);
    // A textured triangle list for skeleton attachments and radial progress: vertices in node space with
    // their own texture coordinates and colours; indices into them, three per triangle.
    // texture may be null (plain colour).
    void drawTriangles(const Texture2DPtr& texture, const AffineTransform& transform, const Vertex* vertices,
                       size_t vertexCount, const uint16_t* indices, size_t indexCount, BlendFunc blend);

    // --- clipping by stencil; nests up to 8 levels ---
    // Between beginClipStencil() and beginClipContent() draws only mark the stencil (their geometry,
    // whatever its colour or opacity; with alphaThreshold below 1 only texels whose alpha is above it);
    // after it, draws show only inside the marked area (outside it when inverted), until endClip().
    void beginClipStencil(bool inverted, float alphaThreshold = 1.f);
    void beginClipContent();
    void endClip();
    bool isDrawingStencil() const { return drawingStencil_; }

    // Sends what has accumulated.
    void flush();

    // Draw calls of the last finished frame, and of the one in progress.
    unsigned drawCallsLastFrame() const { return drawCallsLastFrame_; }
    unsigned drawCallsThisFrame() const { return drawCalls_ + static_cast<unsigned>(batchCount_); }

    // The whole target as straight RGBA, top row first.
    Image readPixels();
    // readPixels() written as a PNG; false (and a log line) on failure.
    bool saveFrame(const std::string& path);

    // The GL name for the texture, uploading its pixels first when needed (lazy upload).
    uint32_t textureName(const Texture2DPtr& texture);

    // A node's own pixels (a label's bitmap): straight RGBA, top row first, stretched over rect.
    // Small ones share the pages of one atlas, so labels batch together. pixels() is asked only when the
    // renderer does not hold this version of the node's bitmap yet (0 = never drawn).
    struct BitmapView {
        int width = 0;
        int height = 0;
        const uint8_t* rgba = nullptr;
    };
    void drawNodeBitmap(const Node& owner, uint64_t version, const std::function<BitmapView()>& pixels,
                        const AffineTransform& transform, const Rect& rect, Color4B color);
    // A soft round dot: particles without a texture.
    const Texture2DPtr& dotTexture();

private:
    struct ClipLevel {
        uint8_t bit;
        bool inverted;
        uint8_t previousRef;
        uint8_t previousMask;
    };
    // World-space bounding box of one draw, design units.
    struct Box {
        float minX = 0.f, minY = 0.f, maxX = 0.f, maxY = 0.f;
        // True unless at least one design unit apart (closer, rounding could let them share a pixel).
        bool near(const Box& other) const {
            return minX < other.maxX + 1.f && other.minX < maxX + 1.f && minY < other.maxY + 1.f &&
                   other.minY < maxY + 1.f;
        }
    };
    // The vertices of one state, sent as one draw call. Quads use the shared quad indices, triangle
    // lists their own (relative to the batch's first vertex). Kept in a pool: the vectors keep their
    // room from frame to frame.
    // The texture shapes a unit of the batching program keeps to; kAny: a texture of no unit's shape,
    // which takes any free unit.
    enum class Shape : uint8_t { kPowersOfTwo, kWidthPowerOfTwo, kNoPowerOfTwo, kAny };
    static Shape shapeOf(int width, int height, bool linear);
    // Enough units for a screen's texture-pack sheets and pictures (no side a power of two), the label
    // atlas's pages and particle dots (both sides) and a skeleton's atlas page (its width only).
    static constexpr Shape kUnitShapes[kTextureSlots] = {
        Shape::kPowersOfTwo,   Shape::kPowersOfTwo,   Shape::kWidthPowerOfTwo, Shape::kNoPowerOfTwo,
        Shape::kNoPowerOfTwo,  Shape::kNoPowerOfTwo,  Shape::kNoPowerOfTwo,    Shape::kNoPowerOfTwo};
    struct Batch {
        uint32_t textures[kTextureSlots] = {};  // per unit; 0: free
        bool single = false;  // one texture (unit 0) and a one-texture program
        BlendFunc blend;
        float threshold = 1.f;
        bool quads = true;
        std::vector<Vertex> vertices;
        std::vector<uint16_t> indices;
        std::vector<Box> draws;  // each draw's box, for the overlap test of later draws
        Box bounds;              // around all of draws
        size_t firstVertex = 0, firstIndex = 0;  // in the frame's upload, set when sent
        bool overlaps(const Box& box) const;
    };
    // The stencil and colour-mask state a clipping step sets.
    struct StencilStep {
        bool marking = false;      // writing bit wherever geometry lands (after clearing it)
        bool testing = false;      // drawing where the stencil equals ref under mask
        bool keepStencil = false;  // neither: the stencil state stays as it is
        uint8_t bit = 0, ref = 0, mask = 0;
        bool colour = true;
    };
    struct Command {
        bool draw = false;
        size_t batch = 0;  // into batches_
        StencilStep stencil;
    };
    void drawQuadWithName(uint32_t name, Shape shape, const AffineTransform& transform, const Vec2 positions[4],
                          const Vec2 texCoords[4], Color4B color, BlendFunc blend);
    // Adds a draw's vertices (world space) to the batch it joins (a new one when no open one can
    // take it) and returns that batch. texture 0: plain colour.
    Batch& append(uint32_t texture, Shape shape, BlendFunc blend, const Vertex* vertices, size_t count, bool quad,
                  const Box& box);
    // The unit of the batch that samples texture (0: plain colour), taking a free one if it must; -1
    // when none can.
    int unitFor(Batch& batch, uint32_t texture, Shape shape) const;
    // Four corners in world space, unless they cover no pixel of the design area.
    void addQuad(uint32_t texture, Shape shape, BlendFunc blend, const Vertex quad[4]);
    // False when the box lies wholly outside the design area or has no area.
    bool showsPixels(const Box& box) const;
    static Box boxAround(const Vertex* vertices, size_t count);
    // Forgets every queued batch and clipping step.
    void discardQueued();
    // Later draws may no longer join the batches queued so far.
    void closeBatches();
    void record(const StencilStep& step);
    void applyStencilStep(const StencilStep& step);
    StencilStep testStep() const;
    Color4B shade(Color4B color, BlendFunc blend) const;
    // Puts a node's bitmap in the label atlas, starting it over or going on to a further page when
    // full; false when it does not fit even so.
    bool placeInAtlas(const BitmapView& view, BitmapAtlas::Placement& placed);

    struct Program {
        uint32_t id = 0;
        int32_t uScale = -1, uOffset = -1, uTexture = -1, uThreshold = -1, uTextures = -1;
        int textures = 1;  // samplers it takes
    };
    bool buildProgram(Program& program, const char* vertexSource, const char* fragmentSource);
    void useProgram(const Program& program);

    Program plain_;
    // Discards texels at or below the threshold: stencils with an alpha threshold.
    Program alphaTest_;
    uint32_t program_ = 0;  // plain_.id once built; valid() tests it
    // Batches of several textures: kTextureSlots samplers, when the GPU has the units.
    Program multi_;
    float stencilThreshold_ = 1.f;
    uint32_t vertexBuffer_ = 0, indexBuffer_ = 0, quadIndexBuffer_ = 0;
    // White textures of each unit shape: free units hold them, plain colours sample them.
    std::array<uint32_t, 3> blanks_ = {};
    uint32_t framebuffer_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0;
    // The design area of the frame in progress; beyond it nothing shows.
    float viewWidth_ = 0.f, viewHeight_ = 0.f;
    bool installed_ = false;

    // Batches in use are batches_[0, batchCount_); from openFrom_ on, draws may still join them.
    std::vector<Batch> batches_;
    size_t batchCount_ = 0;
    size_t openFrom_ = 0;
    std::vector<Command> commands_;
    // The frame's vertices and triangle-list indices as sent, batch after batch.
    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
    // A triangle list in world space before it joins a batch.
    std::vector<Vertex> world_;
    // The texture last asked for and its name: runs of quads from one texture skip the lookup.
    const Texture2D* lastTexture_ = nullptr;
    uint32_t lastName_ = 0;
    unsigned drawCalls_ = 0;
    unsigned drawCallsLastFrame_ = 0;

    std::vector<ClipLevel> clips_;
    uint8_t stencilRef_ = 0;
    uint8_t stencilMask_ = 0;
    bool drawingStencil_ = false;

    // What the renderer holds of a node's bitmap: a place in the atlas, or a texture of its own.
    struct NodeBitmap {
        std::weak_ptr<const Node> owner;
        uint64_t version = 0;
        bool empty = true;
        bool inAtlas = false;
        BitmapAtlas::Placement atlasPlace;
        Texture2DPtr texture;
    };
    std::unordered_map<const Node*, NodeBitmap> nodeBitmaps_;
    BitmapAtlas atlas_;
    // Frames begun so far, and the one in which the atlas was last started over (0: never).
    uint64_t frameNumber_ = 0;
    uint64_t atlasClearedInFrame_ = 0;
    Texture2DPtr dot_;
    unsigned framesSincePrune_ = 0;

    // Textures this renderer uploaded, so their names can be dropped when the context goes.
    std::vector<std::weak_ptr<Texture2D>> uploaded_;
    std::unordered_set<uint32_t> ownedNames_;
};

// Writes straight RGBA (top row first) as a PNG. False on failure.
bool writePng(const std::string& path, const Image& image);

}  // namespace engine
