/*
 * Makes and runs the Win32 window. It registers a window class once per process and sizes the
 * client area to the page times a whole scale, centred on the monitor under the pointer, or covers
 * that monitor with a borderless window. The window procedure finds its Win32Window through
 * GWLP_USERDATA, which is set from the create parameter at WM_NCCREATE. Key messages go through
 * the keyboard translation to the key queue. A full-screen request from Alt+Enter or maximize only
 * sets toggleRequested_: handleMessages stops pumping and applyRequests carries it out. Painting
 * and presenting both draw rows of the presenter's image, copied directly at scale 1 and stretched
 * and centred otherwise.
 */
#include "display/win32/win32_window.h"

#include <algorithm>
#include <optional>
#include <string>

#include "display/key_queue.h"
#include "display/win32/win32_keyboard.h"
#include "display/window_scale.h"

namespace quillon {
namespace {

constexpr const wchar_t* kWindowClass = L"QuillonWindow";
constexpr DWORD kWindowedStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD kFullScreenStyle = WS_POPUP;
// The program's icon in its resources (quillon.rc).
constexpr WORD kIconResource = 1;
constexpr UINT kDeadKeyBit = 0x80000000u;
constexpr uint32_t kDeleteCharacter = 127;

// Converts UTF-8 in two calls, the first for the length and the second for the characters. Empty
// or unconvertible text gives an empty title.
std::wstring wideFromUtf8(const std::string& text) {
  if (text.empty()) return {};
  const int length =
      ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        length);
  return wide;
}

// Falls back to the primary monitor when the pointer is on none.
MONITORINFO monitorUnderPointer() {
  POINT pointer{};
  ::GetCursorPos(&pointer);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  ::GetMonitorInfoW(::MonitorFromPoint(pointer, MONITOR_DEFAULTTOPRIMARY), &monitor);
  return monitor;
}

// The high bit of a key's state, that is a negative value, marks it held.
bool held(int virtualKey) { return ::GetKeyState(virtualKey) < 0; }

KeyModifiers heldModifiers() {
  return KeyModifiers{.shift = held(VK_SHIFT), .ctrl = held(VK_CONTROL), .alt = held(VK_MENU)};
}

// Multiplied in size_t, so a large page cannot overflow int.
std::size_t pixelCount(int32_t width, int32_t height) {
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

// The character the key gives without modifiers; letters in lower case.
uint32_t baseCharacter(WPARAM virtualKey) {
  // MapVirtualKeyW marks a dead key in the top bit. The bit is masked off so the key's character
  // stays, and upper-case letters come back lower case ('A' gives 'a').
  const UINT mapped = ::MapVirtualKeyW(static_cast<UINT>(virtualKey), MAPVK_VK_TO_CHAR);
  const uint32_t character = mapped & ~kDeadKeyBit;
  return character >= 'A' && character <= 'Z' ? character - 'A' + 'a' : character;
}

void queueCodes(const std::vector<int32_t>& codes) {
  for (const int32_t code : codes) queueKeyCode(code);
}

// The desktop's scale as the Linux window takes it from Xft.dpi: the screen's
// dots per inch over 96, rounded.
int32_t monitorScale() {
  // The screen's horizontal dots per inch go to desktopWindowScale as text, with no Xft setting.
  const HDC screen = ::GetDC(nullptr);
  const int dotsPerInch = ::GetDeviceCaps(screen, LOGPIXELSX);
  ::ReleaseDC(nullptr, screen);
  return desktopWindowScale(std::nullopt, std::to_string(dotsPerInch));
}

}  // namespace

bool Win32Window::create(const std::string& title, int32_t width, int32_t height, int32_t scale,
                         bool fullScreen) {
  // A function-local static, so the class is registered once per process even across openings. A
  // failed registration is remembered, so every later create fails too.
  static const bool registered = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = &Win32Window::windowProcedure;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kWindowClass;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hIcon = ::LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(kIconResource));
    if (windowClass.hIcon == nullptr) windowClass.hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
    windowClass.hbrBackground = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    return ::RegisterClassExW(&windowClass) != 0;
  }();
  // Without the class no window can be made; the front end then tries full screen and reports the
  // window not opened.
  if (!registered) return false;
  width_ = width;
  height_ = height;
  fullScreen_ = fullScreen;
  // Sizes are screen pixels, whatever the monitor's scale: the window takes
  // that scale itself, in whole page pixels.
  ::SetProcessDPIAware();
  // A scale of 0 or less takes the monitor's.
  scale_ = scale > 0 ? scale : monitorScale();
  const RECT frame = windowedRect();
  // Even for full screen the window is made in windowed style and restyled by place. Passing this
  // as the create parameter lets windowProcedure store the pointer before CreateWindowExW returns.
  window_ =
      ::CreateWindowExW(0, kWindowClass, wideFromUtf8(title).c_str(), kWindowedStyle, frame.left,
                        frame.top, frame.right - frame.left, frame.bottom - frame.top, nullptr,
                        nullptr, ::GetModuleHandleW(nullptr), this);
  if (window_ == nullptr) return false;
  if (fullScreen_) place(true);
  ::ShowWindow(window_, SW_SHOW);
  ::SetForegroundWindow(window_);
  ::UpdateWindow(window_);
  return true;
}

