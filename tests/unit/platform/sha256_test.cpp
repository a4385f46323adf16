/*
 * Checks the one-call Sha256Hex against fixed message and digest pairs, then checks that the
 * incremental Sha256, fed through Add in pieces and closed with Finish, gives the same digest for
 * every piece size tried.
 */
#include "platform/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace vantrel {
namespace {

struct Vector {
  const char* name;
  std::string message;
  const char* digest;
};

// The test vectors of FIPS 180-2 and the NIST examples, plus a message that
// spans several blocks with every byte value.
std::vector<Vector> Vectors() {
  // Three runs of 0 to 255 make 768 bytes, twelve 64-byte blocks.
  std::string allBytes;
  for (int round = 0; round < 3; ++round) {
    for (int value = 0; value < 256; ++value) allBytes.push_back(static_cast<char>(value));
  }
  return {
      {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"448 bits", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"896 bits",
       "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      {"a million a", std::string(1'000'000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
      {"every byte three times", allBytes, "f3a25aa93aa2fbba28d79260535bbd6a5eb0fc1c24a8b0f04e12b484c1dfe363"},
  };
}

TEST(Sha256Test, StandardVectors) {
  for (const Vector& vector : Vectors()) EXPECT_EQ(Sha256Hex(vector.message), vector.digest) << vector.name;
}

TEST(Sha256Test, PiecesOfAnySizeGiveTheDigestOfTheWhole) {
  for (const Vector& vector : Vectors()) {
    // Sizes below, at and above the 64-byte block make Add keep partial blocks across calls.
    for (const std::size_t piece : {1u, 3u, 55u, 56u, 63u, 64u, 65u, 1000u}) {
      Sha256 hash;
      // substr clips the last piece to what is left.
      for (std::size_t at = 0; at < vector.message.size(); at += piece) hash.Add(std::string_view(vector.message).substr(at, piece));
      std::string hex;
      // The digest is turned into hex here, high nibble first, so the incremental path is checked
      // apart from Sha256Hex.
      for (const std::uint8_t byte : hash.Finish()) {
        static constexpr char kDigits[] = "0123456789abcdef";
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
      }
      EXPECT_EQ(hex, vector.digest) << vector.name << " in pieces of " << piece;
    }
  }
}

}  // namespace
}  // namespace vantrel
