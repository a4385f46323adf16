/*
 * Keeps the last and previous read of each file ident, start and word count in a map: Record
 * shifts the stored last read into previous. last_ and lastPair_ point into the map's nodes, which
 * std::map never moves on insertion, so the pointers stay valid as later definitions are added.
 */
#include "readout/read_history.h"

namespace vantrel {

void ReadHistory::Record(FinishedRead read) {
  auto [entry, first] = reads_.try_emplace(Key{read.chip.sFileIdent, read.chip.iRomStart, read.words.size()});
  Pair& pair = entry->second;
  if (!first) {
    pair.previous = std::move(pair.last);
    pair.hasPrevious = true;
  }
  pair.last = std::move(read);
  last_ = &pair.last;
  lastPair_ = &pair;
}

const FinishedRead* ReadHistory::Previous() const {
  return lastPair_ != nullptr && lastPair_->hasPrevious ? &lastPair_->previous : nullptr;
}

const FinishedRead* ReadHistory::LastOf(const std::string& fileIdent, std::int32_t romStart, std::size_t words) const {
  const auto found = reads_.find(Key{fileIdent, romStart, words});
  return found == reads_.end() ? nullptr : &found->second.last;
}

}  // namespace vantrel
