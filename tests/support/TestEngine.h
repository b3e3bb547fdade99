#pragma once
// A fresh headless engine per test, with its own temporary assets folder that the test can fill.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"

namespace test {

// A folder under the system temp dir, removed when the object goes.
class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("pahpad-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // Writes text to path()/relative, creating folders.
  std::filesystem::path Write(std::string_view relative, std::string_view text) const {
    std::filesystem::path p = path_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }

 private:
  std::filesystem::path path_;
};

class TestEngine {
 public:
  TestEngine() : engine_(Options(assets_.path())) {}
  engine::Engine& operator*() { return engine_; }
  engine::Engine* operator->() { return &engine_; }
  engine::Engine& engine() { return engine_; }
  const TempDir& assets() const { return assets_; }

  // Steps n frames of dt real seconds.
  void Frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) engine_.Step(dt);
  }

 private:
  static engine::EngineOptions Options(const std::filesystem::path& dir) {
    engine::EngineOptions o;
    o.assetsDir = dir;
    o.seed = 1234;
    return o;
  }
  TempDir assets_;  // declared first: it outlives the engine
  engine::Engine engine_;
};

}  // namespace test
