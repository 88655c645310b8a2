// The close-up viewer: opens the selected item on the page that matches its flags.
#pragma once

#include "engine/engine.h"
#include "game/rules/rules.h"

namespace game {

class MoveAboutItemsVesk : public engine::Component, public rules::Host {
 public:
  engine::Object* PanelItems = nullptr;  // the close-up strip

  void show_page(int slot) override;  // ITEM1_1 .. ITEM10_12
  // The open rows show pages only; anything else in them is a table fault, logged.
  void show_view(int view) override;
  void hide_frame(int slot) override;
  void schedule(const char* op, float seconds) override;

  static void describe(engine::TypeBuilder<MoveAboutItemsVesk>& t);
};

// The room's removable props (rows in game/items/mirrors_table.h), once per frame.
class ImageDelVesk : public engine::Component {
 public:
  engine::Object *Kesi1 = nullptr, *Kesi2 = nullptr, *Kesi3 = nullptr, *Kesi4 = nullptr;
  engine::Object *Kesi5 = nullptr, *Kesi6 = nullptr, *Kesi7 = nullptr, *Kesi8 = nullptr;

  void prop_step(int row);  // Del1Vesk .. Del7Vesk
  void update() override;
  static void describe(engine::TypeBuilder<ImageDelVesk>& t);
};

}  // namespace game
