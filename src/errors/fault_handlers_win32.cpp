// Windows: the C runtime's six signals, processor faults that no code
// handles (structured exceptions), and the console's Ctrl+C, Ctrl+Break and
// close events all end the program through the abort path with the numbers
// of the signal table.
#include <windows.h>

#include <array>
#include <csignal>

#include "errors/error_numbers.h"
#include "errors/fault_handlers.h"
#include "errors/runtime_error.h"
#include "errors/signal_table.h"

namespace quillon {

namespace {

// Stack kept free below a thread's guard page, so that the ending still runs
// after a stack overflow.
constexpr ULONG kStackOverflowReserve = 64 * 1024;

void onFatalSignal(int signal) { endFromSignal(errorNumberForSignal(signal)); }

// The signal whose number a processor fault ends with, or 0 for a fault that
// keeps the system's default handling.
int signalForException(DWORD code) {
  switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_STACK_OVERFLOW:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
      return SIGSEGV;
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
    case EXCEPTION_FLT_OVERFLOW:
    case EXCEPTION_FLT_UNDERFLOW:
    case EXCEPTION_FLT_INVALID_OPERATION:
    case EXCEPTION_FLT_DENORMAL_OPERAND:
    case EXCEPTION_FLT_INEXACT_RESULT:
    case EXCEPTION_FLT_STACK_CHECK:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
      return SIGFPE;
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION:
      return SIGILL;
    default:
      return 0;
  }
}

// Runs only for faults that no handler of the faulting thread took, on that
// thread (after a stack overflow, on the reserve kept below the guard page).
LONG WINAPI onUnhandledException(EXCEPTION_POINTERS* exception) {
  const int signal = signalForException(exception->ExceptionRecord->ExceptionCode);
  if (signal == 0) return EXCEPTION_CONTINUE_SEARCH;
  endFromSignal(errorNumberForSignal(signal));
}

// Console events arrive on a thread the system starts for them; the process
// ends from there.
BOOL WINAPI onConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      endFromSignal(errorNumberForSignal(SIGINT));
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      endFromSignal(errorNumberForSignal(SIGTERM));
    default:
      return FALSE;
  }
}

}  // namespace

void prepareThreadForFaults() {
  ULONG reserve = kStackOverflowReserve;
  ::SetThreadStackGuarantee(&reserve);
}

void installFaultHandlers() {
  prepareThreadForFaults();
  // raise() and abort() go through the C runtime's signals.
  for (const SignalRow& row : kSignalTable) std::signal(row.signal, onFatalSignal);
  // No "program has stopped working" dialog and no debugger: the process
  // ends with its message and status.
  ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  ::SetUnhandledExceptionFilter(onUnhandledException);
  ::SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

}  // namespace quillon
