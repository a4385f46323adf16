#pragma once
// The file name the save dialogs propose: the chip's file ident and the time.

#include <string>
#include <string_view>

#include "readout/finished_read.h"

namespace vantrel {

// "1818-0229-67-20261213-010203.obj" for the ident "1818-0229-67" and the
// extension ".obj". Characters that cannot stand in a file name (path
// separators, control characters, the few that Windows refuses) become "_",
// so the name never reaches outside the folder the dialog opens in.
std::string ProposedFileName(std::string_view fileIdent, const LocalTime& time, std::string_view extension);

}  // namespace vantrel
