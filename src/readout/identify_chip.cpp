/*
 * Compares a word list with every comparison data file in a folder and with the known chips'
 * public images, and writes the result as log lines. IdentifyWords loads only as many lines of
 * each file as there are words and counts the differing words with DifferingWords. It names each
 * file by the definition whose hyphenated ident is the file's base name. It then hands the files
 * to IdentifyLines, which sorts them and writes the exact matches, the public images, the closest
 * files and the unreadable ones. IdentifyChip is IdentifyWords for the last read, lines only.
 */
#include "readout/identify_chip.h"

#include <algorithm>
#include <map>

#include "catalogue/catalogue_files.h"
#include "catalogue/definition_record.h"
#include "microcode/reference_words.h"
#include "platform/number_text.h"
#include "readout/finished_read.h"
#include "store/binary_list_file.h"

namespace vantrel {
namespace {

std::string Joined(const TextList& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

}  // namespace

std::size_t DifferingWords(const std::vector<std::uint16_t>& words, const TextList& lines) {
  // Word i is checked against reference line i by value, so the count is at most words.size().
  const ReferenceWords reference(lines);
  std::size_t differing = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // Whatever chip a file belongs to, it is taken from its first line, as a
    // read writes its words; a line counts by its value, in either case.
    if (!MatchesReference(reference, i, words[i], MatchRule::kSameValue)) ++differing;
  }
  return differing;
}

TextList IdentifyLines(std::size_t wordCount, std::vector<ComparedFile> files, const TextList& unreadable,
                       const std::vector<const KnownChip*>& publicImages, std::string_view subject) {
  const std::string what(subject);
  // The block opens with an empty line and closes with one below, so it stands apart in the log.
  TextList lines{""};
  if (files.empty() && unreadable.empty()) {
    lines.push_back("Identify: there is no comparison data (.hfl file) in the program folder");
  } else if (files.empty()) {
    lines.push_back("Identify: no comparison data could be read");
  }
  // Fewest differences first; the file name settles a tie, so the answer
  // does not depend on the folder's listing order.
  std::sort(files.begin(), files.end(), [](const ComparedFile& a, const ComparedFile& b) {
    return a.differing != b.differing ? a.differing < b.differing : a.fileName < b.fileName;
  });
  // Only the files tied at zero after the sort are matches; the loop stops at the first file that
  // differs.
  const bool fileMatches = !files.empty() && files.front().differing == 0;
  if (fileMatches) {
    for (const ComparedFile& file : files) {
      if (file.differing != 0) break;
      lines.push_back("Identify: " + what + " matches " + file.displayName + " (" + file.fileName + ")");
    }
  }
  for (const KnownChip* chip : publicImages) {
    lines.push_back("Identify: " + what + " is the public image of " + KnownChipName(*chip));
  }
  if (!files.empty() && !fileMatches) {
    lines.push_back("Identify: no comparison data matches " + what + " word for word");
    const std::string total = std::to_string(wordCount);
    // A file that differs in more words is another chip, however it ranks.
    const auto close = [wordCount](const ComparedFile& file) { return file.differing * kCloseFraction <= wordCount; };
    // At most kClosestShown files are listed, and because the list is sorted, the first file that
    // is not close ends the loop.
    for (std::size_t i = 0; i < files.size() && i < kClosestShown && close(files[i]); ++i) {
      lines.push_back("closest: " + files[i].displayName + ", " + std::to_string(files[i].differing) + " of " +
                      total + " words differ");
    }
    // If the best-ranked file is not close, no file is, and none was listed above.
    if (!close(files.front())) {
      lines.push_back("Identify: nothing is close: every comparison data file differs in more than one word in " +
                      std::to_string(kCloseFraction));
    }
  }
  if (!unreadable.empty()) lines.push_back("Identify: could not read " + Joined(unreadable));
  lines.emplace_back();
  return lines;
}

TextList DumpLines(const DumpWords& dump) {
  TextList lines;
  const std::string bank = " (bank " + std::to_string(dump.block.bank) + ")";
  // Each line carries the bank. The range line appears only when the dump holds more words than
  // were compared: first 0x400 with 1024 words compared shows 0400-07FF.
  if (dump.firstGap) lines.push_back("Identify: the dump's first gap is at " + IntToHex(*dump.firstGap, 4) + bank);
  const std::size_t compared = dump.block.words.size();
  if (dump.fileWords > compared) {
    lines.push_back("Identify: compares the " + std::to_string(compared) + " words " + IntToHex(dump.block.first, 4) +
                    "-" + IntToHex(dump.block.first + static_cast<std::uint32_t>(compared) - 1, 4) + bank + " of the " +
                    std::to_string(dump.fileWords) + " words the dump holds");
  }
  return lines;
}

TextList IdentifyChip(const std::vector<std::uint16_t>& words, const std::string& sFilePath,
                      const DefinitionList& romDataList, const std::vector<KnownChip>& knownChips) {
  return IdentifyWords(words, sFilePath, romDataList, knownChips, kLastReadSubject).lines;
}

Identification IdentifyWords(const std::vector<std::uint16_t>& words, const std::string& sFilePath,
                             const DefinitionList& romDataList, const std::vector<KnownChip>& knownChips,
                             std::string_view subject) {
  std::map<std::string, std::string> displayNames;
  // Maps each definition's hyphenated id-model to its spaced form for display; emplace keeps the
  // first definition when two give the same key.
  for (const DefinitionRecord& record : romDataList) {
    displayNames.emplace(CalcIdModel(record, bHyphen), CalcIdModel(record, bSpace));
  }

  TextList fileNames;
  GetDirectoryFiles(sFilePath, kComparisonExtension, fileNames);
  std::vector<ComparedFile> files;
  files.reserve(fileNames.size());
  TextList unreadable;
  TextList lines;  // one list for every file: its lines keep their buffers
  for (const std::string& fileName : fileNames) {
    // Only the lines the read is compared with: a huge file costs no more.
    if (!LoadBinaryFileHead(sFilePath + fileName, words.size(), lines)) {
      unreadable.push_back(fileName);
      continue;
    }
    // Cuts as many characters as the extension has to get the ident looked up among the
    // definitions; a file that no definition names is shown by that ident.
    const std::string ident = fileName.substr(0, fileName.size() - kComparisonExtension.size());
    const auto named = displayNames.find(ident);
    files.push_back({named != displayNames.end() ? named->second : ident, fileName, DifferingWords(words, lines)});
  }
  const std::vector<const KnownChip*> images = KnownChipsWithWords(knownChips, words);
  // Worked out before files is moved into IdentifyLines: true when a public image holds the words
  // or any file differs in no word.
  const bool named = !images.empty() || std::any_of(files.begin(), files.end(), [](const ComparedFile& file) {
    return file.differing == 0;
  });
  return {IdentifyLines(words.size(), std::move(files), unreadable, images, subject), named};
}

}  // namespace vantrel
