#pragma once
// "Read ROM": reads the selected chip word by word, states 1100 to 1106 of
// the command cycle.
//
// On the wire (PC first), every parameter acknowledged by the board with 2;
// two-byte values go high byte first:
//   PC: 2                               board: 2
//   PC: start address, low 12 bits      board: 2
//   PC: bank-switch word (iBScodeOut)   board: 2
//   PC: the same, left-aligned (iBScodeIn)  board: 2
//   PC: 1 bank switch at start, else 0  board: 2
//   board: the words, each ten bits left-aligned in two bytes, high first,
//          on and on
//   PC: 4 after the last word wanted    board: the words in flight until
//                                       the 4 reaches it, then 4
// The word count is never sent: the program stops the stream.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/command_cycle.h"
#include "board/transaction.h"
#include "board/voltage_warning.h"
#include "catalogue/known_chips.h"
#include "catalogue/rom_selection.h"
#include "microcode/microcode.h"
#include "platform/text_list.h"
#include "readout/finished_read.h"
#include "readout/read_verdict.h"

namespace vantrel {

inline constexpr int kStateRomReadFirst = 1100;
inline constexpr int kStateRomReadLast = 1106;
// A probe's read judges the stop's answer after this much quiet, not after
// whole ticks: the next bank's read waits on it.
inline constexpr int kProbeSettleMs = 50;
inline constexpr const char* kSelectRomMessage = "Please select a ROM";

// What a read needs of the microcode of the selected chip.
class ReadMicrocode {
 public:
  virtual ~ReadMicrocode() = default;
  // Before a read: forgets the IF and carry state of the last read, builds the
  // opcode table for the model and loads the reference words, reporting to
  // `out`.
  virtual ReadPreparation PrepareRead(Effects& out, const SelectedChip& parameters) = 0;
  // The instruction part of the log line of `word`, read at `offset` from the
  // start; the words of a read come in order.
  virtual std::string FindCalcCode(std::uint16_t word, std::int32_t offset) = 0;
  // Reference words were loaded for the chip.
  virtual bool HasReferenceWords() const = 0;
  // The offsets of the words of this read marked Fail so far, in order.
  virtual const std::vector<std::int32_t>& FailedOffsets() const = 0;
  // The reference words loaded for the chip.
  virtual const ReferenceWords& Reference() const = 0;
  // The offsets that `words`, read from the chip of the last read, mark Fail
  // when marked again from the first (a series' majority).
  virtual std::vector<std::int32_t> FailedOffsetsOf(const std::vector<std::uint16_t>& words) = 0;
  // Saves `words` (a read's) as the chip's comparison data, reporting in the log.
  virtual void CreateComparisonFile(Effects& out, const std::vector<std::uint16_t>& words) = 0;
  // Before the same chip is read again: forgets the IF and carry state of the
  // last read; the opcode table and reference words stay.
  virtual void RestartRead() = 0;
};

class RomRead final : public Transaction {
 public:
  RomRead(CommandCycle& cycle, ReadMicrocode& microcode) : Transaction(cycle), microcode_(microcode) {}

  // The rows of the known chips table, whose public images judge a read.
  void UseKnownChips(std::vector<KnownChip> rows) { knownChips_ = std::move(rows); }

  // "Read ROM" acts on mouse-down; Shift asks the voltage question again.
  [[nodiscard]] Effects RRbuttMouseDown(bool shift, const std::optional<SelectedChip>& selected,
                                        const VoltageCheck& voltage);
  // Checks, the voltage question (asked, and answered through the cycle) and
  // the microcode, then the command.
  // `selected`: nothing when no definition is selected.
  // `afterSuccess`: called instead of the comparison file question when the
  // read ends with "Success!" (a series of reads goes on from there).
  // A chip without comparison data asks whether to read all the same, and
  // the read waits for the answer.
  [[nodiscard]] Effects StartROMread(const std::optional<SelectedChip>& selected, const VoltageCheck& voltage,
                                     std::function<void()> afterSuccess = {});
  // Reads the chip of the last read again, without questions.
  [[nodiscard]] Effects ReadAgain(std::function<void()> afterSuccess);
  // A probe's read of `area` (a bank's 0000-0FFF): no definition, no
  // microcode, no word lines; its words for `afterWords` alone, told once
  // the stop is answered, or (`atLastWord`, the probe's last read) as soon
  // as the last word is in: nothing waits for the stop's answer then.
  [[nodiscard]] Effects ProbeRead(const SelectedChip& area, bool atLastWord, std::function<void()> afterWords);
  // When the chip has no comparison data, offers to keep the words as such:
  // the question is asked, and the answer comes through the cycle.
  [[nodiscard]] Effects OfferComparisonFile();
  // The words of the last read become `majority`, the majority of a series
  // whose reads disagree at `unstableOffsets`, judged anew; its public image
  // lines and the finished read follow.
  [[nodiscard]] Effects FinishMajority(std::vector<std::uint16_t> majority, std::vector<std::int32_t> unstableOffsets);

  bool OwnsState(int iRZindex) const override {
    return iRZindex >= kStateRomReadFirst && iRZindex <= kStateRomReadLast;
  }
  void OnReply() override;
  void OnTick() override;
  void OnAnswer(Question question, const Response& response) override;

  // The 10-bit words of the current or last read, in read order.
  const std::vector<std::uint16_t>& Words() const { return words_; }
  // The verdict on the last read, once it has ended with "Success!".
  const ReadJudgement& Verdict() const { return verdict_; }
  const SelectedChip& Parameters() const { return parameters_; }
  // The last read started ended with "Success!"; false while it runs.
  bool LastReadSucceeded() const { return succeededLast_; }
  // A read waits for the answer to its question.
  bool WaitingForAnswer() const { return asking_ != Asking::kNothing; }

 private:
  // The question the read waits on.
  enum class Asking { kNothing, kVoltage, kWithoutComparison, kComparisonFile };

  void Begin(const std::optional<SelectedChip>& selected, const VoltageCheck& voltage,
             std::function<void()> afterSuccess);
  void Prepare(const SelectedChip& selected, std::function<void()> afterSuccess);
  void Offer();
  void Start(std::function<void()> afterSuccess, bool probe = false);
  void Parameter(int next, int value, int byteCount);
  void Header();
  void ReceiveWords();
  void LogWord(std::uint16_t word, std::int32_t offset);
  void LogVerdict();
  void Finished(bool majority);
  void Trailing();

  ReadMicrocode& microcode_;
  SelectedChip parameters_;
  SelectedChip pending_;  // the chip of a read that waits for an answer
  std::vector<std::uint16_t> words_;
  ReadJudgement verdict_;
  std::vector<KnownChip> knownChips_;
  std::string line_;  // reused for every word line
  std::size_t afterLastWord_ = 0;  // bytes received after the last word, kept or not
  std::uint8_t lastByte_ = 0;      // the newest of them
  std::function<void()> afterSuccess_;
  bool succeededLast_ = false;
  bool probe_ = false;  // the read under way is a probe's: its words are not shown
  bool probeAtLastWord_ = false;
  Asking asking_ = Asking::kNothing;
  VoltageCheck voltage_;  // of the read that waits for the voltage answer
};

}  // namespace vantrel
