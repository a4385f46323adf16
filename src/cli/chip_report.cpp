#include "cli/chip_report.h"

#include <cstdio>
#include <string_view>

#include "cli/cli_options.h"
#include "cli/terminal_text.h"

namespace vantrel {
namespace {

// A JSON string; text that is not UTF-8 is taken byte for byte as Latin-1,
// so that the line stays valid JSON.
std::string JsonString(std::string_view text) {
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

std::string JsonStringOrNull(const std::optional<std::string>& text) { return text ? JsonString(*text) : "null"; }

const char* Verdict(const ChipReport& report) {
  if (!report.read) return report.status == kStatusBoard ? "board" : "not read";
  if (!report.failAddresses.empty()) return "fail";
  return report.compared ? "ok" : "no comparison data";
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

}  // namespace

std::string ChipJson(const ChipReport& report) {
  std::string json = "{\"chip\":" + JsonString(report.chip) + ",\"words\":" + std::to_string(report.words) +
                     ",\"fails\":" + std::to_string(report.failAddresses.size()) + ",\"failAddresses\":[";
  for (std::size_t i = 0; i < report.failAddresses.size(); ++i) {
    json += (i > 0 ? "," : "") + JsonString(report.failAddresses[i]);
  }
  json += "],\"sha256\":" + (report.read ? JsonString(report.sha256) : std::string("null"));
  json += ",\"verdict\":" + JsonString(Verdict(report)) + ",\"file\":" + JsonStringOrNull(report.file);
  json += ",\"status\":" + std::to_string(report.status) + ",\"error\":" + JsonStringOrNull(report.error) + "}";
  return json;
}

std::string ChipLine(const ChipReport& report) {
  std::string line = report.chip + ": ";
  if (!report.read) return line + "not read: " + FirstLine(report.error.value_or("the read did not succeed"));
  const std::size_t fails = report.failAddresses.size();
  if (fails > 0) {
    line += std::to_string(fails) + " of " + std::to_string(report.words) + " words Fail (";
    for (std::size_t i = 0; i < fails; ++i) line += (i > 0 ? " " : "") + report.failAddresses[i];
    line += ")";
  } else {
    line += (report.compared ? "OK, " : "no comparison data, ") + std::to_string(report.words) + " words";
  }
  line += ", SHA-256 " + report.sha256;
  if (report.file) line += ", written to " + *report.file;
  if (report.error) line += "; " + FirstLine(*report.error);
  return line;
}

std::string ErrorJson(const std::string& error, int status) {
  return "{\"error\":" + JsonString(error) + ",\"status\":" + std::to_string(status) + "}";
}

}  // namespace vantrel
