#include "display/sdl/sdl_window.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string_view>

#include "display/sdl/sdl_icon.h"
#include "display/sdl/sdl_layout.h"
#include "display/sdl/sdl_x11_window.h"
#include "display/window_scale.h"

namespace quillon {
namespace {

constexpr int kBytesPerPixel = 4;
// How long a window manager may take to carry out a request (mapping the
// window, a presentation switch), and how often the server is asked
// meanwhile.
constexpr Uint64 kWindowManagerPatienceMs = 2000;
constexpr Uint32 kServerPollMs = 5;

Uint32 fullScreenFlags(bool fullScreen) {
  return fullScreen ? static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP) : 0u;
}

// SDL_WINDOWPOS_CENTERED_DISPLAY without its mix of signed and unsigned.
int centredOnDisplay(int display) {
  return static_cast<int>(SDL_WINDOWPOS_CENTERED_MASK | static_cast<Uint32>(display));
}

int displayUnderPointer() {
  int x = 0;
  int y = 0;
  SDL_GetGlobalMouseState(&x, &y);
  std::vector<ScreenRect> displays;
  const int count = SDL_GetNumVideoDisplays();
  for (int i = 0; i < count; ++i) {
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(i, &bounds) != 0) {
      bounds = SDL_Rect{};
    }
    displays.push_back(ScreenRect{bounds.x, bounds.y, bounds.w, bounds.h});
  }
  return displayHoldingPoint(displays, x, y);
}

SDL_Rect toSdl(const ScreenRect& r) { return SDL_Rect{r.x, r.y, r.w, r.h}; }

// Asks `done` until it holds or the window manager's patience runs out.
bool withinWindowManagerPatience(const std::function<bool()>& done) {
  const Uint64 deadline = SDL_GetTicks64() + kWindowManagerPatienceMs;
  while (!done()) {
    if (SDL_GetTicks64() >= deadline) {
      return false;
    }
    SDL_Delay(kServerPollMs);
  }
  return true;
}

// SDL's show call on X11 maps the window and then waits for it to be mapped
// without a limit, and a window manager may hold a map request back as long
// as it likes: a busy one for a while, a faulty one for good. So the window
// is mapped here first, with a limit; SDL is left to show it only once it
// is mapped. Otherwise the story goes on in the unmapped window, and SDL
// counts it as shown once the window manager maps it after all.
void showWindow(SDL_Window* window) {
  if (!requestMap(window) ||
      withinWindowManagerPatience([window] { return takeMapNotify(window); })) {
    SDL_ShowWindow(window);
  }
}

}  // namespace

bool SdlWindow::open(const std::string& title, int32_t width, int32_t height, int32_t scale,
                     SdlBackEnd backEnd, bool fullScreen) {
  close();
  backEnd_ = backEnd;
  width_ = width;
  height_ = height;
  scale_ = scale > 0 ? scale : kUnscaled;
  fullScreen_ = fullScreen;
  // On X11 the frame hints keep the size (see setOneSizeFrameHints); a window
  // SDL holds to one size would lose its maximise button.
  const bool x11 = usingX11();
  const Uint32 flags = SDL_WINDOW_HIDDEN | fullScreenFlags(fullScreen) |
                       (x11 ? static_cast<Uint32>(SDL_WINDOW_RESIZABLE) : 0u);
  window_ = createWindow(title, flags);
  if (window_ != nullptr && scale <= 0) {
    // The X resources come with the window's connection; a scaled desktop
    // (rare) costs a second, hidden window.
    const char* gdkScale = SDL_getenv("GDK_SCALE");
    const std::optional<std::string> xftDpi = x11XftDpi(window_);
    const int32_t desktop = desktopWindowScale(
        gdkScale == nullptr ? std::nullopt : std::optional<std::string_view>(gdkScale), xftDpi);
    if (desktop != scale_) {
      SDL_DestroyWindow(window_);
      scale_ = desktop;
      window_ = createWindow(title, flags);
    }
  }
  if (window_ == nullptr || !createPresentation()) {
    close();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, windowWidth(), windowHeight());
  if (x11) {
    setOneSizeFrameHints(window_, windowWidth(), windowHeight());
  } else {
    SDL_SetWindowMaximumSize(window_, windowWidth(), windowHeight());
  }
  // After the renderer, which may have re-created the window.
  if (SDL_Surface* icon = createWindowIcon(); icon != nullptr) {
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
  }
  cursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  if (cursor_ != nullptr) {
    SDL_SetCursor(cursor_);
  }
  showWindow(window_);
  SDL_RaiseWindow(window_);
  return true;
}

SDL_Window* SdlWindow::createWindow(const std::string& title, Uint32 flags) const {
  const int display = displayUnderPointer();
  return SDL_CreateWindow(title.c_str(), centredOnDisplay(display), centredOnDisplay(display),
                          windowWidth(), windowHeight(), flags);
}

