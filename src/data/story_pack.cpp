// The packed story block: one header, then length-prefixed paths and contents.
#include "data/story_pack.h"

#include <utility>

namespace quillon {

namespace {

constexpr std::string_view kPackHeader = "QSPACK1\n";
constexpr std::size_t kLengthBytes = 4;
constexpr uint32_t kByteBits = 8;

// Writes the length as four little-endian bytes; for example, 300 becomes the bytes 44, 1, 0, 0.
void appendLength(std::string& block, std::size_t length) {
  const auto value = static_cast<uint32_t>(length);
  for (std::size_t i = 0; i < kLengthBytes; ++i) {
    block.push_back(static_cast<char>(static_cast<unsigned char>(value >> (kByteBits * i))));
  }
}

// Reads a length and the bytes it counts; false when the block ends first.
bool readPiece(std::string_view block, std::size_t& pos, std::string& piece) {
  // Comparing by subtraction holds because pos never passes block.size(): it advances only after a
  // check like this one.
  if (block.size() - pos < kLengthBytes) return false;
  uint32_t length = 0;
  for (std::size_t i = 0; i < kLengthBytes; ++i) {
    length |= uint32_t{static_cast<unsigned char>(block[pos + i])} << (kByteBits * i);
  }
  pos += kLengthBytes;
  // A counted length longer than the bytes that remain makes the whole block invalid rather than
  // cutting the piece short.
  if (block.size() - pos < length) return false;
  piece.assign(block.substr(pos, length));
  pos += length;
  return true;
}

}  // namespace

std::string packStoryFiles(const std::vector<PackedFile>& files) {
  std::string block(kPackHeader);
  for (const PackedFile& file : files) {
    appendLength(block, file.path.size());
    block += file.path;
    appendLength(block, file.content.size());
    block += file.content;
  }
  return block;
}

std::optional<std::vector<PackedFile>> unpackStoryFiles(std::string_view block) {
  // A block shorter than the header yields a shorter view, which never matches.
  if (block.substr(0, kPackHeader.size()) != kPackHeader) return std::nullopt;
  std::vector<PackedFile> files;
  std::size_t pos = kPackHeader.size();
  // Any leftover bytes after the last file, even a few, must form a full piece, or the block is
  // rejected.
  while (pos < block.size()) {
    PackedFile file;
    // An empty content is allowed, but an empty path is not.
    if (!readPiece(block, pos, file.path) || file.path.empty()) return std::nullopt;
    if (!readPiece(block, pos, file.content)) return std::nullopt;
    files.push_back(std::move(file));
  }
  return files;
}

}  // namespace quillon
