#pragma once
// The guided first mission. On level index 0 it locks three menu buttons, plays the intro film on
// the very first run of the game, then walks the player through one mission in five prompts: a
// dialog pops in, its two lines are typed with a voice-over, a pointer finger mimes the gesture
// and the game slows or freezes while the player reads. It moves on by watching the mission
// controller's state and the pointer; it never drives the mission itself. On every level it
// re-shows the last prompt after a rewind.
//
// One per main scene. Everything runs on real time (the pop-ins, the typing, the finger, the
// film), so the tutorial keeps moving while the game is frozen; the waits after each gesture are
// in game time.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"
#include "engine/math/Math.h"
#include "game/tutorial/LockableButton.h"

namespace engine {
class AudioClip;
class AudioSource;
class Button;
class JsonWriter;
class RawImage;
class RectTransform;
class Slider;
class Text;
class VideoPlayer;
}  // namespace engine

namespace game {

class TutorialManager : public engine::Component, public engine::SingleInstance<TutorialManager> {
 public:
  static constexpr const char* kHasSeenIntroVideoKey = "HasSeenIntroVideo";
  static constexpr float kTypingPause = 0.3f;      // real seconds before the first character
  static constexpr float kSecondsPerChar = 0.02f;  // real seconds per typed character
  static constexpr float kPopInDuration = 0.4f;    // unscaled seconds
  static constexpr float kPopOutDuration = 0.15f;  // unscaled seconds
  static constexpr float kPhysicsStepPerScale = 0.02f;
  static constexpr float kSkipButtonDelay = 10;  // unscaled seconds of film
  // The finger's sweep for the steering prompts, in pixels, and its angular rate per second.
  static constexpr float kSweepAmplitude = 150;
  static constexpr float kSweepRate = 4;
  // How far the pointer must move in one frame on its axis ("Mouse X" or "Mouse Y") to count as a
  // drag.
  static constexpr float kDragAxisThreshold = 0.15f;
  // And how far along that axis, as a fraction of the screen's width, the held pointer must have
  // gone in all since the drag prompt first saw it held: a drag the player means, not the jitter
  // of a tap (the axis reads pixels x 0.1, so two pixels in a frame pass its threshold).
  static constexpr float kDragMinTravel = 0.03f;

  using Lines = std::array<std::string_view, 2>;

  bool hasFirstDroneLaunched = false;
  engine::Ref<engine::GameObject> dialogPanel;
  engine::Ref<engine::Text> dialogText;
  // Where the dialog stands for each prompt, 1 to 5 (the replay of the last one too), so that it
  // hides nothing the prompt's screen shows: x is the height of its anchor as a fraction of the
  // screen (0 the bottom, 1 the top), y the offset of its middle from there in UI units. A prompt
  // past the list leaves the dialog where it is.
  std::vector<engine::Vec2> dialogPlaces;
  // Placed in screen pixels: its canvas's bottom-left corner is the screen's.
  engine::Ref<engine::RectTransform> pointerFinger;
  engine::Ref<engine::GameObject> touchBlockerPanel;
  LockableButton challengeButton;
  LockableButton equipmentButton;
  LockableButton suppliesButton;
  engine::Ref<engine::AudioSource> voiceAudioSource;
  engine::AssetRef<engine::AudioClip> prepVoice;
  engine::AssetRef<engine::AudioClip> boostVoice;
  engine::AssetRef<engine::AudioClip> steerXVoice;
  engine::AssetRef<engine::AudioClip> steerYVoice;
  engine::AssetRef<engine::AudioClip> finalTargetVoice;
  // Found when the film starts: the level's ambient sound, muted while it plays.
  engine::Ref<engine::AudioSource> currentLevelAudio;
  engine::AssetRef<engine::AudioClip> errorSoundClip;
  engine::Ref<engine::GameObject> videoPanel;
  engine::Ref<engine::VideoPlayer> videoPlayer;
  // Shows the film's picture; optional.
  engine::Ref<engine::RawImage> videoScreen;
  engine::Ref<engine::Button> skipButton;
  engine::Ref<engine::Slider> videoProgressSlider;
  engine::Ref<engine::Button> manualPlayButton;
  bool isVideoSkipped = false;
  bool isManualVideoPlay = false;

