#pragma once
// The view the engine draws into: the frame (window) size in pixels and the design resolution with its
// policy, which together give the window size in design units and the mapping from pixels to them.

#include <memory>
#include <string>

#include "engine/base/Types.h"

namespace engine {

enum class ResolutionPolicy {
    // The design height fills the frame; the design width follows the frame's aspect.
    FixedHeight,
    // The whole design frame is visible, scaled uniformly; bars fill the rest of the frame.
    ShowAll,
    // The design frame is stretched to the frame.
    ExactFit,
};

// Bits of each buffer the GL context should have.
struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
};

class GLView {
public:
    static std::shared_ptr<GLView> create(const std::string& title, Size frameSizeInPixels = {1366, 768});

    const std::string& title() const { return title_; }
    void setFrameSize(Size pixels);
    Size getFrameSize() const { return frameSize_; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }

    // The window size in design units under the current policy (the design size under ShowAll).
    Size getWinSize() const { return winSize_; }
    // Pixels per design unit.
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Where the design frame lands in the frame, in pixels from the lower-left corner.
    Rect getViewPortRect() const { return viewPort_; }
    // A frame point (pixels, origin top-left as windows report them) in design units.
    Vec2 framePointToDesign(Vec2 pixels) const;

    static void setGLContextAttrs(GLContextAttrs attrs);
    static GLContextAttrs getGLContextAttrs();

private:
    void updateDesignResolution();

    std::string title_;
    Size frameSize_{1366, 768};
    Size designSize_{1366, 768};
    ResolutionPolicy policy_ = ResolutionPolicy::ShowAll;
    Size winSize_{1366, 768};
    float scaleX_ = 1.f;
    float scaleY_ = 1.f;
    Rect viewPort_{0, 0, 1366, 768};
};

}  // namespace engine