void Win32Window::destroy() {
  if (window_ != nullptr) ::DestroyWindow(window_);
  window_ = nullptr;
}

RECT Win32Window::windowedRect() const {
  // A 640 by 480 page at scale 2 gives a 1280 by 960 client area. AdjustWindowRectEx grows it by
  // the frame and caption before it is centred in the work area.
  RECT frame{0, 0, width_ * scale_, height_ * scale_};
  ::AdjustWindowRectEx(&frame, kWindowedStyle, FALSE, 0);
  const MONITORINFO monitor = monitorUnderPointer();
  const RECT& area = monitor.rcWork;
  const LONG frameWidth = frame.right - frame.left;
  const LONG frameHeight = frame.bottom - frame.top;
  // A frame wider or taller than the work area gets a negative offset and reaches past both edges.
  const LONG left = area.left + (area.right - area.left - frameWidth) / 2;
  const LONG top = area.top + (area.bottom - area.top - frameHeight) / 2;
  return RECT{left, top, left + frameWidth, top + frameHeight};
}

void Win32Window::place(bool fullScreen) {
  if (fullScreen) {
    const MONITORINFO monitor = monitorUnderPointer();
    const RECT& screen = monitor.rcMonitor;
    ::SetWindowLongPtrW(window_, GWL_STYLE, static_cast<LONG_PTR>(kFullScreenStyle | WS_VISIBLE));
    ::SetWindowPos(window_, HWND_TOP, screen.left, screen.top, screen.right - screen.left,
                   screen.bottom - screen.top, SWP_FRAMECHANGED | SWP_SHOWWINDOW);
  } else {
    // Back to windowed, the window is centred again on the monitor now under the pointer.
    const RECT frame = windowedRect();
    ::SetWindowLongPtrW(window_, GWL_STYLE, static_cast<LONG_PTR>(kWindowedStyle | WS_VISIBLE));
    ::SetWindowPos(window_, HWND_NOTOPMOST, frame.left, frame.top, frame.right - frame.left,
                   frame.bottom - frame.top, SWP_FRAMECHANGED | SWP_SHOWWINDOW);
  }
  ::InvalidateRect(window_, nullptr, TRUE);
}