  static void Reflect(engine::TypeBuilder<TutorialManager>& t);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // ---- flow ----------------------------------------------------------------------------------
  void SetButtonsLockState(bool isLocked);
  void ApplyLock(LockableButton& lb, bool isLocked);
  engine::Routine MasterTutorialFlow();
  // After a rewind: the last prompt again. While the guided flow runs, it waits for the flow's end,
  // and adds nothing when the flow has yet to type that prompt itself.
  void ReplayFinalTutorial();
  engine::Routine ReplayFinalTutorialRoutine();

  // ---- presentation --------------------------------------------------------------------------
  engine::Routine TypewriterAndVoice(Lines lines, engine::AssetRef<engine::AudioClip> voiceClip);
  engine::Routine JuicyPopIn(engine::Ref<engine::GameObject> obj);
  engine::Routine JuicyPopOut(engine::Ref<engine::GameObject> obj);
  engine::Routine SmoothTimeScale(float targetScale, float duration);
  static float GetJuicyClickScale(float t);
  static float GetJuicyHoldScale(float t);
  // The pop-in's ease-out-back at elapsed e of its 0.4 s.
  static float PopInScale(float e);
  engine::Routine PlayVideoRoutine();
  void SkipVideo();
  void PlayVideoManually();

  // ---- what the flow shows, for the autopilot, the state dump and tests ----------------------
  // The step of the guided flow under way (1 to 32), 0 before it starts, 33 once it has ended.
  int currentStep() const { return step_; }
  // The prompt (1 to 5) in the dialog, 0 when none is.
  int shownPrompt() const { return shownPrompt_; }
  bool isTyping() const { return isTyping_; }
  bool isFilmPlaying() const { return isFilmPlaying_; }
  bool areButtonsLocked() const { return buttonsLocked_; }
  // Times the guided flow has started in this scene.
  int flowStarts() const { return flowStarts_; }
  bool isFingerShown() const;
  // The finger's place in screen pixels (origin bottom left) and its x/y scale.
  engine::Vec2 fingerPosition() const { return fingerAt_; }
  float fingerScale() const { return fingerScale_; }
  // Screen anchors of the finger: A for the taps, B for the drags.
  engine::Vec2 AnchorA() const;
  engine::Vec2 AnchorB() const;

  static constexpr int kStepDone = 33;
  // The step that shows the targets' arrows and types the last prompt.
  static constexpr int kFinalPromptStep = 28;

 private:
  engine::Routine StartRoutineBody();
  // Steps 10 to 16 (sideways, prompt 3) or 18 to 24 (up and down, prompt 4) of the guided flow: the
  // game frozen while the prompt is typed, then slowed while the finger sweeps along axis until
  // the pointer, held, moves along it.
  engine::Routine DragPrompt(int firstStep, int prompt, Lines lines,
                             engine::AssetRef<engine::AudioClip> voice, engine::Vec2 axis);
  void SetTimeScale(float s);
  // Moves the dialog to its place for `prompt` (dialogPlaces).
  void PlaceDialog(int prompt);
  void PlaceFinger(engine::Vec2 screenPixels);
  void SetFingerScale(float s);
  void ShowFinger(bool shown);
  void SetMuted(bool muted);
  bool ControllerStateAtLeast(int state) const;
  int ControllerState() const;
  void ShowTargetArrows();
  void WriteState(engine::JsonWriter& w) const;
  float UnscaledNow() const;

  int step_ = 0;
  int flowStarts_ = 0;
  int shownPrompt_ = 0;
  bool isTyping_ = false;
  bool isFilmPlaying_ = false;
  bool buttonsLocked_ = false;
  engine::Vec2 fingerAt_{0};
  float fingerScale_ = 1;
  std::string typed_;  // the dialog's text while it is typed
  engine::RoutineHandle replayRoutine_;
  bool stateWriterAdded_ = false;
};

}  // namespace game
