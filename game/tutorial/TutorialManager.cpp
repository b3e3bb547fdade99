// The tutorial's start, its guided flow of five prompts, the button locks and the replay of the
// last prompt after a rewind.
#include "game/tutorial/TutorialManager.h"

#include <cmath>
#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "game/feedback/JuicyButton.h"
#include "game/menus/LockedButtonHelper.h"
#include "game/mission/DroneController.h"
#include "game/save/SaveManager.h"
#include "game/tutorial/TutorialPrompts.h"
#include "game/world/FinalTarget.h"

namespace game {

using engine::Vec2;
using GS = DroneController::GameState;

// Routines started from Start carry the tutorial. On level index 0, once a save manager exists,
// the menu buttons are locked and either the film or the guided flow begins. The flow awaits
// pop-ins, typing and time-scale ramps one after another and polls the mission controller or the
// pointer once a frame between them. It records its progress in step_, which the replay reads to
// decide whether to drop out, wait or run, because both use the same dialog, finger and time
// scale. Awake also registers a writer that dumps this progress, and OnDestroy removes it.
void TutorialManager::Reflect(engine::TypeBuilder<TutorialManager>& t) {
  t.Field("dialogPanel", &TutorialManager::dialogPanel)
      .Field("dialogText", &TutorialManager::dialogText)
      .Field("dialogPlaces", &TutorialManager::dialogPlaces)
      .Field("pointerFinger", &TutorialManager::pointerFinger)
      .Field("touchBlockerPanel", &TutorialManager::touchBlockerPanel)
      .Field("challengeButton", &TutorialManager::challengeButton)
      .Field("equipmentButton", &TutorialManager::equipmentButton)
      .Field("suppliesButton", &TutorialManager::suppliesButton)
      .Field("voiceAudioSource", &TutorialManager::voiceAudioSource)
      .Field("prepVoice", &TutorialManager::prepVoice)
      .Field("boostVoice", &TutorialManager::boostVoice)
      .Field("steerXVoice", &TutorialManager::steerXVoice)
      .Field("steerYVoice", &TutorialManager::steerYVoice)
      .Field("finalTargetVoice", &TutorialManager::finalTargetVoice)
      .Field("errorSoundClip", &TutorialManager::errorSoundClip)
      .Field("videoPanel", &TutorialManager::videoPanel)
      .Field("videoPlayer", &TutorialManager::videoPlayer)
      .Field("videoScreen", &TutorialManager::videoScreen)
      .Field("skipButton", &TutorialManager::skipButton)
      .Field("videoProgressSlider", &TutorialManager::videoProgressSlider)
      .Field("manualPlayButton", &TutorialManager::manualPlayButton);
}

void TutorialManager::Awake() {
  // An instance that fails the claim registers no writer, so stateWriterAdded_ stays false and its
  // OnDestroy leaves the "tutorial" entry of the claiming instance in place.
  if (!ClaimInstance(false)) return;
  // The callback captures this, so it must be removed before the component goes away.
  engine().AddStateWriter("tutorial", [this](engine::JsonWriter& w) { WriteState(w); });
  stateWriterAdded_ = true;
}

void TutorialManager::OnDestroy() {
  // Leaving the scene mid-tutorial never leaves the game slowed.
  SetTimeScale(1);
  if (stateWriterAdded_) engine().RemoveStateWriter("tutorial");
  stateWriterAdded_ = false;
}

namespace {

void SetActive(engine::GameObject* obj, bool active) {
  if (obj) obj->SetActive(active);
}

bool SaveExists() { return SaveManager::Instance() != nullptr; }

}  // namespace

void TutorialManager::Start() {
  if (manualPlayButton) {
    // Earlier listeners are dropped first, so that one click starts the film once.
    manualPlayButton->onClick.RemoveAllListeners();
    manualPlayButton->onClick.AddListener([this] { PlayVideoManually(); });
  }
  SetActive(touchBlockerPanel.get(), false);
  SetActive(dialogPanel.get(), false);
  ShowFinger(false);
  SetActive(videoPanel.get(), false);
  // The save manager may not exist yet, so the rest of the start runs as a routine that can wait
  // for it over several frames.
  StartRoutine(StartRoutineBody());
}

engine::Routine TutorialManager::StartRoutineBody() {
  while (!SaveExists()) co_await engine::NextFrame();
  // On other levels the start ends here: nothing is locked and step_ stays 0, which lets a replay
  // after a rewind run without waiting.
  if (SaveManager::Instance()->currentPlayingLevel != 0) co_return;
  SetButtonsLockState(true);
  isManualVideoPlay = false;
  engine::Preferences& prefs = engine::Preferences::Of(engine());
  if (prefs.GetInt(kHasSeenIntroVideoKey, 0) != 0) {
    StartRoutine(MasterTutorialFlow());
    co_return;
  }
  // The flag is stored before the film starts, so a run that is cut short during the film still
  // counts as having seen it, and the next one goes straight to the guided flow.
  prefs.SetInt(kHasSeenIntroVideoKey, 1);
  prefs.Save();
  StartRoutine(PlayVideoRoutine());
}

void TutorialManager::Update() {
  const DroneController* ctl = DroneController::Instance();
  if (!ctl || !manualPlayButton) return;
  // A latch: Update sets it and does not clear it, so a return to the menu states after a flight
  // does not bring the button back.
  if (ctl->state() == GS::Boosting || ctl->state() == GS::Flying) hasFirstDroneLaunched = true;
  // The film's button belongs to the launch site before the first launch: never over a launch
  // in preparation, and gone once a drone has flown.
  const bool show = !hasFirstDroneLaunched && ctl->flow().InMenuStates();
  if (manualPlayButton->gameObject().activeSelf() != show) manualPlayButton->gameObject().SetActive(show);
}

// ---- locks ------------------------------------------------------------------------------------

void TutorialManager::SetButtonsLockState(bool isLocked) {
  ApplyLock(challengeButton, isLocked);
  ApplyLock(equipmentButton, isLocked);
  ApplyLock(suppliesButton, isLocked);
  // Records what was asked for, even when one of the buttons is missing and ApplyLock skipped it.
  buttonsLocked_ = isLocked;
}

void TutorialManager::ApplyLock(LockableButton& lb, bool isLocked) {
  engine::Button* button = lb.button.get();
  if (!button) return;
  engine::GameObject& obj = button->gameObject();
  button->SetEnabled(!isLocked);
  if (auto* juicy = button->GetComponent<JuicyButton>()) juicy->SetEnabled(!isLocked);
  auto* helper = obj.GetComponent<LockedButtonHelper>();
  if (isLocked) {
    // Destroy takes effect later, so a lock soon after an unlock can still find the old helper.
    // Reusing that one would leave the button without a helper once it is gone, hence the fresh
    // one.
    if (!helper || helper->IsDestroyRequested()) helper = obj.AddComponent<LockedButtonHelper>();
    helper->onClick = [this] {
      // Both references are tested at the moment of the tap; if either is missing, the tap on a
      // locked button is silent.
      if (voiceAudioSource && errorSoundClip) voiceAudioSource->PlayOneShot(errorSoundClip);
    };
  } else if (helper) {
    engine().Destroy(helper);
  }
  auto* image = obj.GetComponent<engine::Image>();
  const engine::AssetRef<engine::Sprite>& sprite = isLocked ? lb.lockedSprite : lb.normalSprite;
  // A missing image or sprite costs the button its picture and tint change, but the lock itself is
  // already in place by now.
  if (!image || !sprite) return;
  image->SetSprite(sprite.asset);
  // The locked picture shows in its own colours; an unlocked button tints its picture again.
  if (isLocked)
    image->SetTint(engine::Color::White());
  else
    button->ApplyStateNow();
}

// ---- the guided flow --------------------------------------------------------------------------

int TutorialManager::ControllerState() const {
  const DroneController* ctl = DroneController::Instance();
  // With no controller the result is -1, which the flow's waits compare like a state: the wait for
  // launch preparation goes on, while the hold wait at step 7 ends.
  return ctl ? static_cast<int>(ctl->state()) : -1;
}

// Compares enum values as numbers, so the order of GameState matters: any state numbered after the
// given one also counts as reached.
bool TutorialManager::ControllerStateAtLeast(int state) const { return ControllerState() >= state; }

float TutorialManager::UnscaledNow() const { return static_cast<float>(time().unscaledTime); }

Vec2 TutorialManager::AnchorA() const {
  const engine::Input& in = input();
  // On a 1080 x 1920 screen this gives (540, 384), and AnchorB gives (540, 672), measured from the
  // bottom left.
  return {static_cast<float>(in.screenWidth() / 2), 0.2f * static_cast<float>(in.screenHeight())};
}

Vec2 TutorialManager::AnchorB() const {
  const engine::Input& in = input();
  return {static_cast<float>(in.screenWidth() / 2), 0.35f * static_cast<float>(in.screenHeight())};
}

void TutorialManager::ShowTargetArrows() {
  for (FinalTarget* t : engine().FindObjectsOfType<FinalTarget>())
    if (t->redArrowIndicator) t->redArrowIndicator->SetActive(true);
}

engine::Routine TutorialManager::MasterTutorialFlow() {
  using tutorial::kBoostPrompt, tutorial::kFinalTargetPrompt, tutorial::kPrepPrompt;
  using tutorial::kSteerXPrompt, tutorial::kSteerYPrompt;
  const auto launchPrep = static_cast<int>(GS::LaunchPrep);

  ++flowStarts_;
  // A step of 1 or more tells the replay that the guided flow now owns the dialog.
  step_ = 1;
  const Vec2 a = AnchorA();
  PlaceDialog(1);
  co_await JuicyPopIn(dialogPanel);

  step_ = 2;
  ShowFinger(false);
  shownPrompt_ = 1;
  co_await TypewriterAndVoice(kPrepPrompt, prepVoice);

  step_ = 3;
  PlaceFinger(a);
  ShowFinger(true);
  // If the player reached launch preparation while the prompt was still being typed, the loop ends
  // without waiting a frame.
  while (!ControllerStateAtLeast(launchPrep)) {
    SetFingerScale(GetJuicyClickScale(UnscaledNow()));
    co_await engine::NextFrame();
  }

  step_ = 4;
  co_await JuicyPopOut(dialogPanel);

  step_ = 5;
  ShowFinger(false);
  PlaceDialog(2);
  co_await JuicyPopIn(dialogPanel);

  step_ = 6;
  shownPrompt_ = 2;
  co_await TypewriterAndVoice(kBoostPrompt, boostVoice);

  step_ = 7;
  PlaceFinger(a);
  ShowFinger(true);
  while (true) {
    const int s = ControllerState();
    // Both preparation and boosting keep the hold gesture on show; any other state moves the flow
    // on.
    if (s != static_cast<int>(GS::LaunchPrep) && s != static_cast<int>(GS::Boosting)) break;
    SetFingerScale(GetJuicyHoldScale(UnscaledNow()));
    co_await engine::NextFrame();
  }

  step_ = 8;
  co_await JuicyPopOut(dialogPanel);

  step_ = 9;
  ShowFinger(false);
  // The hold loop can end at any point of its pulse, and DragPrompt sets no scale, so the finger
  // is brought back to full size here.
  SetFingerScale(1);
  co_await engine::Seconds(1);

  co_await DragPrompt(10, 3, kSteerXPrompt, steerXVoice, Vec2(1, 0));
  step_ = 17;
  co_await engine::Seconds(1.5);
  co_await DragPrompt(18, 4, kSteerYPrompt, steerYVoice, Vec2(0, 1));
  step_ = 25;
  co_await engine::Seconds(1.2);

  step_ = 26;
  PlaceDialog(5);
  co_await JuicyPopIn(dialogPanel);
  step_ = 27;
  ShowFinger(false);
  co_await SmoothTimeScale(0.15f, 1);
  // From this step on, a rewind no longer drops its replay but queues it until the flow is done.
  step_ = kFinalPromptStep;
  ShowTargetArrows();
  shownPrompt_ = 5;
  co_await TypewriterAndVoice(kFinalTargetPrompt, finalTargetVoice);
  step_ = 29;
  // Real time, because the game is running at 0.15: the same 1.5 seconds of game time would last
  // 10 real seconds.
  co_await engine::SecondsRealtime(1.5);
  step_ = 30;
  co_await JuicyPopOut(dialogPanel);
  step_ = 31;
  co_await SmoothTimeScale(1, 1);
  step_ = 32;
  SetButtonsLockState(false);
  // Releases a replay that is waiting in ReplayFinalTutorialRoutine, so it must come after the
  // last use of the dialog and the time scale.
  step_ = kStepDone;
}

engine::Routine TutorialManager::DragPrompt(int firstStep, int prompt, Lines lines,
                                            engine::AssetRef<engine::AudioClip> voice, Vec2 axis) {
  const Vec2 b = AnchorB();
  // The axis must be a unit vector along x or y: it picks the input axis here, steers the finger's
  // sweep and measures the travel below.
  const char* axisName = axis.x != 0 ? "Mouse X" : "Mouse Y";
  step_ = firstStep;
  PlaceDialog(prompt);
  co_await JuicyPopIn(dialogPanel);
  step_ = firstStep + 1;
  co_await SmoothTimeScale(0, 0.5f);
  step_ = firstStep + 2;
  shownPrompt_ = prompt;
  co_await TypewriterAndVoice(lines, voice);
  step_ = firstStep + 3;
  co_await SmoothTimeScale(0.1f, 0.5f);

  step_ = firstStep + 4;
  ShowFinger(true);
  // On a screen 1080 pixels wide this is 32.4 pixels. The width is the measure for the vertical
  // drag too.
  const float minTravel = kDragMinTravel * static_cast<float>(input().screenWidth());
  std::optional<Vec2> heldFrom;  // where the pointer was when this step first saw it held
  for (bool done = false; !done;) {
    // Around x = 540 the sideways sweep runs from 390 to 690, one full swing in about 1.57 real
    // seconds.
    PlaceFinger(b + axis * (kSweepAmplitude * std::sin(kSweepRate * UnscaledNow())));
    const engine::Input& in = input();
    if (!in.GetMouseButton(0)) {
      // Letting go discards the travel so far, so several short taps do not add up to a drag.
      heldFrom.reset();
    } else {
      // A pointer already held when the step begins is measured from where it is now. A new press
      // restarts the measure even if no frame saw the pointer released in between.
      if (!heldFrom || in.GetMouseButtonDown(0)) heldFrom = in.mousePosition();
      // Net distance from the start along the axis, in either direction: 20 pixels right and 20
      // back left count as 0, not 40.
      const float travel = std::abs(glm::dot(in.mousePosition() - *heldFrom, axis));
      // Both tests must pass in the same frame, so a pointer that has gone far enough but rests
      // does not finish the step until it moves again.
      if (std::abs(in.GetAxis(axisName)) > kDragAxisThreshold && travel >= minTravel) done = true;
    }
    co_await engine::NextFrame();
  }

  step_ = firstStep + 5;
  co_await JuicyPopOut(dialogPanel);
  step_ = firstStep + 6;
  ShowFinger(false);
  co_await SmoothTimeScale(1, 1);
}

void TutorialManager::ReplayFinalTutorial() {
  // A disabled tutorial ignores the rewind.
  if (!isActiveAndEnabled()) return;
  // Two rewinds in quick succession type the prompt once, not twice over each other.
  if (replayRoutine_.IsRunning()) StopRoutine(replayRoutine_);
  replayRoutine_ = StartRoutine(ReplayFinalTutorialRoutine());
}

// Steps 1 to 27 drop the replay, 28 to 32 make it wait, and 0 (no guided flow started) or 33
// (ended) let it run at once.
engine::Routine TutorialManager::ReplayFinalTutorialRoutine() {
  // The guided flow owns the dialog and the time scale until it ends. A rewind before it has
  // typed the last prompt is answered by that prompt itself; a later one waits for its end.
  if (step_ >= 1 && step_ < kFinalPromptStep) co_return;
  while (step_ >= 1 && step_ < kStepDone) co_await engine::NextFrame();
  PlaceDialog(5);
  co_await JuicyPopIn(dialogPanel);
  ShowFinger(false);
  co_await SmoothTimeScale(0.15f, 1);
  shownPrompt_ = 5;
  co_await TypewriterAndVoice(tutorial::kFinalTargetPrompt, finalTargetVoice);
  co_await engine::SecondsRealtime(1.5);
  co_await JuicyPopOut(dialogPanel);
  co_await SmoothTimeScale(1, 1);
}

// ---- the dialog and the finger -----------------------------------------------------------------

void TutorialManager::PlaceDialog(int prompt) {
  // Prompts count from 1 and the list from 0, so prompt 5 needs at least five places.
  if (prompt < 1 || static_cast<size_t>(prompt) > dialogPlaces.size() || !dialogPanel) return;
  auto* rect = dialogPanel->GetComponent<engine::RectTransform>();
  if (!rect) return;
  const Vec2 place = dialogPlaces[static_cast<size_t>(prompt - 1)];
  // Both anchors get the same height, so the dialog keeps its own height instead of stretching
  // with the screen; its horizontal anchors are left alone.
  rect->anchorMin.y = rect->anchorMax.y = place.x;
  rect->anchoredPosition.y = place.y;
}

bool TutorialManager::isFingerShown() const {
  return pointerFinger && pointerFinger->gameObject().activeSelf();
}

void TutorialManager::ShowFinger(bool shown) {
  if (pointerFinger) pointerFinger->gameObject().SetActive(shown);
}

void TutorialManager::PlaceFinger(Vec2 screenPixels) {
  // Kept in screen pixels and stored even without a finger object, so fingerPosition and the state
  // dump still follow the flow.
  fingerAt_ = screenPixels;
  if (!pointerFinger) return;
  // The canvas above it, not canvas(): that one is known only once a shown finger is laid out.
  const auto* canvas = pointerFinger->GetComponentInParent<engine::Canvas>();
  const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1;
  // anchoredPosition is in canvas units: at a scale factor of 2, pixel 540 becomes 270. Without a
  // canvas or a positive factor, pixels are used as they are.
  pointerFinger->anchoredPosition = screenPixels / scale;
}

void TutorialManager::SetFingerScale(float s) {
  fingerScale_ = s;
  if (pointerFinger) pointerFinger->transform().SetLocalScale(engine::Vec3(s, s, 1));
}

// ---- state dump -------------------------------------------------------------------------------

void TutorialManager::WriteState(engine::JsonWriter& w) const {
  // Every BeginObject and BeginArray needs its matching end, and each reference is tested first,
  // so the dump also works in a scene that leaves the optional objects out.
  w.BeginObject();
  w.Field("step", step_);
  w.Field("flowStarts", flowStarts_);
  w.Field("prompt", shownPrompt_);
  w.Field("typing", isTyping_);
  w.Key("finger").BeginObject();
  w.Field("shown", isFingerShown());
  w.Key("position").BeginArray().Number(fingerAt_.x).Number(fingerAt_.y).EndArray();
  w.Field("scale", fingerScale_);
  w.EndObject();
  w.Field("timeScale", time().timeScale);
  w.Field("physicsStep", time().fixedDeltaTime);
  w.Field("buttonsLocked", buttonsLocked_);
  w.Field("filmPlaying", isFilmPlaying_);
  // On show now: the button itself and the film's panel around it.
  w.Field("skipShown", skipButton && skipButton->gameObject().activeInHierarchy());
  w.Field("filmTime", videoPlayer ? videoPlayer->time() : 0.0);
  w.Field("blockerShown", touchBlockerPanel && touchBlockerPanel->activeSelf());
  w.EndObject();
}

}  // namespace game
