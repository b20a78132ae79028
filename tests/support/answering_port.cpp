/*
 * Records every write, queues the fixed answer after each write longer than three bytes, and hands
 * it out through Read; an endless port refills its emptied queue at each BytesWaiting once a frame
 * has come.
 */
#include "support/answering_port.h"

#include <utility>

namespace testing_support {

AnsweringPort::AnsweringPort(std::string answer, std::vector<std::string>& written, bool endless)
    : answer_(std::move(answer)), endless_(endless), written_(written) {}

bool AnsweringPort::Write(std::string_view bytes) {
  written_.emplace_back(bytes);
  if (bytes.size() > 3) waiting_ = answer_, asked_ = true;  // a frame, not the closing bytes
  return true;
}

std::size_t AnsweringPort::BytesWaiting() {
  if (endless_ && asked_ && waiting_.empty()) waiting_ = answer_;
  return waiting_.size();
}

std::string AnsweringPort::Read(std::size_t count) {
  std::string chunk = waiting_.substr(0, count);
  waiting_.erase(0, count);
  return chunk;
}

std::vector<std::string> Frames(const std::vector<std::string>& written) {
  std::vector<std::string> frames;
  for (const std::string& bytes : written)
    if (bytes.size() > 3) frames.push_back(bytes.substr(3, bytes.size() - 6));
  return frames;
}

}  // namespace testing_support
