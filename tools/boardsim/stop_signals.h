#pragma once
// SIGINT, SIGTERM and SIGHUP as something poll can wait for: a descriptor that
// becomes readable when one of them arrives. Only one may exist at a time.

namespace vantrel::boardsim {

class StopSignals {
 public:
  StopSignals();  // also ignores SIGPIPE
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  int Descriptor() const { return readEnd_; }

 private:
  int readEnd_ = -1;
  int writeEnd_ = -1;
};

}  // namespace vantrel::boardsim
