/*
 * Holds the current delegate and the requested context attributes in file-wide variables.
 */
#include "engine/runtime/Application.h"

namespace stage {

namespace {
Application* g_current = nullptr;
GLContextAttrs g_attrs;
}  // namespace

Application::Application() {
    g_current = this;
}

Application::~Application() {
    // An older delegate destroyed after a newer one was made must not unregister the newer one.
    if (g_current == this) g_current = nullptr;
}

Application* Application::getInstance() {
    return g_current;
}

void Application::setGLContextAttrs(const GLContextAttrs& attrs) {
    g_attrs = attrs;
}

GLContextAttrs Application::getGLContextAttrs() {
    return g_attrs;
}

}  // namespace stage
