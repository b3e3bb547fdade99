#pragma once
// The panel shown before a launch: the mission number, the place (the places repeat in rotation
// over the levels) and the level's news line. Hidden for the flight, when the in-flight
// statistics take its place.
#include <string>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"

namespace game {

class LevelInfoUI : public engine::Component, public engine::SingleInstance<LevelInfoUI> {
 public:
  engine::Ref<engine::GameObject> uiContainer;
  engine::Ref<engine::GameObject> levelNumberText;
  engine::Ref<engine::GameObject> locationText;
  engine::Ref<engine::GameObject> newsPanel;
  engine::Ref<engine::GameObject> newsTextUI;
  // One per level index, logical order.
  std::vector<std::string> newsTexts;
  engine::Ref<engine::GameObject> gameplayStatsPanel;
  // Logical order, shaped when shown.
  std::vector<std::string> levelLocations = {"پایگاه صحرایی", "تاسیسات کوهستانی", "اسکله متروکه",
                                             "مقر فرماندهی",  "پالایشگاه سوخت",   "کمپ دشمن",
                                             "زندان مرزی"};

  static constexpr const char* kMissionWord = " ماموریت ";
  static constexpr const char* kUnknownArea = "منطقه نامشخص";
  static constexpr const char* kNoNews = "خبر جدیدی وجود ندارد";

  static void Reflect(engine::TypeBuilder<LevelInfoUI>& t);

  void Awake() override;
  void Start() override;

  void UpdateInfo();
  void ShowJuicy();
  void HideJuicy();

 private:
  engine::Routine WaitForSaveRoutine();
  void SetShown(bool shown);
};

}  // namespace game
