#pragma once
// Which log lines report a failure: a word of a read that differs from its
// reference word or has no code, a RAM register that read back wrong, and
// the verdict lines after a read that say it failed (Fail marks, a public
// image that differs, one value throughout, unstable words). The log pane
// shows them in a colour of their own; "0 Fail" and "no comparison data" are
// no failure.

#include <optional>
#include <string_view>
#include <utility>

namespace vantrel {

// The line holds the word "Fail" standing alone (not "Failed", not ">FAIL"),
// or is a verdict line that reports a failure.
bool MarkedFail(std::string_view line);

}  // namespace vantrel
