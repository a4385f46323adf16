#include "store/binary_list_file.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/number_text.h"

namespace vantrel {
namespace {

constexpr char kCR = '\r';
constexpr std::string_view kTagLine = "NeWe";

char Unscramble(char byte) { return static_cast<char>(static_cast<std::uint8_t>(byte) ^ iDecryptVal); }

// XOR of a whole buffer, eight bytes at a step: files of many thousand lines
// are read and written in one piece.
void UnscrambleInPlace(char* data, std::size_t size) {
  constexpr std::uint64_t kKeyWord = 0x0101010101010101ull * iDecryptVal;
  std::size_t i = 0;
  for (; i + sizeof kKeyWord <= size; i += sizeof kKeyWord) {
    std::uint64_t word;
    std::memcpy(&word, data + i, sizeof word);
    word ^= kKeyWord;
    std::memcpy(data + i, &word, sizeof word);
  }
  for (; i < size; ++i) data[i] = Unscramble(data[i]);
}

// Where the body lies: after the tag line and the count line, as long as the
// count says. Nothing when the header is damaged or the body is cut short.
struct BodyRange {
  std::size_t start = 0;
  std::size_t size = 0;
};

std::optional<BodyRange> FindBody(std::string_view fileBytes) {
  std::size_t position = 0;
  std::string tagLine;  // any first line is accepted
  std::string countLine;
  if (!GetStreamString(fileBytes, position, tagLine)) return std::nullopt;
  if (!GetStreamString(fileBytes, position, countLine)) return std::nullopt;
  const std::int32_t count = StrToIntDef(countLine, -1);
  if (count < 0) return std::nullopt;
  const std::size_t size = static_cast<std::size_t>(count);
  if (fileBytes.size() - position < size) return std::nullopt;  // bytes after the body are ignored
  return BodyRange{position, size};
}

// DecodeBinaryList on bytes of our own, unscrambling the body where it lies
// rather than copying it.
bool DecodeReadBytes(std::string& bytes, TextList& list) {
  list.clear();
  const auto body = FindBody(bytes);
  if (!body) return false;
  char* const text = bytes.data() + body->start;
  UnscrambleInPlace(text, body->size);
  SetListText(list, std::string_view(text, body->size));
  return body->size == 0 || !list.empty();  // a body of one byte or more always gives a line
}

}  // namespace

std::string EncodeBinaryList(const TextList& list) {
  const std::size_t bodySize = ListTextSize(list);
  const std::string countLine = std::to_string(bodySize);
  std::string bytes;
  bytes.reserve(kTagLine.size() + countLine.size() + 2 + bodySize);
  bytes.append(kTagLine).append(1, kCR).append(countLine).append(1, kCR);
  AppendListText(list, bytes);
  UnscrambleInPlace(bytes.data(), bytes.size());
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
  std::string bytes(fileBytes);
  return DecodeReadBytes(bytes, list);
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
  return DecodeReadBytes(bytes, aList);
}

namespace {

// Lines as SplitLines finds them (a CR LF, a CR or an LF ends each), fed in
// pieces: a CR at the end of a piece waits for the next one's first byte.
class LineSplitter {
 public:
  LineSplitter(TextList& lines, std::size_t maxLines) : lines_(lines), maxLines_(maxLines) {}

  bool Full() const { return lines_.size() >= maxLines_; }
  void Feed(std::string_view piece) {
    for (const char c : piece) {
      if (Full()) return;
      if (afterCR_) {
        afterCR_ = false;
        if (c == '\n') continue;
      }
      if (c == '\r' || c == '\n') {
        lines_.push_back(std::move(line_));
        line_.clear();
        afterCR_ = c == '\r';
      } else {
        line_.push_back(c);
      }
    }
  }
  void End() {
    if (!line_.empty() && !Full()) lines_.push_back(std::move(line_));
  }

 private:
  TextList& lines_;
  std::size_t maxLines_;
  std::string line_;
  bool afterCR_ = false;
};

constexpr std::size_t kPieceBytes = 64 * 1024;

}  // namespace

bool LoadBinaryFileHead(const std::string& sFileName, std::size_t maxLines, TextList& aList) {
  std::error_code error;
  const auto status = std::filesystem::status(sFileName, error);
  if (!std::filesystem::exists(status) || std::filesystem::is_directory(status)) return false;
  aList.clear();
  if (!std::filesystem::is_regular_file(status)) return false;
  const std::uintmax_t fileSize = std::filesystem::file_size(sFileName, error);
  if (error || fileSize > kMaxDataFileBytes) return false;
  std::ifstream file(sFileName, std::ios::binary);
  if (!file) return false;

  // The tag line and the count line, each ended by a scrambled CR.
  const char scrambledCR = Unscramble(kCR);
  std::string tagLine;
  std::string countLine;
  if (!std::getline(file, tagLine, scrambledCR) || !std::getline(file, countLine, scrambledCR)) return false;
  UnscrambleInPlace(countLine.data(), countLine.size());
  const std::int32_t count = StrToIntDef(countLine, -1);
  const std::streamoff bodyStart = file.tellg();
  if (count < 0 || bodyStart < 0) return false;
  std::uintmax_t left = static_cast<std::uintmax_t>(count);
  if (fileSize - static_cast<std::uintmax_t>(bodyStart) < left) return false;  // cut short

  LineSplitter lines(aList, maxLines);
  std::string piece(kPieceBytes, '\0');
  while (left > 0 && !lines.Full()) {
    const auto size = static_cast<std::streamsize>(std::min<std::uintmax_t>(left, piece.size()));
    if (!file.read(piece.data(), size)) {
      aList.clear();
      return false;
    }
    UnscrambleInPlace(piece.data(), static_cast<std::size_t>(size));
    lines.Feed(std::string_view(piece.data(), static_cast<std::size_t>(size)));
    left -= static_cast<std::uintmax_t>(size);
  }
  if (left == 0) lines.End();
  return true;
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
