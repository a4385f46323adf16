#include "board/rom_read_series.h"

#include <string>
#include <utility>


namespace vantrel {

RomReadSeries::RomReadSeries(CommandCycle& cycle, RomRead& read) : cycle_(cycle), read_(read) {
  cycle_.OnIdle([this] { CommandEnded(); });
}

Effects RomReadSeries::Start(const std::optional<SelectedChip>& selected, const VoltageCheck& voltage) {
  Begin(selected, voltage);
  return cycle_.Take();
}

void RomReadSeries::Begin(const std::optional<SelectedChip>& selected, const VoltageCheck& voltage) {
  const bool ready = cycle_.TestSerial([this, selected, voltage] { Begin(selected, voltage); });
  if (cycle_.ReopenPending()) return;  // goes on once the port has opened
  // A busy cycle, a closed port or no selection: the read says so itself.
  if (!ready || !selected) return cycle_.Out().Append(read_.StartROMread(selected, voltage));
  if (const std::optional<std::string> question = voltage.Question()) {
    asking_ = selected;
    voltage_ = voltage;
    return cycle_.Ask(*this, Question::kVoltage, *question);
  }
  FirstRead(*selected);
}

void RomReadSeries::OnAnswer(Question /*question*/, const Response& response) {
  const std::optional<SelectedChip> asked = std::exchange(asking_, std::nullopt);
  if (asked && voltage_.Answered(response)) FirstRead(*asked);
}

void RomReadSeries::FirstRead(const SelectedChip& selected) {
  number_ = 1;
  words_ = {};
  LogReadNumber();
  cycle_.Out().Append(read_.StartROMread(selected, VoltageCheck{}, [this] { ReadSucceeded(); }));
  running_ = !cycle_.IsIdle() || read_.WaitingForAnswer();
}

void RomReadSeries::LogReadNumber() {
  cycle_.Out().Line(std::string(kSeriesTitle) + ": read " + std::to_string(number_) + " of " +
                    std::to_string(kSeriesReads));
}

// After each read that ended with "Success!", once the cycle is idle.
void RomReadSeries::ReadSucceeded() {
  words_[number_ - 1] = read_.Words();
  if (number_ < kSeriesReads) {
    ++number_;
    LogReadNumber();
    cycle_.Out().Append(read_.ReadAgain([this] { ReadSucceeded(); }));
    if (cycle_.IsIdle()) EndWithoutVerdict();  // the port went away between reads
    return;
  }
  running_ = false;
  const SeriesVerdict verdict = ReadsVerdict(words_, read_.Parameters().iRomStart);
  for (const std::string& line : verdict.lines) cycle_.Out().Line(line);
  read_.ReplaceWords(verdict.majority);
  if (majority_) majority_(read_.Parameters(), verdict.majority);
  cycle_.Out().Append(read_.OfferComparisonFile());
}

// Every command's end: a read of the series that did not succeed ends it.
void RomReadSeries::CommandEnded() {
  if (!running_ || read_.LastReadSucceeded()) return;
  EndWithoutVerdict();
}

void RomReadSeries::EndWithoutVerdict() {
  running_ = false;
  cycle_.Out().Line(std::string(kSeriesTitle) + ": read " + std::to_string(number_) + " of " +
                    std::to_string(kSeriesReads) + " did not succeed, no verdict");
  cycle_.Out().Line("");
}

}  // namespace vantrel
