/*
 * Writes the announced coin and diamond balances into the top bar's two labels, in Persian digits.
 * It keeps no balance of its own: Awake() subscribes, each event carries the number to show, and
 * OnDestroy() ends both subscriptions.
 */
#include "game/menus/TopBarCounters.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/save/SaveEvents.h"
#include "game/save/SaveManager.h"

namespace game {

void TopBarCounters::Reflect(engine::TypeBuilder<TopBarCounters>& t) {
  t.Field("coinText", &TopBarCounters::coinText).Field("diamondText", &TopBarCounters::diamondText);
}

void TopBarCounters::Awake() {
  coinsHeard_ = engine().events().Subscribe<CoinsChanged>([this](const CoinsChanged& e) {
    if (coinText) coinText->SetText(SaveManager::ToPersianNumber(std::to_string(e.shown)));
  });
  diamondsHeard_ = engine().events().Subscribe<DiamondsChanged>([this](const DiamondsChanged& e) {
    if (diamondText) diamondText->SetText(SaveManager::ToPersianNumber(std::to_string(e.diamonds)));
  });
}

void TopBarCounters::OnDestroy() {
  // The handlers capture this, so they must not be called once the component is gone.
  coinsHeard_.Reset();
  diamondsHeard_.Reset();
}

}  // namespace game
