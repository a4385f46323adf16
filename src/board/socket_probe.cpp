/*
 * Runs Probe Socket: after at most one voltage question, it reads 0000-0FFF of one or both banks
 * through the shared RomRead, keeps each bank's words, and reports what the known chips' images
 * say of each 1K block. Start records the banks and link position, and Begin guards the port and
 * asks. ReadBank hands ProbeRead the callback BankRead, which either chains bank 1 after bank 0 or
 * reports. The idle listener set in the constructor ends a probe whose read did not succeed.
 */
#include "board/socket_probe.h"

#include <memory>
#include <string>
#include <utility>

#include "readout/finished_read.h"

namespace vantrel {

SelectedChip ProbeArea(unsigned bank, bool minus12V) {
  SelectedChip area;
  area.sRomName = "PROBE";
  area.sFileIdent = "probe-bank" + std::to_string(bank);
  area.sDisplayName = "Probe bank " + std::to_string(bank);
  // Bank 1 starts at kSecondBankStart with bBSinit set, so the board switches bank before reading.
  // Bank 0 starts at 0 without a switch.
  area.iRomStart = bank == 1 ? kSecondBankStart : 0;
  area.iRomSize = static_cast<std::int32_t>(kProbeBankWords);
  area.iBScodeOut = kProbeBankToggle;
  // The same toggle left-aligned in sixteen bits, as the wire carries a ten-bit word.
  area.iBScodeIn = kProbeBankToggle << 6;
  area.bBSinit = bank == 1;
  area.bMinus12V = minus12V;
  return area;
}

SocketProbe::SocketProbe(CommandCycle& cycle, RomRead& read) : Transaction(cycle), read_(read) {
  Cycle().OnIdle([this] { CommandEnded(); });
}

Effects SocketProbe::Start(ProbeBanks banks, const VoltageCheck& voltage) {
  banks_ = banks;
  voltage_ = voltage;
  Begin();
  return Take();
}

void SocketProbe::Begin() {
  if (!TestSerial([this] { Begin(); })) return;
  if (const std::optional<std::string> question = voltage_.Question()) {
    asking_ = true;
    return Ask(Question::kVoltage, *question);
  }
  ReadBank(banks_ == ProbeBanks::kOne ? 1 : 0);
}

void SocketProbe::OnAnswer(Question /*question*/, const Response& response) {
  if (!std::exchange(asking_, false)) return;
  if (voltage_.Answered(response)) ReadBank(banks_ == ProbeBanks::kOne ? 1 : 0);
}

void SocketProbe::ReadBank(unsigned bank) {
  // Words are cleared before bank 0, or before the only bank of kOne, so bank 1 of a kBoth probe
  // keeps bank 0's words.
  if (bank == 0 || banks_ == ProbeBanks::kOne) words_ = {};
  bank_ = bank;
  Out().Line(std::string(kProbeTitle) + ": bank " + std::to_string(bank) + ", 0000-0FFF");
  // With kZero or kOne the single read is the last; with kBoth only bank 1's is. A last read calls
  // back as soon as its last word is in.
  const bool last = bank == 1 || banks_ != ProbeBanks::kBoth;
  Out().Append(read_.ProbeRead(ProbeArea(bank, voltage_.bMinus12V), last, [this] { BankRead(); }));
  // An idle cycle right after the call means no command is under way, so CommandEnded has nothing
  // to end.
  running_ = !Cycle().IsIdle();
}

// After bank 0's read, once the cycle is idle; the last bank's as soon as
// its words are in.
void SocketProbe::BankRead() {
  (bank_ == 0 ? words_.bank0 : words_.bank1) = read_.Words();
  // Bank 0 of kBoth chains straight into bank 1 from the callback, and running_ stays set.
  if (bank_ == 0 && banks_ == ProbeBanks::kBoth) return ReadBank(1);
  running_ = false;
  Report();
}

void SocketProbe::Report() {
  auto result = std::make_shared<ProbeResult>();
  result->blocks = ProbeBlocks(words_, knownChips_);
  for (const std::string& line : ProbeLines(result->blocks)) Out().Line(line);
  // Bank 0 last: the last read, which Export takes, when both banks hold the same.
  for (unsigned bank : {1u, 0u}) {
    const std::optional<std::vector<std::uint16_t>>& words = bank == 0 ? words_.bank0 : words_.bank1;
    // A bank not read is skipped, and so is bank 1 when it equals bank 0, so two equal banks give
    // one finished read.
    if (!words || (bank == 1 && words_.bank0 == words_.bank1)) continue;
    FinishedRead read;
    read.chip = ProbeArea(bank, voltage_.bMinus12V);
    read.words = *words;
    // The verdict holds only oneValue: a probe compares against no reference words.
    read.verdict.oneValue = OneValueOfAll(read.words);
    result->reads.push_back(std::move(read));
  }
  Out().ProbeFinished(std::move(result));
}

// Every command's end: a read of the probe that did not succeed ends it.
void SocketProbe::CommandEnded() {
  // This runs at the end of every command, other transactions' included, so running_ gates it.
  // LastReadSucceeded is false after a read that failed or was stopped.
  if (!running_ || read_.LastReadSucceeded()) return;
  running_ = false;
  Out().Line(std::string(kProbeTitle) + ": the read of bank " + std::to_string(bank_) +
             " did not succeed, no report");
  Out().Line("");
}

}  // namespace vantrel
