#pragma once
// The drawing back end the scene graph visits. Filled in by the OpenGL ES 2 renderer.

namespace engine {

class Renderer {
public:
    virtual ~Renderer() = default;
};

}  // namespace engine
