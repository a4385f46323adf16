#pragma once
// A file that receives every byte the simulated board is sent, as two hex
// digits a line, so that a test can check afterwards what arrived.

#include <cstdio>
#include <span>
#include <string>

namespace vantrel::boardsim {

class ByteRecord {
 public:
  // Opens `path` for appending; throws std::runtime_error when it cannot.
  explicit ByteRecord(const std::string& path);
  ~ByteRecord();
  ByteRecord(const ByteRecord&) = delete;
  ByteRecord& operator=(const ByteRecord&) = delete;

  // Appends the bytes and flushes them, so a reader sees them at once.
  void Add(std::span<const unsigned char> bytes);

 private:
  std::FILE* file_;
};

}  // namespace vantrel::boardsim
