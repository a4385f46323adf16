/*
 * Passes the board link's window calls on to a terminal. The timer runs the tick given to OnTick.
 * Panel enabling, close, finished reads and finished probes go to the session's handlers when they
 * are set. Word progress is drawn as a bar on standard error, and EraseProgress clears that bar's
 * line before other text is written.
 */
#include "cli/terminal_board_window.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace vantrel {
namespace {

constexpr int kBarWidth = 40;

bool ErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

}  // namespace

TerminalBoardWindow::TerminalBoardWindow(bool developerMode) : developerMode_(developerMode) {}

void TerminalBoardWindow::OnTick(std::function<void()> tick) {
  QObject::connect(&timer_, &QTimer::timeout, std::move(tick));
}

void TerminalBoardWindow::SetPanelEnabled(bool enabled) {
  // Only enabling is passed on: a panel being disabled tells the session nothing.
  if (enabled && panelEnabled_) panelEnabled_();
}

void TerminalBoardWindow::SetProgressPosition(int position) {
  // Nothing is drawn until SetProgressMaximum has given a maximum above 0, and position 0 draws no
  // empty bar.
  if (maximum_ > 0 && position > 0) ShowProgress(position, maximum_, "words");
}

void TerminalBoardWindow::SetProgressMaximum(int maximum) { maximum_ = maximum; }

void TerminalBoardWindow::SetTimerEnabled(bool enabled) {
  // As the window's timer: enabling a running timer does not restart its period.
  if (!enabled) {
    timer_.stop();
  } else if (!timer_.isActive()) {
    timer_.start();
  }
}

void TerminalBoardWindow::CloseWindow() {
  if (close_) close_();
}

void TerminalBoardWindow::ReadFinished(const FinishedRead& read) {
  if (readFinished_) readFinished_(read);
}

void TerminalBoardWindow::ShowProgress(int done, int total, const char* unit) {
  if (!ErrorIsTerminal() || total <= 0) return;
  // For example, done 3 of total 12 fills 40 * 3 / 12 = 10 cells. The long long keeps 40 * done
  // from overflowing, and the min below clamps the bar when done exceeds total.
  const int filled = static_cast<int>(static_cast<long long>(kBarWidth) * done / total);
  std::string bar(static_cast<std::size_t>(kBarWidth), ' ');
  bar.replace(0, static_cast<std::size_t>(std::min(filled, kBarWidth)), static_cast<std::size_t>(std::min(filled, kBarWidth)), '#');
  // The carriage return goes back to the start of the line, and ESC [K erases whatever a longer
  // earlier bar left after the text.
  std::fprintf(stderr, "\r[%s] %d/%d %s\x1b[K", bar.c_str(), done, total, unit);
  std::fflush(stderr);
  barShown_ = true;
}

void TerminalBoardWindow::EraseProgress() {
  if (!barShown_) return;
  barShown_ = false;
  std::fputs("\r\x1b[K", stderr);
  std::fflush(stderr);
}

}  // namespace vantrel
