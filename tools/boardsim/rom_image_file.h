#pragma once
// The chips that one --rom START=FILE places on the simulated board, in the
// forms the program's Export writes and calculator simulators load. The
// file's type tells its form:
//   .obj  an object file: lines "AAAA:WWWW" in octal, each word at START plus
//         its own address, in the banks its prefix names ("[0]", "[1]",
//         "[01]"; without one in both, as calculator simulators load it);
//         "#" starts a comment; START lies in the first bank
//   .bin  two bytes a word, low byte first, from START on
//   .hex  Intel HEX, two bytes a word, low byte first, at byte address
//         2 x offset from START
//   any other type: a comparison (.hfl) file or a text of hex words, one a
//         line, from START on
// Where no word is placed the board reads the blank word, as from an empty
// socket.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "boardsim/rom_image.h"

namespace vantrel::boardsim {

// The chips of the image file `name`, whose bytes are `fileBytes`, for
// START `start`: one for each run of consecutive addresses it gives. Throws
// std::runtime_error naming the file, the line where there is one, and what
// is wrong.
std::vector<RomImage> PlaceRomImage(std::uint32_t start, std::string_view fileBytes, const std::string& name);

// Reads the image file `path` and places it as PlaceRomImage does.
std::vector<RomImage> LoadRomImages(std::uint32_t start, const std::string& path);

}  // namespace vantrel::boardsim
