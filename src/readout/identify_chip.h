#pragma once
// Identify Chip: which comparison data in the program folder the last read
// matches word for word, or which come closest.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/definition_record.h"
#include "catalogue/known_chips.h"
#include "platform/text_list.h"
#include "readout/word_import.h"

namespace vantrel {

inline constexpr std::size_t kClosestShown = 3;
// What the lines call the words when they are a read's.
inline constexpr std::string_view kLastReadSubject = "the last read";
// A file is named as close only when at most one word in this many differs.
inline constexpr std::size_t kCloseFraction = 8;

// One comparison data file against the read.
struct ComparedFile {
  std::string displayName;  // "VT-0101 21", or the file's base name when no definition names it
  std::string fileName;     // "VT-0101-21.hfl"
  std::size_t differing = 0;
};

// The words of `words` that line i of `lines` does not hold by value, in
// either case (MatchRule::kSameValue; line i holds word i; a missing line or
// one that is not a word differs). Lines beyond
// the read are not looked at: each file counts at the read's length.
std::size_t DifferingWords(const std::vector<std::uint16_t>& words, const TextList& lines);

// The log lines for a read of `wordCount` words compared with `files`
// (`unreadable`: the files that could not be read) and with the public
// images of the known chips (`publicImages`: the chips whose image the read
// is), the empty lines around them included.
// `subject` names the words ("the last read", or a dump file's name).
TextList IdentifyLines(std::size_t wordCount, std::vector<ComparedFile> files, const TextList& unreadable,
                       const std::vector<const KnownChip*>& publicImages = {},
                       std::string_view subject = kLastReadSubject);

// What Identify says of a dump before its verdict: where the dump's first
// gap is, and that it compares fewer words than the dump holds.
TextList DumpLines(const DumpWords& dump);

// Compares `words` with every comparison data file (".hfl") in `sFilePath`,
// named by the definitions of `romDataList` that own them, and with the
// public images of `knownChips`.
TextList IdentifyChip(const std::vector<std::uint16_t>& words, const std::string& sFilePath,
                      const DefinitionList& romDataList, const std::vector<KnownChip>& knownChips = {});

// The same for `words` named `subject`, and whether a comparison file or a
// public image holds them word for word.
struct Identification {
  TextList lines;
  bool named = false;
};
Identification IdentifyWords(const std::vector<std::uint16_t>& words, const std::string& sFilePath,
                             const DefinitionList& romDataList, const std::vector<KnownChip>& knownChips,
                             std::string_view subject);

}  // namespace vantrel
