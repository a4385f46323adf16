#pragma once
// The one driver of the board link. The core's objects do no I/O: fed bytes,
// ticks, commands and answers, they give back effects. The driver tells the
// cycle what it needs to know of the port and the window, runs one step,
// and applies the effects in order to the port, the log pane, the window and
// the boxes. A box or question waits until the step that asked for it has
// returned (`later`), and so do the effects after it; an answer goes back to
// the cycle, and its effects are applied in turn.

#include <functional>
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
  void PortFailed();
  // A close request: true when the window may close now.
  bool CloseQuery();

 private:
  void TellFacts();
  void ApplyFrom(const Effects& effects, std::size_t first);
  void Show(const Effect& effect);
  Response Ask(const Effect& effect);
  void OpenPort(int comNumber);

  CommandCycle& cycle_;
  PortSelection& ports_;
  SerialPort& port_;
  LogPane& log_;
  MessageBoxes& messages_;
  BoardWindow& window_;
  Later later_;
  ConfirmationDialog* confirmation_ = nullptr;
  FileDialogs* fileDialogs_ = nullptr;
};

}  // namespace vantrel
