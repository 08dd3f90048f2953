// A demo text built frame by frame, in runs of equal lines, with comment lines between
// the runs where the writer is told to put them.
#pragma once

#include <cstdint>
#include <string>

namespace play {

class DemoWriter {
 public:
  explicit DemoWriter(const std::string& header) : text_(header) {}
  void add(const std::string& line) {
    if (line == last_) {
      ++count_;
      return;
    }
    flush();
    last_ = line;
    count_ = 1;
  }
  // A "# ..." line after the frames so far.
  void comment(const std::string& text) {
    flush();
    last_.clear();
    text_ += "# " + text + "\n";
  }
  std::string text() {
    flush();
    return text_;
  }

 private:
  std::string text_, last_;
  uint64_t count_ = 0;
  void flush() {
    if (count_ == 0) return;
    text_ += (count_ > 1 ? std::to_string(count_) + ": " : "") + last_ + "\n";
    count_ = 0;
  }
};

}  // namespace play
