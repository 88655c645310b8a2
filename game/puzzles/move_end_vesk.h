// The ending scene's controller: music by the player's choice, the no-connection
// window, three outside links and the way back to the title.
#pragma once

#include <string_view>

#include "engine/builtin_components.h"
#include "engine/engine.h"

namespace game::puzzles {

class MoveEndVesk : public engine::Component {
 public:
  engine::Object* NetworkWindow = nullptr;
  engine::AudioSource* EndBGM = nullptr;

  void OnFollow();
  void OnReview();
  void GamesApp();
  void OnTitle();

  void awake() override;
  void update() override;
  static void describe(engine::TypeBuilder<MoveEndVesk>& t);

 private:
  void open_link(std::string_view op);
  bool leaving_ = false;  // a switch to the title has started
};

}  // namespace game::puzzles
