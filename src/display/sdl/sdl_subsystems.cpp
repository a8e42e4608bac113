#include "display/sdl/sdl_subsystems.h"

namespace quillon {
namespace {

void ignoreSdlLog(void*, int, SDL_LogPriority, const char*) {}

}  // namespace

std::mutex& sdlSubsystemMutex() {
  static std::mutex mutex;
  return mutex;
}

bool initSdlSubsystem(Uint32 flags) {
  std::lock_guard<std::mutex> lock(sdlSubsystemMutex());
  // SDL logs its warnings and errors to standard error, which belongs to the
  // abort message. Set before SDL starts any thread that could log.
  [[maybe_unused]] static const bool silenced = [] {
    SDL_LogSetOutputFunction(ignoreSdlLog, nullptr);
    return true;
  }();
  return SDL_InitSubSystem(flags) == 0;
}

void quitSdlSubsystem(Uint32 flags) {
  std::lock_guard<std::mutex> lock(sdlSubsystemMutex());
  SDL_QuitSubSystem(flags);
}

}  // namespace quillon
