/*
 * Looks a signal up in kSignalTable and gives its error number, or kNoError when it is not listed.
 */
#include "errors/signal_table.h"

#include "errors/fault_handlers.h"

namespace quillon {

int32_t errorNumberForSignal(int signal) {
  for (const SignalRow& row : kSignalTable) {
    if (row.signal == signal) return row.number;
  }
  return kNoError;
}

}  // namespace quillon
