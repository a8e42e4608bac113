// The browser: WebAssembly has no signals. A trap (an access out of bounds, a
// division by zero, an unreachable instruction) stops the module, and the page
// reports it with the error number of the signal it stands for.
#include <csignal>

#include "errors/error_numbers.h"
#include "errors/fault_handlers.h"

namespace quillon {

void installFaultHandlers() {}

void prepareThreadForFaults() {}

int32_t errorNumberForSignal(int signal) {
  switch (signal) {
    case SIGINT:
      return kInterruptedSignal;
    case SIGILL:
      return kIllegalInstructionSignal;
    case SIGFPE:
      return kFloatingPointErrorSignal;
    case SIGSEGV:
      return kSegmentationViolationSignal;
    case SIGTERM:
      return kTerminationRequestSignal;
    case SIGABRT:
      return kAbnormalTerminationSignal;
    default:
      return kNoError;
  }
}

}  // namespace quillon
