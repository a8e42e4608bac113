/*
 * Plays runStory headless from a list of key codes. run resets the session's counters, clears the
 * key queue and file slots, and installs the session's Window and onIdle. Each idle call presents
 * the window, hands the image to the observer, and then queues the next code or reports that the
 * keys ran out. Window hands its last image to the closing observer.
 */
#include "player/scripted_session.h"

#include "data/record_reader.h"
#include "display/front_end.h"
#include "display/key_queue.h"
#include "player/page_cycle.h"

namespace quillon {

StoryOutcome ScriptedSession::run(const StoryRoot& folder) {
  nextKey_ = 0;
  waits_ = 0;
  closings_ = 0;
  // As a process starts: no key waiting from an earlier session, no file open.
  clearKeyQueue();
  closeAllSlots();
  setFrontEnd(&frontEnd_);
  setKeyIdleHook(&ScriptedSession::onIdle, this);
  StoryOutcome outcome = runStory(folder);
  // Removed before run returns, so no later key wait calls back into this session.
  setKeyIdleHook(nullptr, nullptr);
  setFrontEnd(nullptr);
  return outcome;
}

int32_t exitStatusOf(const StoryOutcome& outcome) {
  switch (outcome.end) {
    case StoryEnd::Escaped:
      return kEscapeStatus;
    case StoryEnd::Failed:
      return outcome.error();
    case StoryEnd::KeysRanOut:
      break;
  }
  return kScriptExhaustedStatus;
}

void ScriptedSession::Window::closeWindow() {
  // Only an open window is reported, and closings_ numbers the reports from 0 within each run.
  if (isOpen() && session_.closingObserver) {
    session_.closingObserver(session_.closings_++, session_.presentedImage());
  }
  HeadlessFrontEnd::closeWindow();
}

KeySupply ScriptedSession::onIdle(void* context) {
  return static_cast<ScriptedSession*>(context)->observeAndFeed();
}

RgbImage ScriptedSession::presentedImage() {
  const std::vector<uint32_t>& pixels = frontEnd_.presentNow();
  return imageFromPixels(pixels, frontEnd_.presenter().width(), frontEnd_.presenter().height());
}

KeySupply ScriptedSession::observeAndFeed() {
  const RgbImage screen = presentedImage();
  if (observer) observer(waits_, screen);
  ++waits_;
  // The wait is observed before the script is checked, so the final wait is reported too.
  if (nextKey_ >= keyCodes.size()) return KeySupply::Ended;
  queueKeyCode(keyCodes[nextKey_++]);
  return KeySupply::Continues;
}

std::vector<int32_t> keyCodesOf(std::string_view text) {
  std::vector<int32_t> codes;
  codes.reserve(text.size());
  // Going through unsigned char keeps bytes above 127 as codes 128 to 255, not negative codes.
  for (const char c : text) codes.push_back(static_cast<unsigned char>(c));
  return codes;
}

}  // namespace quillon
