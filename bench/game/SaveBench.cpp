// Cost of a save: the player's state is saved after nearly every change, often mid-frame, so a
// save must not stall a frame. The file is the realistic size of a well-played save (~150 lines).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "game/save/SaveManager.h"
#include "game/save/TextDb.h"

namespace {

const char* const kCategories[] = {"Body", "Engine", "Head", "Proppler", "Wing-Middle", "Wings", "Flaps"};
const char* const kAttributes[] = {"Engine", "Battery", "Armor"};

std::filesystem::path FreshFolder(const char* name) {
  std::random_device rd;
  auto dir =
      std::filesystem::temp_directory_path() / (std::string("pahpad-bench-") + name + std::to_string(rd()));
  std::filesystem::create_directories(dir);
  return dir;
}

// Upgrades and parts of eight drone models: with the core fields, about 150 lines.
template <class Set>
void FillProgress(Set&& set) {
  for (int drone = 0; drone < 8; ++drone) {
    for (const char* a : kAttributes) set("Upgrades", std::string(a) + "_" + std::to_string(drone), "3");
    for (const char* c : kCategories) {
      set("Customization", "Eq_" + std::string(c) + "_" + std::to_string(drone), "1");
      set("Customization", "Unl_" + std::string(c) + "_" + std::to_string(drone), "0,1,2");
    }
  }
  set("Inventory", "FirstTimeAmmo", "0");
  set("Inventory", "TotalNitroSeconds", "10");
  set("Inventory", "NormalMissileAmmo", "6");
  set("Profile", "CommanderName", "\u0639\u0644\u06CC");
}

// The synchronous path: digest, text and the atomic write (temporary file, fsync, rename).
void BM_TextDbSave150Lines(benchmark::State& state) {
  const auto dir = FreshFolder("textdb");
  game::TextDbSecure::TextDb db(dir / "PlayerData.dat", "bench-password-23-chars");
  for (const char* s : {"Garage", "Economy", "Security", "Progression"})
    for (int i = 0; i < 4; ++i) db.SetValue(s, "Key" + std::to_string(i), "12345");
  FillProgress([&](const char* s, const std::string& k, const char* v) { db.SetValue(s, k, v); });
  int coins = 0;
  for (auto _ : state) {
    db.SetValue("Economy", "Coins", std::to_string(++coins));
    std::string r = db.Save(true);
    if (!r.empty()) state.SkipWithError(r.c_str());
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_TextDbSave150Lines)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

class SaveManagerFixture {
 public:
  explicit SaveManagerFixture(const char* name) : dir_(FreshFolder(name)) {
    engine::Log::SetMinLevel(engine::LogLevel::Error);
    engine::DataFolder::Set(dir_);
    engine::GameObject* go = engine_.CreateObject("SaveManager");
    go->SetActive(false);
    save_ = go->AddComponent<game::SaveManager>();
    save_->savePassword = "bench-password-23-chars";
    save_->coinsHashMask = 0x1234567;
    go->SetActive(true);
    FillProgress([&](const char* s, const std::string& k, const char* v) { save_->SetString(s, k, v); });
    save_->SaveAllData();
    save_->FlushSaves();
  }
  ~SaveManagerFixture() {
    save_->FlushSaves();
    std::filesystem::remove_all(dir_);
  }
  game::SaveManager& save() { return *save_; }

 private:
  std::filesystem::path dir_;
  engine::Engine engine_;
  game::SaveManager* save_ = nullptr;
};

// What a save costs the frame that asks for it: the write itself happens on the writer thread.
void BM_SaveAllDataMainThread(benchmark::State& state) {
  SaveManagerFixture f("main");
  for (auto _ : state) {
    ++f.save().coins;
    f.save().SaveAllData();
  }
}
BENCHMARK(BM_SaveAllDataMainThread)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A save until the file holds it: SaveAllData and a flush of the background write.
void BM_SaveAllDataUntilOnDisk(benchmark::State& state) {
  SaveManagerFixture f("disk");
  for (auto _ : state) {
    ++f.save().coins;
    f.save().SaveAllData();
    if (!f.save().FlushSaves()) state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_SaveAllDataUntilOnDisk)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
