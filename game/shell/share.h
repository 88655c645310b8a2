// Screenshot sharing: the menu slides away, the finished frame is captured, written as
// "shared img.png" in the cache folder and handed to the system share sheet.
#pragma once

#include "engine/engine.h"

namespace game {

inline constexpr const char* kSharedImageName = "shared img.png";
inline constexpr const char* kShareSubject = "Share";
inline constexpr float kShareNoteSeconds = 5;

class Share : public engine::Component {
 public:
  engine::Object* Menuwindow = nullptr;
  // A note saying where the picture went, when the platform keeps it in a place of its
  // own (a desktop has no share sheet); its label holds "{path}" where the place goes.
  engine::Object* ShareNote = nullptr;

  void GoShare();
  void SSS();  // reached by GoShare's delayed call
  void HideShareNote();
  void start() override;
  static void describe(engine::TypeBuilder<Share>& t);

 private:
  std::string note_text_;  // the note's text in the player's language, before the place is put in

  // Waits for the end of the frame, then captures, writes and shares in one go.
  engine::Task TakeSSAndShare();
};

}  // namespace game
