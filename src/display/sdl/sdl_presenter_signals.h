#pragma once
// Signals the presenter thread keeps off itself.
namespace quillon {

// The X connection is a socket that Xlib writes without MSG_NOSIGNAL: once
// the server is gone a write must fail (and Xlib report the lost
// connection), not raise SIGPIPE, which would kill the process unreported.
// Blocks SIGPIPE for the calling thread.
void blockBrokenPipeSignal();

}  // namespace quillon
