// The software SHA-256 (the web build's) against the published test vectors and against
// libcrypto's digest (the desktop build's) over every length around the block boundaries.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Sha256.h"
#include "engine/platform/Sha256Software.h"

using namespace engine;

namespace {

std::string Hex(const std::array<uint8_t, 32>& d) {
  static const char* kHex = "0123456789abcdef";
  std::string s;
  for (uint8_t b : d) {
    s += kHex[b >> 4];
    s += kHex[b & 15];
  }
  return s;
}

TEST(Sha256Test, SoftwareDigestMatchesThePublishedVectors) {
  struct Case {
    std::string input;
    const char* digest;
  };
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input.substr(0, 20));
    EXPECT_EQ(Hex(Sha256Software(c.input)), c.digest);
  }
}

TEST(Sha256Test, SoftwareAndLibcryptoAgreeAcrossBlockBoundaries) {
  // Lengths 0..200 cover one, two and three blocks and every tail that does or does not leave
  // room for the length field; the bytes run through all 256 values.
  std::string data;
  for (int n = 0; n <= 200; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(Sha256Software(data), Sha256(data));
    data += static_cast<char>((n * 37 + 11) & 0xff);
  }
}

}  // namespace
