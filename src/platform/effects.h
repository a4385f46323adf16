#pragma once
// What a core step asks of the front end, in the order it is to happen. The
// core does no I/O of its own: it takes bytes, ticks, commands and answers,
// and gives these back. A driver in the shell applies them to the port, the
// log pane, the timer, the window and the boxes.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog_settings.h"

namespace vantrel {

struct FinishedRead;  // readout/finished_read.h
struct ProbeResult;   // readout/probe_report.h

// Result kinds of a command's log line: indexes into aResults.
enum ResultKind : int { iresFail = 0, iresOk = 1, iresCancel = 2 };
inline constexpr const char* aResults[] = {" >FAIL", " >OK", " >CANCEL"};

// The box a message shows in: all have one OK button.
enum class Box {
  kMessage,      // a plain message
  kInformation,  // the information icon
  kError,        // the error icon
};

// A question the asking object waits on, in a state of its own, until the
// front end hands the answer back. Never a nested wait inside a step.
enum class Question {
  kYesNo,     // the question icon, Yes and No: Yes answers true
  kYesNoDefaultNo,  // the same, with No as the default button: the safe answer to a risky offer
  kOkCancel,  // the question icon, OK and Cancel: OK answers true
  kVoltage,   // the confirmation dialog with "Ignore these messages"
  kOpenFile,  // a file to open, as `dialog` describes it
};

// What the user gave to a question.
struct Response {
  bool yes = false;     // Yes or OK (kOpenFile: a file was chosen)
  bool ignore = false;  // kVoltage: "Ignore these messages" was ticked
  std::string path;     // kOpenFile: the file chosen
};

struct Effect {
  enum class Kind {
    kSend,              // `text`: bytes for the board, unchanged
    kFlushInput,        // drop what the port has received and not yet handed on
    kLine,              // `text`: a new log line
    kResult,            // `number` (ResultKind): the result word after a "..." line, then an empty line
    kBeginLogUpdate,    // the log pane is not redrawn until the matching kEndLogUpdate
    kEndLogUpdate,
    kMessage,           // `box`, `text`
    kAsk,               // `question`, `text`, `dialog`
    kProgressPosition,  // `number`
    kProgressMaximum,   // `number`
    kPanel,             // `flag`: the button panel enabled
    kTimer,             // `flag`: the tick timer running
    kTimerInterval,     // `number`: milliseconds between ticks
    kPortLabel,         // `text`
    kCloseWindow,
    kOpenPort,          // `number`: open that COM port and tell the asking object how it went
    kReadFinished,      // `read`: a read ended with "Success!", with its verdict
    kProbeFinished,     // `probe`: a probe of the socket ended with its report
  };

  Kind kind = Kind::kLine;
  std::string text;
  int number = 0;
  bool flag = false;
  Box box = Box::kMessage;
  Question question = Question::kYesNo;
  OpenDialogSettings dialog;
  std::shared_ptr<const FinishedRead> read;
  std::shared_ptr<const ProbeResult> probe;
};

// The effects of one step, appended in order.
class Effects {
 public:
  void Send(std::string_view bytes) { Add(Effect::Kind::kSend).text = bytes; }
  void Send(std::uint8_t byte) { Add(Effect::Kind::kSend).text.assign(1, static_cast<char>(byte)); }
  void FlushInput() { Add(Effect::Kind::kFlushInput); }
  void Line(std::string_view text) { Add(Effect::Kind::kLine).text = text; }
  void Result(int kind) { Add(Effect::Kind::kResult).number = kind; }
  void BeginLogUpdate() { Add(Effect::Kind::kBeginLogUpdate); }
  void EndLogUpdate() { Add(Effect::Kind::kEndLogUpdate); }
  void Message(Box box, std::string_view text) {
    Effect& effect = Add(Effect::Kind::kMessage);
    effect.box = box;
    effect.text = text;
  }
  void Ask(Question question, std::string_view text, const OpenDialogSettings& dialog = {}) {
    Effect& effect = Add(Effect::Kind::kAsk);
    effect.question = question;
    effect.text = text;
    effect.dialog = dialog;
  }
  void ProgressPosition(int position) { Add(Effect::Kind::kProgressPosition).number = position; }
  void ProgressMaximum(int maximum) { Add(Effect::Kind::kProgressMaximum).number = maximum; }
  void Panel(bool enabled) { Add(Effect::Kind::kPanel).flag = enabled; }
  void Timer(bool running) { Add(Effect::Kind::kTimer).flag = running; }
  void TimerInterval(int milliseconds) { Add(Effect::Kind::kTimerInterval).number = milliseconds; }
  void PortLabel(std::string_view text) { Add(Effect::Kind::kPortLabel).text = text; }
  void CloseWindow() { Add(Effect::Kind::kCloseWindow); }
  void OpenPort(int comNumber) { Add(Effect::Kind::kOpenPort).number = comNumber; }
  void ReadFinished(std::shared_ptr<const FinishedRead> read) { Add(Effect::Kind::kReadFinished).read = std::move(read); }
  void ProbeFinished(std::shared_ptr<const ProbeResult> probe) {
    Add(Effect::Kind::kProbeFinished).probe = std::move(probe);
  }

  // The effects of another step, after these.
  void Append(const Effects& more) { list_.insert(list_.end(), more.list_.begin(), more.list_.end()); }

  const std::vector<Effect>& List() const { return list_; }
  bool Empty() const { return list_.empty(); }
  auto begin() const { return list_.begin(); }
  auto end() const { return list_.end(); }

 private:
  Effect& Add(Effect::Kind kind) {
    Effect& effect = list_.emplace_back();
    effect.kind = kind;
    return effect;
  }

  std::vector<Effect> list_;
};

class LogPane;
class MessageBoxes;

// Applies `effect` when it is a log or message effect (kLine, kResult, the
// log updates, kMessage); true when it was one. Drivers take the rest.
bool ApplyLogEffect(const Effect& effect, LogPane& log, MessageBoxes& messages);
// The log lines, result words and message boxes of a catalogue, readout or
// listing command, shown in the order the command gave them.
void ApplyLogEffects(const Effects& effects, LogPane& log, MessageBoxes& messages);

// The log lines of `effects`, in order: what tests and the command line read.
std::vector<std::string> LinesOf(const Effects& effects);

}  // namespace vantrel
