// The close-up viewer: opens the selected item on the page that matches its flags.
#pragma once

#include <array>

#include "engine/engine.h"
#include "game/items/props_table.h"
#include "game/rules/rules.h"

namespace game {

// The host of the open rows (game/items/open_table.h), which show pages only.
class MoveAboutItemsVesk : public engine::Component {
 public:
  engine::Object* PanelItems = nullptr;  // the close-up strip

  void show_page(int slot);  // ITEM1_1 .. ITEM10_12

  static void describe(engine::TypeBuilder<MoveAboutItemsVesk>& t);
};

// The room's removable props (rows in game/items/props_table.h), once per frame.
class ImageDelVesk : public engine::Component {
 public:
  std::array<engine::Object*, items::kPropCount> Kesi{};  // Kesi1 .. Kesi8

  void prop_step(int row);  // Del1Vesk .. Del7Vesk
  void update() override;
  static void describe(engine::TypeBuilder<ImageDelVesk>& t);
};

}  // namespace game
