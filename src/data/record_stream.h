#pragma once
// The character stream of one open record file: its bytes through an 8192-byte
// buffer, the text-mode translation, and the put-back store in front of it.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

#include "data/host_file.h"

namespace quillon {

inline constexpr std::size_t kReadBufferSize = 8192;
inline constexpr std::size_t kPutBackCapacity = 4;

class RecordStream {
 public:
  // End of file: a condition, never a character, never put back.
  static constexpr int kEnd = -1;
  static constexpr int kLineFeed = 10;
  static constexpr int kCarriageReturn = 13;
  static constexpr int kEndOfText = 26;  // Ctrl-Z ends a text file

  bool isOpen() const { return file_.load(std::memory_order_relaxed) != kNoHostFile; }
  // Starts reading `file` from its first byte with an empty put-back store.
  void attach(HostFileHandle file);
  // Closes the file and forgets everything buffered; harmless when closed.
  void close();
  // For a signal handler: closes the file and nothing else. Async-signal-safe.
  void closeFileOnly();

  // The next character (0..255) after translation, put-back store first.
  int next() {
    if (putBackCount_ > 0) return takePutBack();
    // Fast path: a buffered byte that the translation leaves alone.
    if (lookahead_ == kNoLookahead && position_ < filled_) {
      const int c = buffer_[position_];
      if (c != kCarriageReturn && c != kEndOfText) {
        ++position_;
        return c;
      }
    }
    return nextTranslated();
  }
  // Makes `c` the next character again. The field reader puts back at most
  // one character before reading it, so the store never fills up.
  void putBack(int c) {
    if (c == kEnd || putBackCount_ >= kPutBackCapacity) return;
    putBackOffsets_[putBackCount_] = startOfLast(c);
    putBack_[putBackCount_++] = c;
  }
  // Whether no character remains. Looking ahead may move one character into
  // the put-back store; it is read from there next, so nothing changes order.
  bool atEnd();
  // Where in the file, counted in bytes from its start, the next character
  // begins: so tools can point at the line and column of a field.
  uint64_t offset() const {
    return putBackCount_ > 0 ? putBackOffsets_[putBackCount_ - 1] : streamOffset();
  }

  // The buffered bytes that come next, when they reach the reader unchanged:
  // nothing is put back or held after a CR. The translation still applies to
  // them (a CR or a byte 26 among them is not a character as it stands).
  // Empty otherwise. For fast paths that then consume with skipBuffered.
  std::span<const unsigned char> buffered() const {
    if (putBackCount_ > 0 || lookahead_ != kNoLookahead) return {};
    return {buffer_.data() + position_, filled_ - position_};
  }
  // Consumes `count` bytes of buffered(), none of them a CR or a byte 26.
  void skipBuffered(std::size_t count) { position_ += count; }

 private:
  static constexpr int kNoLookahead = -2;

  int nextRaw() {
    if (position_ < filled_) return buffer_[position_++];
    return refill();
  }
  int refill();
  int nextTranslated();
  int takePutBack() {
    --putBackCount_;
    takenAt_ = streamOffset();
    takenOffset_ = putBackOffsets_[putBackCount_];
    return putBack_[putBackCount_];
  }
  // The offset of the next byte that the stream (not the put-back store)
  // delivers; a byte held after a CR has been read but not delivered.
  uint64_t streamOffset() const { return loaded_ + position_ - (lookahead_ >= 0 ? 1u : 0u); }
  // Where the character just delivered began: one byte back, two for an LF
  // made of a CR and an LF, or where it was when it was put back before.
  uint64_t startOfLast(int c) const {
    const uint64_t here = streamOffset();
    if (takenAt_ == here) return takenOffset_;
    if (c == kLineFeed && pairEnd_ == here) return here - 2;
    return here - 1;
  }

  std::atomic<HostFileHandle> file_{kNoHostFile};
  std::array<unsigned char, kReadBufferSize> buffer_{};
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  bool ended_ = false;
  // The byte read after a CR to see whether an LF follows, when none did.
  int lookahead_ = kNoLookahead;
  std::array<int, kPutBackCapacity> putBack_{};
  std::size_t putBackCount_ = 0;
  // For offset(): bytes before the buffer, the file offset of each put-back
  // character, and what the last reads left to tell where a character began.
  static constexpr uint64_t kNowhere = ~uint64_t{0};
  uint64_t loaded_ = 0;
  std::array<uint64_t, kPutBackCapacity> putBackOffsets_{};
  uint64_t takenAt_ = kNowhere;
  uint64_t takenOffset_ = 0;
  uint64_t pairEnd_ = kNowhere;  // stream offset after the last CR LF delivered as an LF

  static_assert(std::atomic<HostFileHandle>::is_always_lock_free,
                "the file handle must be readable from a signal handler");
};

}  // namespace quillon
