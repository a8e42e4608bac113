// The browser: WebAssembly has no signals. A trap (an access out of bounds, a
// division by zero, an unreachable instruction) stops the module, and the page
// reports it with the error number of the signal it stands for.
#include "errors/fault_handlers.h"

namespace quillon {

void installFaultHandlers() {}

void prepareThreadForFaults() {}

}  // namespace quillon
