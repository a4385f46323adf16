#pragma once
// The last two successful reads of each definition, kept for the run: Compare
// Reads, Check ROM Checksum's bank partner and the exports take them here.

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "readout/finished_read.h"

namespace vantrel {

class ReadHistory {
 public:
  // Keeps `read` as the last read of its definition; the read it replaces
  // becomes the previous one.
  void Record(FinishedRead read);

  // The last read of all; null before the first.
  const FinishedRead* Last() const { return last_; }
  // The read before the last read of the same definition; null when there is none.
  const FinishedRead* Previous() const;
  // The last read of the definition `fileIdent` of that start and word count;
  // null when it has not been read since the program started.
  const FinishedRead* LastOf(const std::string& fileIdent, std::int32_t romStart, std::size_t words) const;

 private:
  // Reads are comparable when they cover the same words of the same chip:
  // a definition edited to another start or count begins a history of its own.
  using Key = std::tuple<std::string, std::int32_t, std::size_t>;
  struct Pair {
    FinishedRead last;
    FinishedRead previous;
    bool hasPrevious = false;
  };
  std::map<Key, Pair> reads_;
  const FinishedRead* last_ = nullptr;
  const Pair* lastPair_ = nullptr;
};

}  // namespace vantrel
