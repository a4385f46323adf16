#pragma once
// The firmware re-flash: the "Re-Flash" button prepares the image's blocks,
// asks for confirmation and starts the boot loader command; states 100 to 111
// then talk to the board's boot loader one packet at a time.

#include <cstdint>

#include "board/command_cycle.h"
#include "board/transaction.h"
#include "firmware/fug_image.h"

namespace vantrel {

// Boot loader commands: the first byte of each packet.
enum BootCommand : std::uint8_t {
  cmdBtInit = 0x00,    // start a block: word address low, high
  cmdBtBuff = 0x01,    // four words into the buffer, each low, high
  cmdBtWrite = 0x02,   // write the buffer
  cmdBtVerify = 0x03,  // verify the written block
  cmdBtRDeep = 0x04,   // EEPROM read (not used here)
  cmdBtWTeep = 0x05,   // EEPROM write: two operand bytes follow in a packet of their own
  cmdBtExit = 0x06,    // leave the boot loader
};

// Status byte of the verify reply. Only bootNotVerified fails.
inline constexpr std::uint8_t bootNotVerified = 0xF0;
inline constexpr std::uint8_t bootVerified = 0x0F;

inline constexpr int kStateReflashFirst = 100;
inline constexpr int kStateReflashLast = 111;
// After success the PC Connect query follows after this wait.
inline constexpr int kReflashRestartMs = 1000;
inline constexpr const char* kRemoveRomsQuestion = "Before proceeding, make sure all ROM devices are removed\r\rContinue?";

class Reflash final : public Transaction {
 public:
  Reflash(CommandCycle& cycle, FugImage& image);

  // "Re-Flash": in developer mode the default firmware file, otherwise the one
  // the user chooses; the choice and "remove ROMs" are questions answered
  // through the cycle.
  [[nodiscard]] Effects flashButtClick();

  bool OwnsState(int iRZindex) const override;
  void OnReply() override;
  // Once a block has gone, the board holds neither firmware: it stays in its
  // boot loader until a re-flash succeeds. Logs that and what to do.
  bool OnInterrupted() override;
  void OnAnswer(Question question, const Response& response) override;

  // The last re-flash started ended with the board's exit after success.
  bool LastSucceeded() const { return succeeded_; }

 private:
  // The question the re-flash waits on.
  enum class Asking { kNothing, kFile, kRomsRemoved };

  void Begin();
  void Load(const std::string& path);
  void Go();
  void SendBlockStart();
  void doSendWords();
  void FirstBlockGoes();
  void Succeeded();
  void Failed();

  FugImage& image_;
  std::size_t iProgCount_ = 0;  // the block under way, from 0
  int iProgIndex_ = 0;          // the next word field of the block to send
  int iProgAddr_ = 0;           // the address of the block whose words have all gone
  // The first block has gone and the transfer has not ended yet.
  bool blocksGone_ = false;
  // What became of "fug.dat" when the first block went (developer mode).
  FugRemoval fugRemoval_ = FugRemoval::kNone;
  bool succeeded_ = false;
  Asking asking_ = Asking::kNothing;
};

}  // namespace vantrel
