#include "board/rom_read_series.h"

#include <string>
#include <utility>


namespace vantrel {

RomReadSeries::RomReadSeries(CommandCycle& cycle, RomRead& read) : Transaction(cycle), read_(read) {
  Cycle().OnIdle([this] { CommandEnded(); });
}

Effects RomReadSeries::Start(const std::optional<SelectedChip>& selected, const VoltageCheck& voltage) {
  Begin(selected, voltage);
  return Take();
}

void RomReadSeries::Begin(const std::optional<SelectedChip>& selected, const VoltageCheck& voltage) {
  const bool ready = TestSerial([this, selected, voltage] { Begin(selected, voltage); });
  if (Cycle().ReopenPending()) return;  // goes on once the port has opened
  // A busy cycle, a closed port or no selection: the read says so itself.
  if (!ready || !selected) return Out().Append(read_.StartROMread(selected, voltage));
  if (const std::optional<std::string> question = voltage.Question()) {
    asking_ = selected;
    voltage_ = voltage;
    return Ask(Question::kVoltage, *question);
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
  Out().Append(read_.StartROMread(selected, VoltageCheck{}, [this] { ReadSucceeded(); }));
  running_ = !Cycle().IsIdle() || read_.WaitingForAnswer();
}

void RomReadSeries::LogReadNumber() {
  Out().Line(std::string(kSeriesTitle) + ": read " + std::to_string(number_) + " of " +
                    std::to_string(kSeriesReads));
}

// After each read that ended with "Success!", once the cycle is idle.
void RomReadSeries::ReadSucceeded() {
  words_[number_ - 1] = read_.Words();
  if (number_ < kSeriesReads) {
    ++number_;
    LogReadNumber();
    Out().Append(read_.ReadAgain([this] { ReadSucceeded(); }));
    if (Cycle().IsIdle()) EndWithoutVerdict();  // the port went away between reads
    return;
  }
  running_ = false;
  const SeriesVerdict verdict = ReadsVerdict(words_, read_.Parameters().iRomStart);
  for (const std::string& line : verdict.lines) Out().Line(line);
  Out().Append(read_.FinishMajority(verdict.majority, verdict.unstableOffsets));
  Out().Append(read_.OfferComparisonFile());
}

// Every command's end: a read of the series that did not succeed ends it.
void RomReadSeries::CommandEnded() {
  if (!running_ || read_.LastReadSucceeded()) return;
  EndWithoutVerdict();
}

void RomReadSeries::EndWithoutVerdict() {
  running_ = false;
  Out().Line(std::string(kSeriesTitle) + ": read " + std::to_string(number_) + " of " +
                    std::to_string(kSeriesReads) + " did not succeed, no verdict");
  Out().Line("");
}

}  // namespace vantrel