bool SdlWindow::createPresentation() {
  switch (backEnd_) {
    case SdlBackEnd::AcceleratedRenderer:
    case SdlBackEnd::SoftwareRenderer: {
      const Uint32 flags = backEnd_ == SdlBackEnd::AcceleratedRenderer ? SDL_RENDERER_ACCELERATED
                                                                       : SDL_RENDERER_SOFTWARE;
      renderer_ = SDL_CreateRenderer(window_, -1, flags);
      if (renderer_ == nullptr) {
        return false;
      }
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                   width_, height_);
      return texture_ != nullptr;
    }
    case SdlBackEnd::WindowSurface:
      return SDL_GetWindowSurface(window_) != nullptr;
  }
  return false;
}

void SdlWindow::close() {
  if (texture_ != nullptr) {
    SDL_DestroyTexture(texture_);
    texture_ = nullptr;
  }
  if (renderer_ != nullptr) {
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
  }
  if (window_ != nullptr) {
    SDL_DestroyWindow(window_);  // also leaves full screen
    window_ = nullptr;
  }
  if (cursor_ != nullptr) {
    SDL_FreeCursor(cursor_);
    cursor_ = nullptr;
  }
}

void SdlWindow::present(const std::vector<uint32_t>& image, RowSpan span) {
  if (window_ == nullptr ||
      image.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {
    return;
  }
  if (!span.empty()) {
    span.first = std::max(span.first, 0);
    span.last = std::min(span.last, height_ - 1);
  }
  if (renderer_ != nullptr) {
    presentWithRenderer(image, span);
  } else {
    presentWithSurface(image, span);
  }
}

void SdlWindow::presentWithRenderer(const std::vector<uint32_t>& image, RowSpan span) {
  if (!span.empty()) {
    const SDL_Rect rows{0, span.first, width_, span.last - span.first + 1};
    SDL_UpdateTexture(
        texture_, &rows,
        image.data() + static_cast<std::size_t>(span.first) * static_cast<std::size_t>(width_),
        width_ * kBytesPerPixel);
  }
  int outputWidth = width_;
  int outputHeight = height_;
  SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
  const SDL_Rect target = toSdl(integerScaledRect(width_, height_, outputWidth, outputHeight));
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
}

void SdlWindow::presentWithSurface(const std::vector<uint32_t>& image, RowSpan span) {
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (target == nullptr || span.empty()) {
    return;
  }
  // The image is only read; SDL's surface type just has no const variant.
  SDL_Surface* source =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(image.data()), width_, height_, 32,
                                         width_ * kBytesPerPixel, SDL_PIXELFORMAT_RGB888);
  if (source == nullptr) {
    return;
  }
  const ScreenRect placed = integerScaledRect(width_, height_, target->w, target->h);
  const int factor = placed.w / width_;
  const bool whole = span.first == 0 && span.last == height_ - 1;
  if (whole) {
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
  }
  SDL_Rect from{0, span.first, width_, span.last - span.first + 1};
  SDL_Rect to{placed.x, placed.y + span.first * factor, from.w * factor, from.h * factor};
  if (factor == 1) {
    SDL_BlitSurface(source, &from, target, &to);
  } else {
    SDL_BlitScaled(source, &from, target, &to);
  }
  SDL_FreeSurface(source);
  if (whole) {
    SDL_UpdateWindowSurface(window_);
  } else {
    SDL_UpdateWindowSurfaceRects(window_, &to, 1);
  }
}

bool SdlWindow::toggleFullScreen() {
  if (window_ == nullptr) {
    return false;
  }
  const bool wanted = !fullScreen_;
  // Without a window manager to carry it out, SDL would take a full-screen
  // request as granted while the window keeps its size, and the image would
  // be drawn for a screen the window does not cover.
  if (wanted && !windowManagerOffersFullScreen(window_)) {
    return false;
  }
  if (!switchPresentation(wanted)) {
    switchPresentation(fullScreen_);
    return false;
  }
  fullScreen_ = wanted;
  return true;
}

bool SdlWindow::switchPresentation(bool fullScreen) {
  if (SDL_SetWindowFullscreen(window_, fullScreenFlags(fullScreen)) != 0) {
    return false;
  }
  if (!fullScreen) {
    SDL_SetWindowSize(window_, windowWidth(), windowHeight());
  }
  return serverSizeSettles();
}

// SDL counts a switch as made once it has asked for it, and from then on
// draws for the size it asked for. The switch stands once the server's window
// has that size; a window manager that refuses it or never answers leaves
// the window as it was.
bool SdlWindow::serverSizeSettles() {
  WindowSize drawnFor;
  SDL_GetWindowSize(window_, &drawnFor.width, &drawnFor.height);
  return withinWindowManagerPatience([this, drawnFor] {
    const std::optional<WindowSize> real = serverClientSize(window_);
    return !real.has_value() || *real == drawnFor;
  });
}

void SdlWindow::restore() {
  if (window_ != nullptr) {
    SDL_RestoreWindow(window_);
  }
}

void SdlWindow::keepOwnSize() {
  constexpr Uint32 kSizedByWindowManager = SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED;
  if (window_ == nullptr || fullScreen_ ||
      (SDL_GetWindowFlags(window_) & kSizedByWindowManager) != 0) {
    return;
  }
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  if (width != windowWidth() || height != windowHeight()) {
    SDL_SetWindowSize(window_, windowWidth(), windowHeight());
  }
}

}  // namespace quillon
