#pragma once
// What the energy manager announces on the engine's event channel (engine().events()).
namespace game {

// The player asked for more energy (the shop buttons of the energy details and of the
// out-of-energy popup); the shop opens on its energy offers.
struct EnergyPurchaseRequested {};

}  // namespace game
