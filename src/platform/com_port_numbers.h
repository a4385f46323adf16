#pragma once
// The COM port numbers the program offers and stores.

namespace vantrel {

inline constexpr int kMinComPort = 1;
inline constexpr int kMaxComPort = 255;

}  // namespace vantrel
