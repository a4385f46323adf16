// The commands of vantrel-cli on the session's core objects: each starts what
// the window's button starts and judges the result once the link is idle.

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>

#include "catalogue/definition_record.h"
#include "cli/cli_session.h"
#include "microcode/microcode.h"
#include "platform/qt/latin1.h"
#include "readout/comparison_import.h"
#include "readout/fail_addresses.h"
#include "readout/identify_chip.h"
#include "readout/read_compare.h"
#include "readout/word_text.h"

namespace vantrel {
namespace {

// A JSON string of 8-bit text.
std::string JsonString(std::string_view text) {
  std::string json = "\"";
  for (const char c : FromLatin1(text).toUtf8().toStdString()) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      json += escaped;
    } else {
      json += c;
    }
  }
  return json + "\"";
}

void WriteOut(const std::string& line) {
  const QByteArray text = FromLatin1(line).toUtf8();
  std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace

void CliSession::StartCommand() {
  switch (request_.command) {
    case CliCommand::List: {
      Effects listing;
      catalogue_.doListROMdata(listing);
      Apply(listing);
      return Finish(kStatusDone);
    }
    case CliCommand::Identify: return Finish(Identify());
    case CliCommand::AddKnown: return Finish(AddKnown());
    default: break;
  }
  for (const std::string& chip : request_.chips) {
    if (FindChip(chip) < 0) {
      WriteMessage("vantrel-cli: no chip '" + chip + "' in the catalogue (see vantrel-cli list)");
      return Finish(kStatusUsage);
    }
  }
  if (request_.command == CliCommand::Import) return Finish(Import());
  if (request_.command == CliCommand::Verify && !LoadDump()) return Finish(kStatusUsage);
  if (request_.command == CliCommand::Read || request_.command == CliCommand::Verify) {
    messages_.Answer(kComparisonMissingRead, true);  // the read goes on without comparison data
    messages_.Answer(kCreateComparisonQuestion, request_.keep);
    // A series is recorded by its majority, not by each of its reads.
    window_.OnReadFinished([this](const std::vector<std::uint16_t>& words, bool majority) {
      if (majority || request_.times == 1) RecordRead(FinishedReadOf(words));
    });
  }
  if (request_.command == CliCommand::Flash) {
    // As the window shows "Re-Flash" only to a developer, and takes the
    // folder's firmware file then.
    if (!window_.DeveloperMode()) {
      WriteMessage("vantrel-cli: flash needs the file vntfug.dat in the program folder, as the window's Re-Flash");
      return Finish(kStatusUsage);
    }
    const QFileInfo given(QFile::decodeName(QByteArray::fromStdString(request_.file)));
    const QFileInfo firmware(QFile::decodeName(QByteArray::fromStdString(fug_.DefaultFirmwarePath())));
    if (!given.exists() || given.canonicalFilePath() != firmware.canonicalFilePath()) {
      WriteMessage("vantrel-cli: the re-flash takes " + fug_.DefaultFirmwarePath() +
                   ", as the window's Re-Flash does: copy " + request_.file + " there");
      return Finish(kStatusUsage);
    }
    messages_.Answer(kRemoveRomsQuestion, request_.yes);
  }
  if (!OpenPort()) return Finish(kStatusBoard);
  WhenIdle([this] { AfterConnect(); });
}

void CliSession::AfterConnect() {
  if (!cycle_.FirmwareVersion()) return Finish(kStatusBoard);
  switch (request_.command) {
    case CliCommand::Read:
    case CliCommand::Verify: return ReadNext();
    case CliCommand::RamTest: return RamTestStart();
    case CliCommand::Flash: return FlashStart();
    default: return Finish(kStatusDone);
  }
}

// A command the board link did not start: the voltage link refused, a file
// missing, or the port gone.
int CliSession::NotStartedStatus() const {
  return linkQuestion_.refused || port_.IsOpen() ? kStatusUsage : kStatusBoard;
}

void CliSession::ReadNext() {
  if (nextChip_ == request_.chips.size()) return Finish(status_);
  const std::string& chip = request_.chips[nextChip_++];
  if (request_.chips.size() > 1 && CanAsk() && !WaitForEnter("Insert " + chip + " and press Enter ")) {
    return Finish(std::max(status_, static_cast<int>(kStatusUsage)));
  }
  SelectChip(FindChip(chip));
  if (catalogue_.Selected()->iRomSize <= 0) {
    WriteMessage("vantrel-cli: " + chip + " has no ROM words to read");
    return Finish(kStatusUsage);
  }
  lastRead_.reset();
  linkQuestion_.refused = false;
  const SelectedChip chipParameters = *catalogue_.Selected();
  const VoltageCheck voltWarning = LinkCheck();
  if (request_.times == 3) {
    driver_.Run([&] { return romReadSeries_.Start(chipParameters, voltWarning); });
  } else {
    driver_.Run([&] { return romRead_.StartROMread(chipParameters, voltWarning); });
  }
  if (cycle_.IsIdle()) return Finish(std::max(status_, NotStartedStatus()));
  progress_.start();
  WhenIdle([this] { ReadEnded(); });
}

void CliSession::ReadEnded() {
  const std::string chip = CalcIdModel(*catalogue_.SelectedRecord(), bSpace);
  int status = kStatusBoard;
  std::vector<std::int64_t> fails;
  std::optional<std::string> written;
  if (lastRead_) {
    fails = FailAddresses(*lastRead_, microcode_);
    status = fails.empty() ? kStatusDone : kStatusMismatch;
    if (dump_) status = CompareWithDump(*lastRead_) ? kStatusDone : kStatusMismatch;
    if (request_.output) {
      Effects exported;
      if (afterRead_.ExportLastRead(*request_.output, *request_.output, exported)) {
        written = request_.output;
      } else {
        status = kStatusUsage;
      }
      Apply(exported);
    }
  }
  status_ = std::max(status_, status);
  log_.Flush();

  const std::string sha = lastRead_ ? WordsSha256(lastRead_->words) : std::string();
  const std::size_t count = lastRead_ ? lastRead_->words.size() : 0;
  if (request_.json) {
    std::string json = "{\"chip\":" + JsonString(chip) + ",\"words\":" + std::to_string(count) +
                       ",\"fails\":" + std::to_string(fails.size()) + ",\"failAddresses\":[";
    for (std::size_t i = 0; i < fails.size(); ++i) json += (i > 0 ? ",\"" : "\"") + AddressText(fails[i]) + "\"";
    json += "],\"sha256\":" + (lastRead_ ? "\"" + sha + "\"" : std::string("null"));
    const char* verdict = !lastRead_                       ? "board"
                          : !fails.empty()                 ? "fail"
                          : lastRead_->reference.empty()   ? "no comparison data"
                                                           : "ok";
    json += ",\"verdict\":\"" + std::string(verdict) + "\",\"file\":" + (written ? JsonString(*written) : "null") + "}";
    WriteOut(json);
  } else {
    std::string line = chip + ": ";
    if (!lastRead_) {
      line += "the read did not succeed";
    } else {
      if (!fails.empty()) {
        line += std::to_string(fails.size()) + " of " + std::to_string(count) + " words Fail (";
        for (std::size_t i = 0; i < fails.size(); ++i) line += (i > 0 ? " " : "") + AddressText(fails[i]);
        line += ")";
      } else {
        line += (lastRead_->reference.empty() ? "no comparison data, " : "OK, ") + std::to_string(count) + " words";
      }
      line += ", SHA-256 " + sha;
      if (written) line += ", written to " + *written;
    }
    WriteOut(line);
  }
  ReadNext();
}

void CliSession::RamTestStart() {
  const std::string& chip = request_.chips.front();
  SelectChip(FindChip(chip));
  const SelectedChip params = *catalogue_.Selected();
  if (params.iRamSize <= 0) {
    WriteMessage("vantrel-cli: " + chip + " has no RAM to test");
    return Finish(kStatusUsage);
  }
  linkQuestion_.refused = false;
  driver_.Run([&] { return ramTest_.WDbuttClick(params, false, LinkCheck()); });
  if (cycle_.IsIdle()) return Finish(NotStartedStatus());
  WhenIdle([this] {
    Finish(!ramTest_.Completed() ? kStatusBoard : ramTest_.Failed() ? kStatusMismatch : kStatusDone);
  });
}

// The re-flash, then the PC Connect that follows a successful one.
void CliSession::FlashStart() {
  driver_.Run([this] { return reflash_.flashButtClick(); });
  if (cycle_.IsIdle()) return Finish(NotStartedStatus());
  WhenIdle([this] {
    Finish(reflash_.LastSucceeded() && cycle_.FirmwareVersion() ? kStatusDone : kStatusBoard);
  });
}

// As the window records a read that ended with "Success!".
void CliSession::RecordRead(FinishedRead read) {
  Effects judged;
  afterRead_.JudgeByPublicImages(read, judged);
  Apply(judged);
  afterRead_.Record(read);
  lastRead_ = std::move(read);
}

std::string CliSession::ShownName(const std::string& path) const {
  return ToLatin1(QFile::decodeName(QByteArray::fromStdString(path)));
}

bool CliSession::LoadDump() {
  SelectChip(FindChip(request_.chips.front()));
  const SelectedChip chip = *catalogue_.Selected();
  ImportRefusal refusal;
  dump_ = ImportFile(request_.file, {chip.iRomStart, chip.iRomSize}, refusal);
  if (!dump_) WriteMessage("vantrel-cli: " + DescribeHexRefusal(ShownName(request_.file), refusal));
  return dump_.has_value();
}

// Word i of the read lies at the chip's start plus i; the dump's words run
// from the start of the block that holds the chip's start, in its bank.
bool CliSession::CompareWithDump(const FinishedRead& read) {
  const std::uint32_t startInBank = static_cast<std::uint32_t>(read.chip.iRomStart) % kSecondBankOffset;
  const std::size_t skip = startInBank - dump_->first;
  std::size_t differing = 0;
  log_.AppendLine("Verify against " + ShownName(request_.file) + ": address, chip, file, bits");
  for (std::size_t i = 0; i < read.words.size(); ++i) {
    const std::uint16_t chip = read.words[i];
    const std::uint16_t file = skip + i < dump_->words.size() ? dump_->words[skip + i] : 0;
    if (chip == file) continue;
    ++differing;
    WriteOut(AddressText(read.chip.iRomStart + static_cast<std::int64_t>(i)) + "  " + WordText(chip) + "  " + WordText(file) +
             "  " + ChangedBitsText(static_cast<unsigned>(chip ^ file)));
  }
  WriteOut(read.chip.sDisplayName + ": " + (differing == 0 ? std::string("the same as ") : std::to_string(differing) +
           " of " + std::to_string(read.words.size()) + " words differ from ") + ShownName(request_.file));
  return differing == 0;
}

// A dump of one chip of 1024 words, wherever it was read: the first block
// of either bank that the file gives whole.
int CliSession::Identify() {
  ImportRefusal refusal;
  const std::optional<DumpWords> dump = ImportDumpFile(request_.file, refusal);
  if (!dump) {
    WriteMessage("vantrel-cli: " + DescribeHexRefusal(ShownName(request_.file), refusal));
    return kStatusUsage;
  }
  for (const std::string& line : DumpLines(*dump)) log_.AppendLine(line);
  for (const std::string& line : IdentifyChip(dump->block.words, sFilePath, catalogue_.romDataList(), knownChips_.rows)) {
    log_.AppendLine(line);
  }
  return kStatusDone;
}

int CliSession::Import() {
  SelectChip(FindChip(request_.chips.front()));
  Effects lines;
  const bool imported = ImportComparisonData(request_.file, ShownName(request_.file), *catalogue_.SelectedRecord(),
                                             microcode_, lines, knownChips_.rows);
  Apply(lines);
  return imported ? kStatusDone : kStatusUsage;
}

int CliSession::AddKnown() {
  if (knownChips_.rows.empty()) {
    WriteMessage(kNoKnownChipsMessage);
    return kStatusUsage;
  }
  for (auto part = request_.parts.begin(); part != request_.parts.end(); ++part) {
    if (std::find(request_.parts.begin(), part, *part) != part) {
      WriteMessage("vantrel-cli: the part " + *part + " is named twice");
      return kStatusUsage;
    }
  }
  DefinitionList definitions;
  std::vector<std::string> missing = request_.parts;
  for (const KnownChip& chip : KnownChipsOfModel(knownChips_.rows, request_.model)) {
    if (chip.part.empty()) continue;  // a block without a part of its own is no chip to add, as in the dialog
    const auto named = std::find(missing.begin(), missing.end(), chip.part);
    if (!request_.parts.empty() && named == missing.end()) continue;
    if (named != missing.end()) missing.erase(named);
    definitions.push_back(KnownChipDefinition(chip));
  }
  for (const std::string& part : missing) {
    WriteMessage("vantrel-cli: the known chips table has no part " + part + " of the " + request_.model);
  }
  if (definitions.empty() || !missing.empty()) {
    if (definitions.empty() && missing.empty()) {
      WriteMessage("vantrel-cli: the known chips table has no part of the model " + request_.model);
    }
    return kStatusUsage;
  }
  Effects added;
  const bool failed = catalogue_.AddKnownChips(definitions, added).failed;
  Apply(added);
  return failed ? kStatusUsage : kStatusDone;
}

void CliSession::Apply(const Effects& effects) {
  ApplyLogEffects(effects, log_, messages_);
}

}  // namespace vantrel
