// The browser: a page has no standard error and no process. The message goes
// to the page, which shows it below the screen and on the console, and the
// "exit" ends the module with the status, which the page shows too.
#include <emscripten.h>

#include "errors/process_exit.h"

namespace quillon {

namespace {

// clang-format off
EM_JS(void, quillonPageMessage, (const char* bytes, std::size_t length), {
  Module["quillonMessage"](HEAPU8.slice(bytes, bytes + length));
});
EM_JS(void, quillonPageExit, (int32_t status), {
  Module["quillonExit"](status);
});
// clang-format on

}  // namespace

// The page's console and message box are the only streams there are.
void setStandardStreamsAside() {}

void beginProcessEnding() {}

void writeToStandardError(const char* bytes, std::size_t length) {
  quillonPageMessage(bytes, length);
}

void exitProcessNow(int32_t status) {
  quillonPageExit(status);
  emscripten_force_exit(status);
  // Not reached: the module has ended.
  __builtin_trap();
}

}  // namespace quillon
