/*
 * Builds every output line by hand as text, with no JSON library. JsonString quotes and escapes
 * each text. The helpers turn a read's verdict, failed and unstable offsets and deciding public
 * images into JSON values or arrays. ChipJson writes the same keys whether or not the report has a
 * read: without one, it gives fixed empty values, so each line has one shape. ChipLine is the
 * plain-text form of the same report. ProbeJson and ErrorJson write the probe result and a failed
 * command in the same way.
 */
#include "cli/chip_report.h"

#include <cstdio>
#include <string_view>

#include "cli/cli_options.h"
#include "cli/terminal_text.h"
#include "platform/sha256.h"
#include "readout/verdict_summary.h"
#include "readout/word_text.h"

namespace vantrel {
namespace {

// A JSON string; text that is not UTF-8 is taken byte for byte as Latin-1,
// so that the line stays valid JSON.
std::string JsonString(std::string_view text) {
  // ValidUtf8 runs first, so the loop sees UTF-8 bytes. Bytes from 0x80 up are copied as they are.
  std::string json = "\"";
  for (const char c : ValidUtf8(text)) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      json += escaped;
    } else {
      json += c;
    }
  }
  return json + "\"";
}

// An empty optional becomes the bare JSON null, not a quoted string.
std::string JsonStringOrNull(const std::optional<std::string>& text) { return text ? JsonString(*text) : "null"; }

const char* Verdict(const ChipReport& report) {
  // Without a read, only the status tells the cases apart: kStatusBoard gives "board", and any
  // other status gives "not read".
  if (report.read == nullptr) return report.status == kStatusBoard ? "board" : "not read";
  switch (report.read->verdict.Result()) {
    case Outcome::kFail: return "fail";
    case Outcome::kPass: return "ok";
    // kUnchecked leaves the switch and reaches the "no comparison data" return below.
    case Outcome::kUnchecked: break;
  }
  return "no comparison data";
}

// With no newline, find returns npos, and substr then keeps the whole text.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// ["0403","05F4"]: the addresses of `offsets` from the read's start.
std::string AddressArray(const FinishedRead& read, const std::vector<std::int32_t>& offsets) {
  std::string json = "[";
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    // The start plus the offset is added in 64 bits. Every element except the first gets a comma
    // before it.
    json += (i > 0 ? "," : "") + JsonString(AddressText(std::int64_t{read.chip.iRomStart} + offsets[i]));
  }
  return json + "]";
}

// The public images that decided the verdict.
std::string PublicImagesJson(const FinishedRead& read) {
  std::string json = "[";
  for (const PublicImageResult& image : read.verdict.publicImages) {
    // Images that did not decide the verdict are left out of the array.
    if (!image.decides) continue;
    // The comma test looks at whether anything follows "[" yet. The range runs from romStart to
    // romStart + words - 1: 1024 words from 0400 give "0400-07FF". The bank comes from the read
    // chip's start, not from the image.
    json += std::string(json.size() > 1 ? "," : "") +
            "{\"part\":" + (image.chip.part.empty() ? std::string("null") : JsonString(image.chip.part)) +
            ",\"model\":" + JsonString(image.chip.model) + ",\"range\":" +
            JsonString(AddressText(image.chip.romStart) + "-" + AddressText(image.chip.romStart + image.chip.words - 1)) +
            ",\"bank\":" + (read.chip.iRomStart >= kSecondBankOffset ? "1" : "0") +
            ",\"matches\":" + (image.matches ? "true" : "false") + "}";
  }
  return json + "]";
}

}  // namespace

