#pragma once
// Plays the story headless, driven by a script of key codes instead of a
// keyboard, and hands over every screen the player waits on.
//
// Design: the session installs a HeadlessFrontEnd without a presenter thread,
// so the window image changes only when the session presents it. It sets a key
// idle hook: the key queue calls it each time the player waits for a key with
// an empty queue (the key wait of a story page, the map view). The hook
//   1. runs one presentation pass and passes the presented image, numbered
//      from 0 in the order of the waits, to the observer;
//   2. queues the next key code of the script, or, when the script is used up,
//      tells the key wait that the keys ran out: the story then ends with
//      StoryEnd::KeysRanOut (and closes the display and the files as any
//      ending does).
// So every wait is observed exactly once, the last one included, and the
// player never blocks waiting for a key that will not come. A code 0 in the
// script is queued like any code; it yields the empty key string, so the
// player waits again and the same screen is observed once more.
//
// Each time the window closes (Escape's reset, the story's end, a runtime
// error), the closing observer gets the last image it showed: what the user
// saw when a failure ended the story.
//
// run() returns how the story ended; sessions may follow one another in one
// process.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "data/host_file.h"
#include "display/headless_front_end.h"
#include "display/key_queue.h"
#include "display/png_image.h"
#include "player/story_outcome.h"

namespace quillon {

// The exit status that stands for a script that ran out while the player
// still waited, where a process plays a script (quillon-tool play, a test's
// child): distinct from every runtime error number and from Escape's 0.
inline constexpr int32_t kScriptExhaustedStatus = 100;

// The exit status of a process that played a story: Escape's 0, the error
// number of a failure, kScriptExhaustedStatus when the keys ran out.
int32_t exitStatusOf(const StoryOutcome& outcome);

struct ScriptedSession {
  using ScreenObserver = std::function<void(int32_t waitIndex, const RgbImage& screen)>;

  std::vector<int32_t> keyCodes;   // queued one per wait, in this order
  ScreenObserver observer;         // each key wait; may be empty
  ScreenObserver closingObserver;  // each closing window; may be empty

  // The front end the session installs; set failNextOpen on it to play
  // without a display.
  HeadlessFrontEnd& frontEnd() { return frontEnd_; }

  // Plays the story in `folder` from an empty key queue and free file slots,
  // and leaves no front end or idle hook behind.
  [[nodiscard]] StoryOutcome run(const StoryRoot& folder);

 private:
  // Shows its last image to the session before it closes.
  class Window : public HeadlessFrontEnd {
   public:
    explicit Window(ScriptedSession& session) : HeadlessFrontEnd(false), session_(session) {}
    void closeWindow() override;

   private:
    ScriptedSession& session_;
  };

  static KeySupply onIdle(void* context);
  KeySupply observeAndFeed();
  RgbImage presentedImage();

  Window frontEnd_{*this};
  std::size_t nextKey_ = 0;
  int32_t waits_ = 0;
  int32_t closings_ = 0;
};

// Key codes of a text, one per byte (so "\x1b" is Escape and "\t" Tab).
std::vector<int32_t> keyCodesOf(std::string_view text);

}  // namespace quillon
