#include "store/binary_list_file.h"

#include <filesystem>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/conversions.h"

namespace vantrel {
namespace {

constexpr char kCR = '\r';
constexpr std::string_view kTagLine = "NeWe";

char Unscramble(char byte) { return static_cast<char>(static_cast<std::uint8_t>(byte) ^ iDecryptVal); }

}  // namespace

std::string EncodeBinaryList(const TextList& list) {
  const std::string body = ListText(list);
  const std::string countLine = std::to_string(body.size());
  std::string bytes;
  bytes.reserve(kTagLine.size() + countLine.size() + 2 + body.size());
  bytes.append(kTagLine).append(1, kCR).append(countLine).append(1, kCR).append(body);
  for (char& byte : bytes) byte = Unscramble(byte);
  return bytes;
}

bool GetStreamString(std::string_view fileBytes, std::size_t& I, std::string& S) {
  S.clear();
  while (I < fileBytes.size()) {
    const char c = Unscramble(fileBytes[I]);
    ++I;
    if (c == kCR) return true;
    S.push_back(c);
  }
  // The end came without a CR: only a line that was never begun counts as read.
  return S.empty();
}

bool DecodeBinaryList(std::string_view fileBytes, TextList& list) {
  list.clear();
  std::size_t position = 0;
  std::string tagLine;  // any first line is accepted
  std::string countLine;
  if (!GetStreamString(fileBytes, position, tagLine)) return false;
  if (!GetStreamString(fileBytes, position, countLine)) return false;
  const std::int32_t count = StrToIntDef(countLine, -1);
  if (count < 0) return false;
  if (count == 0) return true;
  const std::size_t bodySize = static_cast<std::size_t>(count);
  if (fileBytes.size() - position < bodySize) return false;  // bytes after the body are ignored
  std::string body(fileBytes.substr(position, bodySize));
  for (char& byte : body) byte = Unscramble(byte);
  SetListText(list, body);
  return !list.empty();
}

bool SaveBinaryFile(const std::string& sFileName, const TextList& aList) {
  return WriteFileAtomically(sFileName, EncodeBinaryList(aList));
}

bool LoadBinaryFile(const std::string& sFileName, TextList& aList) {
  std::error_code error;
  const auto status = std::filesystem::status(sFileName, error);
  if (!std::filesystem::exists(status) || std::filesystem::is_directory(status)) return false;
  aList.clear();
  std::string bytes;
  if (!ReadWholeFile(sFileName, bytes)) return false;
  return DecodeBinaryList(bytes, aList);
}

void DeleteComments(TextList& L) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < L.size(); ++i) {
    std::string& line = L[i];
    if (const auto comment = line.find("//"); comment != std::string::npos) line.erase(comment);
    for (char& c : line) {
      if (c == '\t') c = ' ';
    }
    if (const auto last = line.find_last_not_of(' '); last == std::string::npos) {
      line.clear();
    } else {
      line.erase(last + 1);
    }
    if (line.empty()) continue;  // the next line takes its index
    if (kept != i) L[kept] = std::move(line);
    ++kept;
  }
  L.resize(kept);
}

}  // namespace vantrel
