// The consent scene's buttons: confirm the country, accept or decline, quit, privacy policy.
#pragma once

#include "engine/engine.h"

namespace game {

class gdprSystem : public engine::Component {
 public:
  engine::Object* KUNI = nullptr;    // label: the selected country's display name
  engine::Object* TANK = nullptr;    // notice while the scene hands over to the title
  engine::Object* APPEND = nullptr;  // quit confirmation
  engine::Object* GDAD = nullptr;    // consent dialog

  void Selectbutton();
  void YesButton();
  void NoButton();
  void AppYes();
  void AppNo();
  void PrivacyPolicyPUSH();
  void Save();
  static void describe(engine::TypeBuilder<gdprSystem>& t);

 private:
  void hand_over();
  bool handing_over_ = false;  // the switch to the title has started
};

}  // namespace game