std::string ChipJson(const ChipReport& report) {
  const FinishedRead* read = report.read;
  // "words" is 0 when the chip was not read.
  std::string json = "{\"chip\":" + JsonString(report.chip) + ",\"words\":" + std::to_string(read ? read->words.size() : 0);
  if (read != nullptr) {
    const ReadJudgement& verdict = read->verdict;
    json += ",\"fails\":" + std::to_string(verdict.failedOffsets.size()) +
            ",\"failAddresses\":" + AddressArray(*read, verdict.failedOffsets) + ",\"sha256\":" +
            JsonString(WordsSha256(read->words)) + ",\"verdict\":" + JsonString(Verdict(report)) +
            ",\"reference\":" + JsonString(ReferenceKindText(verdict.reference)) +
            ",\"publicImages\":" + PublicImagesJson(*read) + ",\"oneValue\":" +
            (verdict.oneValue ? JsonString(WordText(*verdict.oneValue)) : std::string("null")) +
            ",\"unstableWords\":" + AddressArray(*read, verdict.unstableOffsets);
  } else {
    // The unread branch writes every key of the read branch, with "reference" set to "none" and
    // the arrays left empty.
    json += ",\"fails\":0,\"failAddresses\":[],\"sha256\":null,\"verdict\":" + JsonString(Verdict(report)) +
            ",\"reference\":\"none\",\"publicImages\":[],\"oneValue\":null,\"unstableWords\":[]";
  }
  // "kept" appears only when the report sets it, either way.
  if (report.kept) json += std::string(",\"kept\":") + (*report.kept ? "true" : "false");
  // "file" is null unless the words were written to a file.
  json += ",\"file\":" + JsonStringOrNull(report.file);
  // "status" and "error" always close the object, so every line ends with the same keys.
  json += ",\"status\":" + std::to_string(report.status) + ",\"error\":" + JsonStringOrNull(report.error) + "}";
  return json;
}

std::string ChipLine(const ChipReport& report) {
  std::string line = report.chip + ": ";
  // An unread chip shows only the first line of its error, or a default text when there is none.
  if (report.read == nullptr) return line + "not read: " + FirstLine(report.error.value_or("the read did not succeed"));
  // After the summary and the hash, the line adds the file and the first line of any error, in
  // that order.
  line += ValidUtf8(VerdictSummary(*report.read)) + ", SHA-256 " + WordsSha256(report.read->words);
  if (report.file) line += ", written to " + *report.file;
  if (report.error) line += "; " + FirstLine(*report.error);
  return line;
}

// Each block becomes one object. "value" holds a word only for an empty block. The range spans
// kProbeBlockWords words from the block's first address. "bank" is "both" or the bank number as
// text.
std::string ProbeJson(const ProbeResult& probe, std::size_t missing, std::size_t added, int status) {
  std::string json = "{\"blocks\":[";
  for (std::size_t i = 0; i < probe.blocks.size(); ++i) {
    const ProbedBlock& block = probe.blocks[i];
    const char* content = block.content == BlockContent::kEmpty        ? "empty"
                          : block.content == BlockContent::kKnownImage ? "known"
                                                                        : "unknown";
    json += std::string(i > 0 ? "," : "") + "{\"bank\":" +
            JsonString(block.bothBanks ? "both" : std::to_string(block.bank)) + ",\"range\":" +
            JsonString(AddressText(block.first) + "-" + AddressText(block.first + kProbeBlockWords - 1)) +
            ",\"content\":" + JsonString(content) + ",\"value\":" +
            (block.content == BlockContent::kEmpty ? JsonString(WordText(block.value)) : std::string("null")) +
            ",\"chips\":[";
    // A chip with an empty part gets null for "part", as in the public images array.
    for (std::size_t c = 0; c < block.images.size(); ++c) {
      const KnownChip& chip = block.images[c];
      json += std::string(c > 0 ? "," : "") + "{\"part\":" +
              (chip.part.empty() ? std::string("null") : JsonString(chip.part)) + ",\"model\":" +
              JsonString(chip.model) + ",\"name\":" + JsonString(KnownChipRomName(chip)) + "}";
    }
    json += "],\"sha256\":" + JsonString(block.sha256) + "}";
  }
  // The three counts follow the blocks array, and they are written even when there are no blocks.
  return json + "],\"missing\":" + std::to_string(missing) + ",\"added\":" + std::to_string(added) +
         ",\"status\":" + std::to_string(status) + "}";
}

// The object has just the two keys; the text goes through JsonString.
std::string ErrorJson(const std::string& error, int status) {
  return "{\"error\":" + JsonString(error) + ",\"status\":" + std::to_string(status) + "}";
}

}  // namespace vantrel
