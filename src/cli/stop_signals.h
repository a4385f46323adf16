#pragma once
// The requests to stop that reach the tool as signals, and the standard
// descriptors they must not disturb. Plain POSIX: no event loop of its own,
// so that both the event loop and a prompt can wait on it.

namespace vantrel {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that
// no file or pipe the tool opens later takes its place (and the tool's own
// output goes nowhere instead of into it). Called before anything else opens
// a file.
void OpenClosedStandardDescriptors();

// Ctrl+C (SIGINT), SIGTERM, SIGHUP and a reader of the output that went away
// (SIGPIPE) each ask the tool to stop: they are counted, and each makes the
// wake descriptor readable until Drain. A broken pipe counts once; later
// writes to it fail quietly. One instance at a time; the default actions
// come back when it goes.
class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // Readable once a stop was asked for and not yet drained; -1 when the
  // signals could not be taken (they then act as by default).
  int WakeDescriptor() const;
  // The requests to stop so far.
  int Count() const;
  void Drain();
};

}  // namespace vantrel
