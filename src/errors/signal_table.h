#pragma once
// The fatal signals a story run can end with, each with its error number: the
// one table every platform's fault handling ends through.
#include <array>
#include <csignal>
#include <cstdint>

#include "errors/error_numbers.h"

namespace quillon {

struct SignalRow {
  int signal;
  int32_t number;
};

inline constexpr std::array<SignalRow, 6> kSignalTable = {{
    {SIGINT, kInterruptedSignal},
    {SIGILL, kIllegalInstructionSignal},
    {SIGFPE, kFloatingPointErrorSignal},
    {SIGSEGV, kSegmentationViolationSignal},
    {SIGTERM, kTerminationRequestSignal},
    {SIGABRT, kAbnormalTerminationSignal},
}};

}  // namespace quillon
