// The presenter's sleep between passes, apart from any window: the wake-up
// pipe it is woken through, and the sleep of a video driver that has no X
// connection to watch.
#include <poll.h>

#include <gtest/gtest.h>

#include <optional>

#include "display/sdl/sdl_presenter_wait.h"
#include "display/sdl/wake_up_pipe.h"

namespace quillon {
namespace {

bool readable(const WakeUpPipe& pipe) {
  pollfd watched{pipe.readEnd(), POLLIN, 0};
  return ::poll(&watched, 1, 0) == 1;
}

// Drawing signals the pipe once per pass, but closeWindow and a fatal signal
// may add theirs: any number of signals is one wake-up, and a drained pipe
// lets the next sleep last.
TEST(WakeUpPipeTest, AnyNumberOfSignalsWakeOnceAndDrainingEmptiesIt) {
  WakeUpPipe pipe;
  ASSERT_GE(pipe.readEnd(), 0);
  EXPECT_FALSE(readable(pipe));
  for (int i = 0; i < 100000; ++i) pipe.signal();  // far beyond a pipe's buffer
  EXPECT_TRUE(readable(pipe));
  pipe.drain();
  EXPECT_FALSE(readable(pipe));
  pipe.signal();
  EXPECT_TRUE(readable(pipe));
}

// With no X connection to watch (another video driver), the presenter must
// still come back to pump the window's events: even a sleep without a limit
// ends. A sleep that never ended would hang this test.
TEST(PresenterWaitTest, WithoutAnXConnectionEvenAnUnlimitedSleepEnds) {
  WakeUpPipe pipe;
  PresenterWait wait(nullptr, pipe);
  EXPECT_FALSE(wait.watchesWindowEvents());
  wait.sleep(std::nullopt);
}

// The sleep takes the signals that woke it, so the next one can last.
TEST(PresenterWaitTest, TheSleepTakesTheSignalsThatWokeIt) {
  WakeUpPipe pipe;
  PresenterWait wait(nullptr, pipe);
  pipe.signal();
  wait.sleep(std::nullopt);
  EXPECT_FALSE(readable(pipe));
}

}  // namespace
}  // namespace quillon
