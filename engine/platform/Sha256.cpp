/*
 * Hashes bytes with SHA-256, through the software routine on the web build and libcrypto
 * elsewhere, and can spell the digest as text.
 */
#include "engine/platform/Sha256.h"

#ifdef __EMSCRIPTEN__
#include "engine/platform/Sha256Software.h"
#else
#include <openssl/evp.h>
#endif

namespace engine {

std::array<uint8_t, 32> Sha256(std::string_view data) {
#ifdef __EMSCRIPTEN__
  return Sha256Software(data);
#else
  std::array<uint8_t, 32> out{};
  unsigned int len = 0;
  EVP_Digest(data.data(), data.size(), out.data(), &len, EVP_sha256(), nullptr);
  return out;
#endif
}

std::string Sha256Hex(std::string_view data) {
  static const char* kHex = "0123456789abcdef";
  auto d = Sha256(data);
  std::string s(64, '0');
  for (size_t i = 0; i < d.size(); ++i) {
    // The high half of the byte comes first: 0xAF gives "af".
    s[2 * i] = kHex[d[i] >> 4];
    s[2 * i + 1] = kHex[d[i] & 15];
  }
  return s;
}

}  // namespace engine
