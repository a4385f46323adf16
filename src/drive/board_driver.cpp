/*
 * Drives the board core: before each step the cycle is told the port's state and developer mode,
 * then one core step runs and its effects are applied in order to the port, the window, the log
 * and the boxes. A message or question ends the walk through the effects. A copy of the effects
 * goes to `later_`, which shows the box, feeds any answer back through Run and resumes at the next
 * effect. A port open that reports pending ends the walk the same way: the rest waits in
 * `pendingOpen_` until the settle callback registered in the constructor resumes it.
 */
#include "drive/board_driver.h"

#include <memory>
#include <utility>

namespace vantrel {

BoardDriver::BoardDriver(CommandCycle& cycle, PortSelection& ports, SerialPort& port, LogPane& log,
                         MessageBoxes& messages, BoardWindow& window, Later later)
    : cycle_(cycle),
      ports_(ports),
      port_(port),
      log_(log),
      messages_(messages),
      window_(window),
      later_(std::move(later)) {
  // Registered once for the driver's life: every open that settles later reaches OpenSettled,
  // which ignores it when nothing waits any more.
  port_.OnOpenSettled([this](bool opened) { OpenSettled(opened); });
}

// Called before every step and again before resuming after a box or a settled open, since an
// answer or an open may have changed the port or developer mode in between.
void BoardDriver::TellFacts() {
  cycle_.TellPort(port_.IsOpen(), port_.ComNumber(), port_.DevicePath());
  cycle_.SetDeveloperMode(window_.DeveloperMode());
}

void BoardDriver::Run(const std::function<Effects()>& step) {
  TellFacts();
  Apply(step());
}

void BoardDriver::Received(std::string_view bytes) {
  Run([this, bytes] { return cycle_.Received(bytes); });
}

void BoardDriver::Tick() {
  Run([this] { return cycle_.Tick(); });
}

void BoardDriver::PortLost() {
  Run([this] { return ports_.PortLost(port_.LastOpenFailure()); });
}

bool BoardDriver::CloseQuery() {
  bool granted = true;
  // `granted` is captured by reference: FormCloseQuery sets it while giving its effects, and those
  // are applied before the value is read below.
  Run([this, &granted] { return cycle_.FormCloseQuery(granted); });
  if (granted) pendingOpen_.reset();  // the window goes: nothing waits for the open any more
  return granted;
}

void BoardDriver::Apply(const Effects& effects) { ApplyFrom(effects, 0); }

// Resumable from any index. A box or a pending open ends this call, and a later call starting just
// after that effect applies the rest; kinds not handled here go to ApplyLogEffect.
void BoardDriver::ApplyFrom(const Effects& effects, std::size_t first) {
  const std::vector<Effect>& list = effects.List();
  for (std::size_t i = first; i < list.size(); ++i) {
    const Effect& effect = list[i];
    switch (effect.kind) {
      case Effect::Kind::kMessage:
      case Effect::Kind::kAsk: {
        // The box opens once this step has returned; what follows it waits
        // for it, as it would behind a modal box.
        auto rest = std::make_shared<Effects>(effects);
        // The answer goes back to the cycle through Run, so the answer's effects start applying
        // before this list resumes at i + 1. Example: a question at index 1 of 4 resumes at index
        // 2.
        later_([this, rest, i] {
          const Effect& box = rest->List()[i];
          if (box.kind == Effect::Kind::kMessage) {
            Show(box);
          } else {
            const Response response = Ask(box);
            Run([this, &box, &response] { return cycle_.Answer(box.question, response); });
          }
          TellFacts();
          ApplyFrom(*rest, i + 1);
        });
        return;
      }
      case Effect::Kind::kSend: port_.PutString(effect.text); break;
      case Effect::Kind::kFlushInput: port_.FlushInBuffer(); break;
      case Effect::Kind::kProgressPosition: window_.SetProgressPosition(effect.number); break;
      case Effect::Kind::kProgressMaximum: window_.SetProgressMaximum(effect.number); break;
      case Effect::Kind::kPanel:
        panelEnabled_ = effect.flag;
        // While an open is pending the panel stays disabled. The wanted state is only remembered
        // and is restored when that open settles or is replaced.
        if (!pendingOpen_) window_.SetPanelEnabled(effect.flag);
        break;
      case Effect::Kind::kTimer: window_.SetTimerEnabled(effect.flag); break;
      case Effect::Kind::kTimerInterval: window_.SetTimerInterval(effect.number); break;
      case Effect::Kind::kPortLabel: window_.SetPortLabel(effect.text); break;
      case Effect::Kind::kCloseWindow: window_.CloseWindow(); break;
      case Effect::Kind::kOpenPort:
        if (!OpenPort(effect.number)) {
          // The rest of the list is kept with its resume index. An open at index 2 of 5 resumes at
          // 3 in OpenSettled.
          pendingOpen_ = PendingOpen{std::make_shared<const Effects>(effects), i + 1};
          return;
        }
        break;
      case Effect::Kind::kReadFinished: window_.ReadFinished(*effect.read); break;
      case Effect::Kind::kProbeFinished: window_.ProbeFinished(*effect.probe); break;
      default: ApplyLogEffect(effect, log_, messages_); break;
    }
  }
}

void BoardDriver::Show(const Effect& effect) { ApplyLogEffect(effect, log_, messages_); }

// A voltage or file question with no dialog set returns the default-constructed Response.
Response BoardDriver::Ask(const Effect& effect) {
  Response response;
  switch (effect.question) {
    case Question::kYesNo: response.yes = messages_.ConfirmYesNo(effect.text); break;
    case Question::kYesNoDefaultNo: response.yes = messages_.ConfirmYesNoDefaultNo(effect.text); break;
    case Question::kOkCancel: response.yes = messages_.ConfirmOkCancel(effect.text); break;
    case Question::kVoltage:
      if (confirmation_ != nullptr) {
        const std::optional<bool> ignore = confirmation_->Confirm(effect.text);
        // An empty result means declined. A value means accepted, and that value goes to
        // response.ignore.
        response.yes = ignore.has_value();
        response.ignore = ignore.value_or(false);
      }
      break;
    case Question::kOpenFile:
      if (fileDialogs_ != nullptr) {
        if (const std::optional<std::string> path = fileDialogs_->OpenFile(effect.dialog)) {
          response.yes = true;
          response.path = *path;
        }
      }
      break;
  }
  return response;
}

// The port opens where the driver runs; the selection hears how it went, at
// once or once the open has settled.
bool BoardDriver::OpenPort(int comNumber) {
  // A new open replaces one still pending, whose answer never comes; what
  // waited behind it goes with it (kOpenPort ends the steps that give it).
  const bool wasPending = std::exchange(pendingOpen_, std::nullopt).has_value();
  // SetComNumber may already open the port or leave the open pending. Open is tried only when it
  // finished without leaving the port open.
  PortOpening opening = port_.SetComNumber(comNumber);
  if (opening == PortOpening::kDone && !port_.IsOpen()) opening = port_.Open();
  if (opening == PortOpening::kPending) {
    // The user waits for the open as for a modal box: no command starts.
    window_.SetPanelEnabled(false);
    return false;
  }
  // Only a replaced pending open had disabled the panel, so only then is the remembered state put
  // back.
  if (wasPending) window_.SetPanelEnabled(panelEnabled_);
  AnswerOpen(opening == PortOpening::kDone);
  return true;
}

void BoardDriver::AnswerOpen(bool opened) {
  // The failure is read from the port before the step runs, and only when the open failed.
  const std::optional<PortOpenFailure> failure = opened ? std::nullopt : port_.LastOpenFailure();
  Run([this, opened, &failure] { return opened ? ports_.Opened() : ports_.NotOpened(failure); });
}

void BoardDriver::OpenSettled(bool opened) {
  // The pending entry is cleared before its effects are applied, so an open among them can start a
  // new pending one.
  if (!pendingOpen_) return;  // given up
  const PendingOpen pending = *std::exchange(pendingOpen_, std::nullopt);
  window_.SetPanelEnabled(panelEnabled_);
  AnswerOpen(opened);
  TellFacts();
  ApplyFrom(*pending.effects, pending.next);
}

}  // namespace vantrel
