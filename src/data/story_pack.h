#pragma once
// A story folder's files in one block of bytes, for hosts without the story's
// folder (a web page downloads the block before the story starts). The
// exporter writes it and the browser's file layer reads it, through these
// functions alone.
//
//   "QSPACK1\n", then for each file: the path's length (4 bytes, little
//   endian), the path ("/"-separated, relative to the story folder), the
//   content's length (4 bytes) and the content.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

struct PackedFile {
  std::string path;
  std::string content;
};

// The block for these files, in the order given.
std::string packStoryFiles(const std::vector<PackedFile>& files);

// The files of a block; nothing when the block is not one (a wrong header, a
// length that runs past its end, an empty path).
std::optional<std::vector<PackedFile>> unpackStoryFiles(std::string_view block);

}  // namespace quillon

namespace quillon {

// Where there is no story folder (the browser), the file layer serves these
// files as the story folder's; a later call replaces them.
void servePackedStory(std::vector<PackedFile> files);

}  // namespace quillon
