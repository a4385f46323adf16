// Any bytes as a list file: the reader never fails badly, a failed read leaves
// no lines, the comment filter leaves no blank or commented line, and lines
// without CR or LF survive a write and a read.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "store/binary_list_file.h"

using vantrel::TextList;

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

void CheckReader(std::string_view bytes) {
  TextList list{"stale"};
  const bool complete = vantrel::DecodeBinaryList(bytes, list);
  if (!complete) Require(list.empty());
  vantrel::DeleteComments(list);
  for (const std::string& line : list) {
    Require(!line.empty());
    Require(line.find("//") == std::string::npos);
    Require(line.find('\t') == std::string::npos);
    Require(line.back() != ' ');
  }
}

void CheckRoundTrip(std::string_view bytes) {
  const TextList lines = vantrel::SplitLines(bytes);  // no line holds CR or LF
  TextList back;
  Require(vantrel::DecodeBinaryList(vantrel::EncodeBinaryList(lines), back));
  Require(back == lines);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckReader(bytes);
  CheckRoundTrip(bytes);
  return 0;
}
