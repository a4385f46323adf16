#pragma once
// What the board link switches on a terminal: the 200 ms timer (a QTimer),
// a progress bar on standard error when that is a terminal, and the close
// that a confirmed Stop asks for. The button panel has no buttons here: its
// enabling tells that a command has ended. A finished read goes to the session.

#include <QTimer>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "drive/board_window.h"

namespace vantrel {

class TerminalBoardWindow final : public BoardWindow {
 public:
  // `developerMode`: vntfug.dat lies in the program folder, as for the window.
  explicit TerminalBoardWindow(bool developerMode);

  void OnTick(std::function<void()> tick);
  // Told whenever the panel is enabled again: a command may have ended.
  void OnPanelEnabled(std::function<void()> enabled) { panelEnabled_ = std::move(enabled); }
  void OnClose(std::function<void()> close) { close_ = std::move(close); }
  using ReadFinishedHandler = std::function<void(const FinishedRead& read)>;
  void OnReadFinished(ReadFinishedHandler finished) { readFinished_ = std::move(finished); }
  void OnProbeFinished(std::function<void(const ProbeResult&)> finished) { probeFinished_ = std::move(finished); }

  void SetPanelEnabled(bool enabled) override;
  void SetProgressPosition(int position) override;
  void SetProgressMaximum(int maximum) override;
  void SetTimerEnabled(bool enabled) override;
  void SetTimerInterval(int milliseconds) override { timer_.setInterval(milliseconds); }
  bool DeveloperMode() const override { return developerMode_; }
  void SetPortLabel(std::string_view) override {}
  void CloseWindow() override;
  void ReadFinished(const FinishedRead& read) override;
  void ProbeFinished(const ProbeResult& probe) override {
    if (probeFinished_) probeFinished_(probe);
  }

  // The progress bar: `unit` names what it counts ("words", "blocks").
  void ShowProgress(int done, int total, const char* unit);
  // Clears the bar's line, so that other text can be written.
  void EraseProgress();

 private:
  QTimer timer_;
  bool developerMode_;
  bool barShown_ = false;
  int maximum_ = 0;
  std::function<void()> panelEnabled_;
  std::function<void()> close_;
  ReadFinishedHandler readFinished_;
  std::function<void(const ProbeResult&)> probeFinished_;
};

}  // namespace vantrel
