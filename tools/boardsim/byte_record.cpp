#include "boardsim/byte_record.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace vantrel::boardsim {

ByteRecord::ByteRecord(const std::string& path) : file_(std::fopen(path.c_str(), "ae")) {
  if (file_ == nullptr) {
    throw std::runtime_error("cannot open the record file " + path + ": " + std::strerror(errno));
  }
}

ByteRecord::~ByteRecord() { std::fclose(file_); }

void ByteRecord::Add(std::span<const unsigned char> bytes) {
  for (unsigned char byte : bytes) std::fprintf(file_, "%02X\n", static_cast<unsigned>(byte));
  std::fflush(file_);
}

}  // namespace vantrel::boardsim
