#include "engine/sdl/Window.h"

#include "os/CodePage.h"
#include "os/UserCharacterSet.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace gfxsdl {

namespace {
const Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS;

bool ShowsNothing(const char* driver) {
    return SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0 || SDL_strcmp(driver, "evdev") == 0;
}

// SDL's video drivers that show a window, in SDL's order, comma-separated.
std::string DriversThatShow() {
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* driver = SDL_GetVideoDriver(i);
        if (!driver || ShowsNothing(driver)) continue;
        if (!drivers.empty()) drivers += ',';
        drivers += driver;
    }
    return drivers;
}

// SDL names the driver that failed, not the display it tried.
std::string WithDisplay(const std::string& reason) {
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    std::string tried;
    if (x11 && *x11) tried = "display \"" + std::string(x11) + "\"";
    if (wayland && *wayland)
        tried += (tried.empty() ? "" : ", ") + ("Wayland display \"" + std::string(wayland) + "\"");
    return reason + " (" + (tried.empty() ? "no display: DISPLAY is not set" : tried) + ")";
}

// A driver the user names is taken, one that shows nothing too.
bool DriverNamedByUser() {
    const char* named = SDL_getenv("SDL_VIDEODRIVER");
    return named && *named;
}

// Without a display SDL falls back to drivers that show nothing; unless the
// user names a driver, only those that show a window are offered, so that
// SDL says why none of them started.
bool StartVideo(std::string& why) {
    const std::string offered = DriverNamedByUser() ? "" : DriversThatShow();
    if (!offered.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, offered.c_str());
    const bool started = SDL_InitSubSystem(kSubsystems) == 0;
    if (!started) why = WithDisplay(SDL_GetError());
    if (!offered.empty()) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!started) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && ShowsNothing(driver) && !DriverNamedByUser()) {
        why = WithDisplay(std::string("SDL has no video driver that shows a window, only ") + driver);
        SDL_QuitSubSystem(kSubsystems);
        return false;
    }
    return true;
}
}  // namespace

bool Window::Open(const WindowSettings& settings, std::string& why) {
    if (m_Window) return true;
    if (!StartVideo(why)) return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The screen is drawn off screen (Renderer), so the window needs no depth.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (!settings.windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    {
        os::UserCharacterSet titleText;
        m_Window = SDL_CreateWindow(AnsiToUtf8(settings.title.c_str()).c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
    }
    if (!m_Window) {
        why = WithDisplay(SDL_GetError());
        SDL_QuitSubSystem(kSubsystems);
        return false;
    }
    m_Context = SDL_GL_CreateContext(m_Window);
    if (!m_Context) {
        why = WithDisplay(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
        Close();
        return false;
    }
    if (epoxy_gl_version() < 33) {
        why = WithDisplay("no OpenGL 3.3 core context (version " + std::to_string(epoxy_gl_version() / 10) + "." +
                          std::to_string(epoxy_gl_version() % 10) + ")");
        Close();
        return false;
    }
    // Pacing is the frame timer's: no vertical sync.
    SDL_GL_SetSwapInterval(0);
    SetPointerHidden(settings.hidePointer);
    SDL_StartTextInput();
    return true;
}

void Window::Close() {
    if (!m_Window) return;
    SDL_StopTextInput();
    if (m_Context) SDL_GL_DeleteContext(m_Context);
    m_Context = nullptr;
    SDL_DestroyWindow(m_Window);
    m_Window = nullptr;
    SDL_ShowCursor(SDL_ENABLE);
    SDL_QuitSubSystem(kSubsystems);
}

void Window::SetWindowed(bool windowed) {
    if (m_Window) SDL_SetWindowFullscreen(m_Window, windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::SetPointerHidden(bool hidden) {
    if (m_Window) SDL_ShowCursor(hidden ? SDL_DISABLE : SDL_ENABLE);
}

// The title comes in the locale's character set; SDL takes UTF-8, and gives
// the window's legacy name (WM_NAME) in the user's.
void Window::SetTitle(const std::string& title) {
    if (!m_Window) return;
    os::UserCharacterSet titleText;
    SDL_SetWindowTitle(m_Window, AnsiToUtf8(title.c_str()).c_str());
}

void Window::SetIcon(const uint32_t* argb, int width, int height) {
    if (!m_Window || !argb || width <= 0 || height <= 0) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb), width, height, 32, width * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    SDL_SetWindowIcon(m_Window, surface);
    SDL_FreeSurface(surface);
}

void Window::Swap() {
    if (m_Window) SDL_GL_SwapWindow(m_Window);
}

uint32_t Window::Id() const { return m_Window ? SDL_GetWindowID(m_Window) : 0; }

void Window::DrawableSize(int* width, int* height) const {
    *width = *height = 0;
    if (m_Window) SDL_GL_GetDrawableSize(m_Window, width, height);
}

void Window::WindowSize(int* width, int* height) const {
    *width = *height = 0;
    if (m_Window) SDL_GetWindowSize(m_Window, width, height);
}

bool Window::HasMouseFocus() const { return m_Window && SDL_GetMouseFocus() == m_Window; }

}  // namespace gfxsdl