void Win32Window::handleMessages() {
  MSG message;
  // Pumping stops once a toggle is requested, so applyRequests switches the mode before any later
  // message is handled.
  while (!toggleRequested_ && ::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    // Makes the character messages that the key-down looks ahead for.
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

bool Win32Window::applyRequests() {
  if (!toggleRequested_) return false;
  toggleRequested_ = false;
  // The whole page is marked changed, so the next pass redraws it in the new placement.
  fullScreen_ = !fullScreen_;
  place(fullScreen_);
  presenter_.markAllChanged();
  return true;
}

LRESULT CALLBACK Win32Window::windowProcedure(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
  // WM_NCCREATE carries the Win32Window given to CreateWindowExW. Storing it here lets later
  // messages find it, and window_ is set before CreateWindowExW returns.
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    ::SetWindowLongPtrW(window, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    static_cast<Win32Window*>(creation->lpCreateParams)->window_ = window;
  }
  auto* self = reinterpret_cast<Win32Window*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  // Messages that arrive before WM_NCCREATE find no pointer and get the default handling.
  if (self == nullptr) return ::DefWindowProcW(window, message, wParam, lParam);
  return self->handle(message, wParam, lParam);
}

bool Win32Window::handleKeyDown(bool system, WPARAM wParam, LPARAM lParam) {
  // The character this press makes is the character message that
  // TranslateMessage has just posted; a dead key makes none yet.
  uint32_t produced = 0;
  MSG next;
  // Only a WM_CHAR counts as produced. A WM_DEADCHAR marks a dead key and leaves produced at 0,
  // and system keys are not looked ahead for.
  if (!system && ::PeekMessageW(&next, window_, WM_CHAR, WM_DEADCHAR, PM_NOREMOVE) &&
      next.message == WM_CHAR) {
    produced = static_cast<uint32_t>(next.wParam);
  }
  // Ctrl+Backspace types DEL (127) on Windows; Wine gives no such character,
  // so the press makes it here and takes the character message's place.
  const KeyModifiers modifiers = heldModifiers();
  if (!system && wParam == VK_BACK && modifiers.ctrl && !modifiers.alt) {
    // The WM_CHAR already posted for the press is removed, so DEL is queued once, with the
    // key-down's repeat count.
    if (produced != 0) ::PeekMessageW(&next, window_, WM_CHAR, WM_CHAR, PM_REMOVE);
    queueCodes(characterCodes(kDeleteCharacter, static_cast<uint32_t>(lParam)));
    return true;
  }
  const KeyDownOutcome outcome =
      keyDownOutcome(system, static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam),
                     modifiers, produced, baseCharacter(wParam));
  queueCodes(outcome.codes);
  // Only a focused window switches modes.
  if (outcome.request == KeyDownRequest::ToggleFullScreen && hasFocus_) toggleRequested_ = true;
  return true;
}

LRESULT Win32Window::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
      // Key-downs are handled here and never reach DefWindowProcW.
      handleKeyDown(false, wParam, lParam);
      return 0;
    case WM_SYSKEYDOWN:
      // Alt without Ctrl, and F10: system keys.
      handleKeyDown(true, wParam, lParam);
      return 0;
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
    case WM_SYSDEADCHAR:
      // Never to the system: no menu from Alt or F10, no close from Alt+F4.
      return 0;
    case WM_CHAR:
      queueCodes(characterCodes(static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam)));
      return 0;
    case WM_CLOSE:
      // The close button and Close in the system menu: a key, not an ending.
      queueKeyCode(kCloseKeyCode);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of the command are used by the system, so they are masked off before
      // comparing.
      switch (wParam & 0xFFF0) {
        case SC_CLOSE:
          queueKeyCode(kCloseKeyCode);
          return 0;
        case SC_MAXIMIZE:
          // Maximize becomes a full-screen switch; returning 0 keeps the window from growing.
          if (hasFocus_) toggleRequested_ = true;
          return 0;
        case SC_KEYMENU:
        case SC_SCREENSAVE:
        case SC_MONITORPOWER:
          // These return 0, so Alt or F10 opens no menu and the screen saver and display power-off
          // do not start.
          return 0;
        default:
          break;
      }
      break;
    case WM_ACTIVATE:
      // A nonzero high word means the window is minimized, which counts as having no focus.
      hasFocus_ = LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0;
      presenter_.markAllChanged();
      break;
    case WM_SIZE:
      if (wParam == SIZE_MINIMIZED) hasFocus_ = false;
      // Any size change redraws the whole page.
      presenter_.markAllChanged();
      break;
    case WM_DISPLAYCHANGE:
      // A change of screen mode covers the monitor again at its new size.
      if (fullScreen_) place(true);
      presenter_.markAllChanged();
      break;
    case WM_GETMINMAXINFO:
      // The windowed size is fixed: the minimum and maximum track sizes and the maximized size all
      // equal the frame for the page at its scale.
      if (!fullScreen_) {
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        const RECT frame = windowedRect();
        const POINT size{frame.right - frame.left, frame.bottom - frame.top};
        limits->ptMinTrackSize = size;
        limits->ptMaxTrackSize = size;
        limits->ptMaxSize = size;
      }
      return 0;
    case WM_ERASEBKGND:
      // Returning 1 skips the background erase, which would flash before each paint.
      return 1;  // every pixel is painted
    case WM_PAINT:
      paint();
      return 0;
    default:
      break;
  }
  return ::DefWindowProcW(window_, message, wParam, lParam);
}

