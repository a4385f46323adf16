#pragma once
// For gtest tests: a message box the script did not expect becomes a test
// failure that names it, and the test goes on (the box is answered No).

#include <gtest/gtest.h>

#include <string_view>

#include "scripted_messages.h"

namespace vantrel::fakes {

inline void FailTestOnUnexpectedBox(ScriptedMessages& messages) {
  messages.unexpected = [](std::string_view text) { ADD_FAILURE() << "unexpected message box: " << text; };
}

}  // namespace vantrel::fakes
