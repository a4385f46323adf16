/*
 * Appends each byte the board is sent to a file, as two hex digits a line, and flushes after every
 * call; the file opens with the object and closes with it.
 */
#include "boardsim/byte_record.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/number_text.h"

namespace vantrel::boardsim {

ByteRecord::ByteRecord(const std::string& path) : file_(std::fopen(path.c_str(), "ae")) {
  if (file_ == nullptr) {
    throw std::runtime_error("cannot open the record file " + path + ": " + std::strerror(errno));
  }
}

ByteRecord::~ByteRecord() { std::fclose(file_); }

void ByteRecord::Add(std::span<const unsigned char> bytes) {
  for (unsigned char byte : bytes) std::fputs((IntToHex(byte, 2) + "\n").c_str(), file_);
  std::fflush(file_);
}

}  // namespace vantrel::boardsim
