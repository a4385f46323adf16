#include "board/rom_read_series.h"

#include <string>


namespace vantrel {

RomReadSeries::RomReadSeries(CommandCycle& cycle, RomRead& read) : cycle_(cycle), read_(read) {
  cycle_.OnIdle([this] { CommandEnded(); });
}

void RomReadSeries::Start(const std::optional<RomReadParameters>& selected, const std::function<bool()>& VoltWarning) {
  // A busy cycle, a closed port or no selection: the read says so itself.
  if (!cycle_.TestSerial() || !selected) return read_.StartROMread(selected, VoltWarning);
  if (!VoltWarning()) return;
  number_ = 1;
  words_ = {};
  LogReadNumber();
  read_.StartROMread(selected, [] { return true; }, [this] { ReadSucceeded(); });
  running_ = !cycle_.IsIdle();
}

void RomReadSeries::LogReadNumber() {
  cycle_.Log().AppendLine(std::string(kSeriesTitle) + ": read " + std::to_string(number_) + " of " +
                          std::to_string(kSeriesReads));
}

// After each read that ended with "Success!", once the cycle is idle.
void RomReadSeries::ReadSucceeded() {
  words_[number_ - 1] = read_.Words();
  if (number_ < kSeriesReads) {
    ++number_;
    LogReadNumber();
    read_.ReadAgain([this] { ReadSucceeded(); });
    if (cycle_.IsIdle()) EndWithoutVerdict();  // the port went away between reads
    return;
  }
  running_ = false;
  const SeriesVerdict verdict = ReadsVerdict(words_, read_.Parameters().iRomStart);
  for (const std::string& line : verdict.lines) cycle_.Log().AppendLine(line);
  read_.ReplaceWords(verdict.majority);
  if (majority_) majority_(read_.Parameters(), verdict.majority);
  read_.OfferComparisonFile();
}

// Every command's end: a read of the series that did not succeed ends it.
void RomReadSeries::CommandEnded() {
  if (!running_ || read_.LastReadSucceeded()) return;
  EndWithoutVerdict();
}

void RomReadSeries::EndWithoutVerdict() {
  running_ = false;
  cycle_.Log().AppendLine(std::string(kSeriesTitle) + ": read " + std::to_string(number_) + " of " +
                          std::to_string(kSeriesReads) + " did not succeed, no verdict");
  cycle_.Log().AppendLine("");
}

}  // namespace vantrel
