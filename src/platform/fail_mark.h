#pragma once
// Which log lines carry a Fail mark: a word of a read that differs from its
// reference word or has no code, a RAM register that read back wrong. The
// log pane shows them in a colour of their own.

#include <string_view>

namespace vantrel {

// The line holds the word "Fail" standing alone (not "Failed", not ">FAIL").
bool MarkedFail(std::string_view line);

}  // namespace vantrel
