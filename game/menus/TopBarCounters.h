#pragma once
// The coin and diamond counters of the top bar. They show what the save manager announces
// (SaveEvents.h): the balances after every change and scene load, and each step of the coin
// counter's count-down after a spend.
#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/EventChannel.h"

namespace engine {
class Text;
}

namespace game {

class TopBarCounters : public engine::Component {
 public:
  engine::Ref<engine::Text> coinText;
  engine::Ref<engine::Text> diamondText;

  static void Reflect(engine::TypeBuilder<TopBarCounters>& t);

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Subscription coinsHeard_;
  engine::Subscription diamondsHeard_;
};

}  // namespace game
