#include "app/InstallSystems.h"

#include "app/ColliderWireframe.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Json.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RegisterPhysicsComponents.h"
#include "engine/platform/AdService.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Network.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/RecordingVibrator.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/SponsorCard.h"
#include "engine/ui/UiSystem.h"
#include "engine/video/VideoPlayer.h"

namespace app {

void InstallSystems(engine::Engine& engine, const AppOptions& options) {
  // Each subsystem adds its registration and its system here, in frame order.
  engine::RegisterPhysicsComponents();
  auto* physics = engine.AddSystem(std::make_unique<engine::PhysicsWorld>(engine));
  // The null renderer; App puts the GL one in when it opens a window or renders a screenshot.
  auto* renderer = engine.AddSystem(std::make_unique<engine::RenderSystem>(engine, nullptr));
  engine.AddSystem(std::make_unique<ColliderWireframe>(*physics, *renderer));
  physics->SetDebugDrawEnabled(options.physicsDebug);
  // The UI toolkit and its event system; it draws through whichever renderer the engine has.
  engine::UiSystem::Install(engine);
  // Sound (the null device when headless), the video player, and the device services.
  engine::AudioSystem::Install(engine, options.headless);
  engine::VideoPlayer::RegisterComponent();
  engine::Preferences::Install(engine, engine::DataFolder::Get() / "preferences.txt");
  // A headless run lives in simulated time, so the calendar moves with its frames, not the wall.
  engine::Clock& clock = engine::Clock::Of(engine);
  if (options.headless) clock.FollowFrames(options.now.value_or(engine::Clock::SystemNow()));
  engine.AddStateWriter("now", [&clock](engine::JsonWriter& w) { w.String(clock.Now().ToString()); });
  engine::Network::Of(engine).SetOffline(options.offline);
  engine::Vibrator::Install(engine, options.headless ? std::make_unique<engine::RecordingVibrator>()
                                                     : engine::Vibrator::CreateDefault());
  engine::AdService& ads = engine::AdService::Install(engine);
  ads.SetPresenter(std::make_unique<engine::SponsorCard>(engine, ads));
}

}  // namespace app
