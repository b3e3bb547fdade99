#pragma once
// What the main menu announces on the engine's event channel (engine().events()). The menu is the
// screens' navigation below energy, ranks, the shop and the garage: it never calls them; the
// overlays they open over the menu listen and close or refresh themselves.
namespace game {

// A tab was chosen (MenuManager::OpenPanel), before the panels change, even when it is the tab
// already open: every overlay opened over the menu (energy details, part customisation, the rank
// browser) closes.
struct MenuTabChosen {
  int panelIndex = 0;
};

// The menu has moved to panelIndex (its slide has begun).
struct MenuPanelOpened {
  int panelIndex = 0;
};

}  // namespace game
