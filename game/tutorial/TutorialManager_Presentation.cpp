// How the tutorial shows itself: the typewriter with its voice-over, the dialog's pop-in and
// pop-out, the smooth change of the game's time scale, the finger's tap and hold curves and the
// intro film. All of it on real time.
#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "game/feedback/AudioManager.h"
#include "game/text/Utf8.h"
#include "game/tutorial/TutorialManager.h"
#include "game/world/LevelEnvironment.h"

namespace game {

namespace {

// Linear from a at u0 to b at u1.
float Ramp(float u, float u0, float u1, float a, float b) { return a + (b - a) * (u - u0) / (u1 - u0); }

}  // namespace

engine::Routine TutorialManager::TypewriterAndVoice(Lines lines,
                                                    engine::AssetRef<engine::AudioClip> voiceClip) {
  isTyping_ = true;
  if (touchBlockerPanel) touchBlockerPanel->SetActive(true);
  typed_.clear();
  if (dialogText) dialogText->SetText(typed_);
  // Each wait runs to a deadline counted from the start, so the frame rate never stretches the
  // typing: n characters take n x 0.02 s whatever the length of a frame.
  double deadline = time().realtimeSinceStartup + kTypingPause;
  while (time().realtimeSinceStartup < deadline - 1e-9) co_await engine::NextFrame();
  if (voiceClip && voiceAudioSource) voiceAudioSource->PlayOneShot(voiceClip);

  std::string done;  // the lines typed so far, each followed by a line break
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string_view line = lines[n];
    // Where each character starts: the line is revealed from its end, one character at a time.
    std::vector<size_t> starts;
    for (size_t pos = 0; pos < line.size();) {
      starts.push_back(pos);
      utf8::Decode(line, pos);
    }
    for (size_t i = 1; i <= starts.size(); ++i) {
      typed_.assign(done);
      typed_.append(line.substr(starts[starts.size() - i]));
      if (dialogText) dialogText->SetText(typed_);
      deadline += kSecondsPerChar;
      while (time().realtimeSinceStartup < deadline - 1e-9) co_await engine::NextFrame();
    }
    done.append(line);
    if (n + 1 < lines.size()) done.push_back('\n');
  }
  typed_ = done;
  if (dialogText) dialogText->SetText(typed_);
  if (touchBlockerPanel) touchBlockerPanel->SetActive(false);
  isTyping_ = false;
}

float TutorialManager::PopInScale(float e) {
  const float x = e / kPopInDuration - 1;
  return 1 + 2.70158f * x * x * x + 1.70158f * x * x;
}

engine::Routine TutorialManager::JuicyPopIn(engine::Ref<engine::GameObject> obj) {
  if (!obj) co_return;
  obj->SetActive(true);
  obj->transform().SetLocalScale(engine::Vec3(0));
  float e = 0;
  while (true) {
    if (!obj) co_return;
    if (e >= kPopInDuration) break;
    e += time().unscaledDeltaTime;
    const float s = PopInScale(e);
    obj->transform().SetLocalScale(engine::Vec3(s, s, 1));
    co_await engine::NextFrame();
  }
  obj->transform().SetLocalScale(engine::Vec3(1));
}

engine::Routine TutorialManager::JuicyPopOut(engine::Ref<engine::GameObject> obj) {
  typed_.clear();
  if (dialogText) dialogText->SetText(typed_);
  shownPrompt_ = 0;
  if (!obj) co_return;
  const engine::Vec3 start = obj->transform().localScale();
  float e = 0;
  while (e < kPopOutDuration) {
    e += time().unscaledDeltaTime;
    if (!obj) co_return;
    obj->transform().SetLocalScale(start * (1 - std::clamp(e / kPopOutDuration, 0.0f, 1.0f)));
    co_await engine::NextFrame();
  }
  if (obj) obj->SetActive(false);
}

