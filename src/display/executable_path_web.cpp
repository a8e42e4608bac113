// The browser: a page runs no executable file. Its tab's title comes from the
// story (quillon-tool export-web), so the window title is left empty.
#include "display/executable_path.h"

namespace quillon {

std::string executablePath() { return {}; }

}  // namespace quillon
