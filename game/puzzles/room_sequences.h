// The scripted sequences of the room (panels hidden one by one; the ladder sliding) and
// the blinking "BATT" picture.
#pragma once

#include <array>

#include "engine/engine.h"
#include "game/puzzles/sequence_table.h"

namespace game::puzzles {

class VeskAmime1 : public engine::Component {
 public:
  engine::Object* PanelRooms = nullptr;
  std::array<engine::Object*, 5> PANEL{};  // PANEL1 .. PANEL5, hidden one by one

  void Anime1();
  // Timed steps, run by name one to six seconds after the tap.
  void mo1();
  void mo2();
  void mo3();
  void mo4();
  void mo5();
  void mo6();
  void STAGE051();
  void STAGE052();

  static void describe(engine::TypeBuilder<VeskAmime1>& t);
};

class VeskAmime2 : public engine::Component {
 public:
  engine::Object* PanelRooms = nullptr;
  engine::Object* HASHIGO = nullptr;

  void Anime2();
  void mo1();  // the ladder starts to slide, 3 s after the tap
  void mo2();  // view 59, 8 s after the tap
  void STAGE058();
  void STAGE059();

  static void describe(engine::TypeBuilder<VeskAmime2>& t);
};

class Tenmetsu : public engine::Component {
 public:
  float interval = 1.0f;

  double next_time() const { return nextTime; }
  void awake() override;
  void update() override;
  static void describe(engine::TypeBuilder<Tenmetsu>& t);

 private:
  double nextTime = 0;
};

}  // namespace game::puzzles
