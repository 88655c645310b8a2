// The title controller, the back-to-title window and the quit window.
#pragma once

#include "engine/engine.h"

namespace game {

class MovesTitleVesk : public engine::Component {
 public:
  engine::Object* NetworkWindow = nullptr;

  void NewScene();
  void LoadScene();
  void PrivacyPolicyPUSH();
  void awake() override;
  void update() override;
  static void describe(engine::TypeBuilder<MovesTitleVesk>& t);

 private:
  void Load();
  // The shared start of a new and a continued game; false when the switcher or the store is missing.
  bool begin_game(bool restore);
};

// The back-to-title confirmation: open at (0, 0, 0), closed at (6500, 0, 0).
class TitleDaiarogu : public engine::Component {
 public:
  engine::Object* Title1 = nullptr;

  void TitleBotton();
  void PushYesBot();
  void PushNoBot();
  static void describe(engine::TypeBuilder<TitleDaiarogu>& t);
};

// The quit confirmation, opened by the back key on Android: open at (0, 0, 0), closed at (4500, 0, 0).
class Daiarogu : public engine::Component {
 public:
  engine::Object* End1 = nullptr;

  void PushYes();
  void PushNo();
  void update() override;
  static void describe(engine::TypeBuilder<Daiarogu>& t);
};

}  // namespace game
