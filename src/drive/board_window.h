#pragma once
// What the board driver switches on the main window: the button panel, the
// progress bar, the 200 ms timer, the port label, and the deferred close.

#include <string_view>

#include "readout/finished_read.h"
#include "readout/probe_report.h"

namespace vantrel {

class BoardWindow {
 public:
  virtual ~BoardWindow() = default;

  virtual void SetPanelEnabled(bool enabled) = 0;  // rzPanel
  virtual void SetProgressPosition(int position) = 0;
  virtual void SetProgressMaximum(int maximum) = 0;

  virtual void SetTimerEnabled(bool enabled) = 0;  // rzTimer
  virtual void SetTimerInterval(int milliseconds) = 0;

  // Developer mode: the "Init FUG" button is visible. The driver tells the
  // board link, whose byte monitor it switches on.
  virtual bool DeveloperMode() const = 0;

  virtual void SetPortLabel(std::string_view text) = 0;
  // Closes the main window (the deferred close after a confirmed Stop).
  virtual void CloseWindow() = 0;

  // A read ended with "Success!" and the board's stop acknowledgement: its
  // words and its verdict, after the read's lines and before the question
  // that follows it. The majority of Read ROM three times (`read.majority`)
  // is told after its verdict; each of its three reads is told before as a
  // read.
  virtual void ReadFinished(const FinishedRead& read) = 0;
  // A probe of the socket ended with its report: its blocks and its reads.
  virtual void ProbeFinished(const ProbeResult& probe) = 0;
};

}  // namespace vantrel
