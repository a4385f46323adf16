#pragma once
// The one driver of the board link. The core's objects do no I/O: fed bytes,
// ticks, commands and answers, they give back effects. The driver tells the
// cycle what it needs to know of the port and the window, runs one step,
// and applies the effects in order to the port, the log pane, the window and
// the boxes. A box or question waits until the step that asked for it has
// returned (`later`), and so do the effects after it; an answer goes back to
// the cycle, and its effects are applied in turn. A port open that settles
// later holds the effects after it in the same way, and keeps the button
// panel disabled meanwhile, so no command starts until the open has settled.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "board/command_cycle.h"
#include "board/port_selection.h"
#include "board/voltage_warning.h"
#include "drive/board_window.h"
#include "platform/effects.h"
#include "platform/file_dialogs.h"
#include "platform/log_pane.h"
#include "platform/message_boxes.h"
#include "platform/serial_port.h"

namespace vantrel {

class BoardDriver {
 public:
  // Runs `show` once the current step has returned: the window posts it to
  // its event loop; tests and the terminal may run it at once.
  using Later = std::function<void(std::function<void()> show)>;

  BoardDriver(CommandCycle& cycle, PortSelection& ports, SerialPort& port, LogPane& log, MessageBoxes& messages,
              BoardWindow& window, Later later);

  // Where the voltage question and the file questions are asked.
  void UseConfirmationDialog(ConfirmationDialog& dialog) { confirmation_ = &dialog; }
  void UseFileDialogs(FileDialogs& dialogs) { fileDialogs_ = &dialogs; }

  // Tells the cycle the facts, runs `step` and applies what it gives.
  void Run(const std::function<Effects()>& step);
  // Applies effects that a step has already given.
  void Apply(const Effects& effects);

  // The events of the port and the timer.
  void Received(std::string_view bytes);
  void Tick();
  // The open port failed; the port has closed itself.
  void PortLost();
  // A close request: true when the window may close now. A granted close
  // gives up the answer of an open still pending.
  bool CloseQuery();
  // A port open asked for has not settled yet.
  bool OpenPending() const { return pendingOpen_.has_value(); }

 private:
  void TellFacts();
  void ApplyFrom(const Effects& effects, std::size_t first);
  void Show(const Effect& effect);
  Response Ask(const Effect& effect);
  // True when the open has settled and its answer is applied; false while
  // it is pending.
  bool OpenPort(int comNumber);
  void AnswerOpen(bool opened);
  void OpenSettled(bool opened);

  CommandCycle& cycle_;
  PortSelection& ports_;
  SerialPort& port_;
  LogPane& log_;
  MessageBoxes& messages_;
  BoardWindow& window_;
  Later later_;
  ConfirmationDialog* confirmation_ = nullptr;
  FileDialogs* fileDialogs_ = nullptr;

  // The effects that follow a pending open, applied once it has settled.
  struct PendingOpen {
    std::shared_ptr<const Effects> effects;
    std::size_t next = 0;
  };
  std::optional<PendingOpen> pendingOpen_;
  bool panelEnabled_ = true;  // as the effects last left the panel
};

}  // namespace vantrel
