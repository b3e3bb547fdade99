#pragma once
// SHA-256 in plain C++ (FIPS 180-4), for builds without libcrypto (the web build). The desktop
// build keeps libcrypto's and a test holds both to the same digests.
#include <array>
#include <cstdint>
#include <string_view>

namespace engine {

std::array<uint8_t, 32> Sha256Software(std::string_view data);

}  // namespace engine
