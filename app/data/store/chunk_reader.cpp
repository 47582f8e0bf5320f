/*
 * Slides one buffer along a file: fill() reads ahead, while skip() and seek() only move offsets
 * and leave reading to the next fill(). pread ignores the descriptor's own offset, so
 * filePosition_ alone decides where reading goes on.
 */
#include "app/data/store/chunk_reader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace velmora::store {

ChunkReader::ChunkReader(int fd, std::size_t chunkSize)
    : fd_(fd), chunkSize_(chunkSize), buffer_(new std::uint8_t[chunkSize]), capacity_(chunkSize) {}

std::size_t ChunkReader::fill(std::size_t n) {
  if (available() >= n) return available();
  // Move what is left to the front, growing the buffer when one request needs more.
  const std::size_t left = available();
  // From here on the bytes may move or the buffer be replaced, so pointers taken from data()
  // earlier may no longer hold.
  const std::size_t wanted = std::max(n, chunkSize_);
  if (capacity_ < wanted) {
    std::unique_ptr<std::uint8_t[]> grown(new std::uint8_t[wanted]);
    std::memcpy(grown.get(), data(), left);
    buffer_ = std::move(grown);
    capacity_ = wanted;
  } else if (start_ > 0) {
    std::memmove(buffer_.get(), data(), left);
  }
  start_ = 0;
  end_ = left;
  while (end_ < n || end_ < capacity_) {
    const ssize_t got = ::pread(fd_, buffer_.get() + end_, capacity_ - end_, filePosition_);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw std::system_error(errno, std::generic_category(), "Could not read box file");
    if (got == 0) break;  // end of file
    end_ += static_cast<std::size_t>(got);
    filePosition_ += got;
  }
  return available();
}

void ChunkReader::skip(std::size_t n) {
  if (n <= available()) {
    start_ += n;
    return;
  }
  // With 10 bytes buffered, skip(25) moves filePosition_ on by 15.
  filePosition_ += static_cast<std::int64_t>(n - available());
  start_ = end_ = 0;
}

void ChunkReader::seek(std::int64_t offset) {
  // Consumed bytes still count: with filePosition_ 100 and end_ 40, offsets 60 to 100 reuse the
  // buffer.
  const std::int64_t bufferStart = filePosition_ - static_cast<std::int64_t>(end_);
  if (offset >= bufferStart && offset <= filePosition_) {
    start_ = static_cast<std::size_t>(offset - bufferStart);
    return;
  }
  filePosition_ = offset;
  start_ = end_ = 0;
}

}  // namespace velmora::store
