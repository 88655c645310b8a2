// The room controller: the view strip, the close-up strip's page operations, the
// movement actions, the pickups and uses, the water sound, saving and the endings.
#pragma once

#include <string>
#include <vector>

#include <array>

#include "engine/builtin_components.h"
#include "engine/engine.h"
#include "game/rules/rules.h"

namespace game {

// The host of the movement rows and the item rows (game/rooms/navigation_table.h,
// game/items/actions_table.h).
class MovesVesk : public engine::Component {
 public:
  engine::Object* PanelRooms = nullptr;  // the view strip
  engine::Object* PanelItems = nullptr;  // the close-up strip
  // The selection frames of the bar's ten slots.
  std::array<engine::Object*, 10> Waku{};  // Waku1 .. Waku10
  engine::AudioSource* MIZU1 = nullptr;    // the water sound

  // STAGE001 .. STAGE210.
  void show_view(int view);
  // ITEM1_1 .. ITEM10_12 by slot.
  void show_page(int slot);
  void hide_frame(int slot);
  void schedule(const char* op, float seconds);

  void MizuPlay();
  void MizuStop();
  void Save();
  // The endings: sound, the switch to the ending's scene, and this controller removed
  // at once so that no room action answers during the fade.
  void GameEnding1();
  void GameEnding2();
  void GameEnding3();

  // The pictures of the views a tap on the current view can show, each view's
  // background first, then what is drawn over it.
  void collect_prefetch(std::vector<platform::PrefetchPicture>& pictures) const override;

  static void describe(engine::TypeBuilder<MovesVesk>& t);

 private:
  mutable int prefetched_view_ = 0;  // the view the list below was made for
  mutable std::vector<int> next_views_;
  mutable std::vector<int> next_pages_;  // close-up page slots its pickups open
  void ending(int sound, const char* scene);
};

}  // namespace game
