#include "boardsim/pc_connect.h"

namespace vantrel::boardsim {

Step PcConnect::Start() {
  return {{kPcConnectCode, version_}, Step::Outcome::Finished};
}

Step PcConnect::Receive(std::uint8_t) {
  // Never reached: the command is over with its reply.
  return {{}, Step::Outcome::NotExpected};
}

}  // namespace vantrel::boardsim
