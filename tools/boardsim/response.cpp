/*
 * Joins the bytes of all writes in order, leaving out the pauses between them.
 */
#include "boardsim/response.h"

namespace vantrel::boardsim {

Bytes Response::AllBytes() const {
  Bytes all;
  for (const Write& write : writes) all.insert(all.end(), write.bytes.begin(), write.bytes.end());
  return all;
}

}  // namespace vantrel::boardsim
