#pragma once
// Tells when files in some folders change, for the preview's edit loop. The
// platform's own notification does it behind this interface (a port adds a
// file of its own).
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace quillon::tool {

class FileWatch {
 public:
  virtual ~FileWatch() = default;
  // Blocks until a file in a watched folder has been written, created, moved
  // or removed; changes that came together count as one. False once stop()
  // has been called.
  virtual bool waitForChange() = 0;
  // Ends waitForChange, now and later; from any thread.
  virtual void stop() = 0;
};

// Nothing, with the reason in `error`, when the folders cannot be watched.
std::unique_ptr<FileWatch> watchFolders(const std::vector<std::filesystem::path>& folders,
                                        std::string& error);

}  // namespace quillon::tool
