#pragma once
// What the tool prints for each chip of a read and for a command that failed:
// a line of text, or one JSON object a line (--json). Every field of the
// JSON is written here. Standard C++ only.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "readout/finished_read.h"
#include "readout/probe_report.h"

namespace vantrel {

// What became of one chip. Texts are UTF-8; `file` is the path as given.
struct ChipReport {
  std::string chip;  // its display name
  int status = 0;    // the exit status this chip asks for
  std::optional<std::string> error;  // why it was not read, or its words not kept or written
  const FinishedRead* read = nullptr;  // the read that ended with "Success!", with its verdict
  std::optional<bool> kept;            // --keep refused the words: false
  std::optional<std::string> file;     // the words were written there
};

// {"chip": ..., "words": ..., "fails": ..., "failAddresses": [...],
//  "sha256": ..., "verdict": ..., "reference": ..., "publicImages": [...],
//  "oneValue": ..., "unstableWords": [...], "file": ..., "status": ...,
//  "error": ...}, with "kept": false when --keep refused the words
std::string ChipJson(const ChipReport& report);
// "VT-0101 21: OK, 1024 words, SHA-256 ..., written to x.bin", or why not.
std::string ChipLine(const ChipReport& report);
// {"blocks": [{"bank": "0", "range": "0400-07FF", "content": "known",
//  "value": null, "chips": [{"part": ..., "model": ..., "name": ...}],
//  "sha256": ...}, ...], "missing": ..., "added": ..., "status": ...}: a
// probe; "bank" is "0", "1" or "both"; "content" "empty", "known" or
// "unknown"; "missing" the chips found that the catalogue lacked.
std::string ProbeJson(const ProbeResult& probe, std::size_t missing, std::size_t added, int status);

// {"error": ..., "status": ...}: a command that failed before any chip.
std::string ErrorJson(const std::string& error, int status);

}  // namespace vantrel
