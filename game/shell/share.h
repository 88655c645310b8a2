// Screenshot sharing: the menu slides away, the finished frame is captured, written as
// "shared img.png" in the cache folder and handed to the system share sheet.
#pragma once

#include "engine/engine.h"

namespace game {

inline constexpr const char* kSharedImageName = "shared img.png";
inline constexpr const char* kShareSubject = "Share";

class Share : public engine::Component {
 public:
  engine::Object* Menuwindow = nullptr;

  void GoShare();
  void SSS();  // reached by GoShare's delayed call
  static void describe(engine::TypeBuilder<Share>& t);

 private:
  // Waits for the end of the frame, then captures, writes and shares in one go.
  engine::Task TakeSSAndShare();
};

}  // namespace game
