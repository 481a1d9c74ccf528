#pragma once

namespace stage {

// Surface attributes asked for before the rendering context is made.
struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
    int depthBits = 24, stencilBits = 8;
    int multisamplingCount = 0;
};

// The game's application delegate derives from this. The platform (the
// desktop program, or a test) calls the four hooks; the latest delegate made
// is the current one.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* getInstance();

    // Before the rendering context exists: the place to call setGLContextAttrs.
    virtual void initGLContextAttrs() {}
    // The view exists; build the first scene. False means the launch failed.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();
};

}  // namespace stage