void TutorialManager::SetTimeScale(float s) {
  engine::Time& t = engine().time();
  t.timeScale = s;
  t.fixedDeltaTime = kPhysicsStepPerScale * s;
}

engine::Routine TutorialManager::SmoothTimeScale(float targetScale, float duration) {
  const float s0 = time().timeScale;
  float e = 0;
  while (e < duration) {
    e += time().unscaledDeltaTime;
    SetTimeScale(s0 + (targetScale - s0) * std::clamp(e / duration, 0.0f, 1.0f));
    co_await engine::NextFrame();
  }
  SetTimeScale(targetScale);
}

namespace {

// A press mimed by the finger, looping every `loop` seconds: down to 0.75 by `pressed`, held until
// `released`, up to 1.15 by `sprung`, back to 1 by `settled`, then at rest.
float PressCurve(float t, float loop, float pressed, float released, float sprung, float settled) {
  const float u = std::fmod(t, loop);
  if (u < pressed) return Ramp(u, 0, pressed, 1, 0.75f);
  if (u < released) return 0.75f;
  if (u < sprung) return Ramp(u, released, sprung, 0.75f, 1.15f);
  if (u < settled) return Ramp(u, sprung, settled, 1.15f, 1);
  return 1;
}

}  // namespace

float TutorialManager::GetJuicyClickScale(float t) { return PressCurve(t, 1.2f, 0.1f, 0.3f, 0.4f, 0.5f); }

float TutorialManager::GetJuicyHoldScale(float t) { return PressCurve(t, 2, 0.15f, 1.4f, 1.55f, 1.7f); }

// ---- the intro film ---------------------------------------------------------------------------

void TutorialManager::SetMuted(bool muted) {
  if (AudioManager* audio = AudioManager::Instance(); audio && audio->bgmSource)
    audio->bgmSource->mute = muted;
  if (currentLevelAudio) currentLevelAudio->mute = muted;
}

engine::Routine TutorialManager::PlayVideoRoutine() {
  isVideoSkipped = false;
  isFilmPlaying_ = true;
  if (videoPanel) videoPanel->SetActive(true);
  if (skipButton) {
    skipButton->gameObject().SetActive(false);
    skipButton->onClick.RemoveAllListeners();
    skipButton->onClick.AddListener([this] { SkipVideo(); });
  }
  if (videoProgressSlider) videoProgressSlider->SetValue(0);

  if (const LevelEnvironment* level = engine().FindObjectOfType<LevelEnvironment>())
    currentLevelAudio = level->GetComponent<engine::AudioSource>();
  SetMuted(true);

  if (!videoPlayer) {
    SkipVideo();
    co_return;
  }
  videoPlayer->Play();
  if (videoScreen) videoScreen->SetTexture(videoPlayer->targetTexture);
  float timer = 0;
  while (true) {
    if (!videoPlayer || !videoPlayer->isPlaying() || isVideoSkipped) {
      SkipVideo();
      co_return;
    }
    timer += time().unscaledDeltaTime;
    if (videoPlayer->length() > 0 && videoProgressSlider)
      videoProgressSlider->SetValue(static_cast<float>(videoPlayer->time() / videoPlayer->length()));
    if (timer >= kSkipButtonDelay && skipButton && !skipButton->gameObject().activeSelf())
      skipButton->gameObject().SetActive(true);
    co_await engine::NextFrame();
  }
}

void TutorialManager::SkipVideo() {
  if (isVideoSkipped) return;
  isVideoSkipped = true;
  isFilmPlaying_ = false;
  if (videoPlayer) videoPlayer->Stop();
  if (videoPanel) videoPanel->SetActive(false);
  SetMuted(false);
  if (!isManualVideoPlay) StartRoutine(MasterTutorialFlow());
}

void TutorialManager::PlayVideoManually() {
  isManualVideoPlay = true;
  StartRoutine(PlayVideoRoutine());
}

}  // namespace game