void Win32Window::paint() {
  PAINTSTRUCT painting;
  const HDC context = ::BeginPaint(window_, &painting);
  // In full screen the requested area is first cleared to black, so the margins around the page
  // are black.
  if (fullScreen_)
    ::FillRect(context, &painting.rcPaint, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
  // The rows the system asks for, drawn at once from the presented image.
  int32_t scale = 1;
  int32_t top = 0;
  // The largest whole scale at which the page fits the client area, at least 1. A 1920 by 1080
  // screen and a 640 by 480 page give min(3, 2) = 2, and top = (1080 - 960) / 2 = 60.
  if (fullScreen_ || scale_ != 1) {
    RECT client;
    ::GetClientRect(window_, &client);
    scale = std::max<int32_t>(
        1, std::min((client.right - client.left) / width_, (client.bottom - client.top) / height_));
    top = (client.bottom - height_ * scale) / 2;
  }
  // Screen rows map back to page rows. With top 60 and scale 2, a paint area from y 100 to 140
  // gives page rows 20 to 39. Clamping keeps rows of the black margins inside the page.
  const int32_t first = std::clamp<int32_t>((painting.rcPaint.top - top) / scale, 0, height_ - 1);
  const int32_t last =
      std::clamp<int32_t>((painting.rcPaint.bottom - 1 - top) / scale, 0, height_ - 1);
  drawRows(context, first, last);
  ::EndPaint(window_, &painting);
}

void Win32Window::present(const std::vector<uint32_t>& image, RowSpan span) {
  // Nothing is drawn while the image is smaller than the page.
  if (span.empty() || image.size() < pixelCount(width_, height_)) return;
  const HDC context = ::GetDC(window_);
  drawRows(context, span.first, span.last);
  ::ReleaseDC(window_, context);
}

void Win32Window::drawRows(HDC context, int32_t first, int32_t last) {
  const std::vector<uint32_t>& image = presenter_.image();
  if (last < first || image.size() < pixelCount(width_, height_)) return;
  // 0x00RRGGBB in memory is the blue, green, red, unused order of a 32-bit DIB.
  BITMAPINFO bitmap{};
  bitmap.bmiHeader.biSize = sizeof bitmap.bmiHeader;
  bitmap.bmiHeader.biWidth = width_;
  // A negative height makes the bitmap top-down, so the first row in memory is page row first.
  bitmap.bmiHeader.biHeight = -(last - first + 1);  // top-down rows
  bitmap.bmiHeader.biPlanes = 1;
  bitmap.bmiHeader.biBitCount = 32;
  bitmap.bmiHeader.biCompression = BI_RGB;
  // Points at page row first; the bitmap covers only the rows being drawn.
  const uint32_t* rows = image.data() + pixelCount(width_, first);
  // Windowed at scale 1 the client area matches the page, so the rows are copied one to one at y =
  // first.
  if (!fullScreen_ && scale_ == 1) {
    ::SetDIBitsToDevice(context, 0, first, static_cast<DWORD>(width_),
                        static_cast<DWORD>(last - first + 1), 0, 0, 0,
                        static_cast<UINT>(last - first + 1), rows, &bitmap, DIB_RGB_COLORS);
    return;
  }
  RECT client;
  ::GetClientRect(window_, &client);
  const int32_t scale = std::max<int32_t>(
      1, std::min((client.right - client.left) / width_, (client.bottom - client.top) / height_));
  // The page is centred both ways; the scale is worked out as in paint, so both draw rows at the
  // same place.
  const int32_t left = (client.right - width_ * scale) / 2;
  const int32_t top = (client.bottom - height_ * scale) / 2;
  ::StretchDIBits(context, left, top + first * scale, width_ * scale, (last - first + 1) * scale, 0,
                  0, width_, last - first + 1, rows, &bitmap, DIB_RGB_COLORS, SRCCOPY);
}

}  // namespace quillon
