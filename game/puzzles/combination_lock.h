// The seven combination locks: one design, sized by a row of the lock table.
#pragma once

#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/puzzles/lock_table.h"

namespace game::puzzles {

class CombinationLock : public engine::Component {
 public:
  engine::Object* PanelRooms = nullptr;
  std::vector<engine::Object*> boxButton;  // position i is the button of PushBotton(i + 1)
  std::vector<std::string> boxPicture;     // picture k shows symbol k

  // Symbol tap on position `button` (1-based, as the operations are numbered).
  void PushBotton(int button);
  void AnswerButton();

  const LockRow& row() const { return row_; }
  const std::vector<int>& positions() const { return buttonNumber; }

  void awake() override;

 protected:
  explicit CombinationLock(const LockRow& row);

  template <class Self>
  static void describe_lock(engine::TypeBuilder<Self>& t) {
    t.template field<engine::Object*>("PanelRooms", &Self::PanelRooms)
        .template field<std::vector<engine::Object*>>("boxButton", &Self::boxButton)
        .template field<std::vector<std::string>>("boxPicture", &Self::boxPicture);
    for (int n = 1; n <= Self::kSpec.positions; ++n)
      t.op("PushBotton" + std::to_string(n), [n](Self& lock) { lock.PushBotton(n); });
    t.op("AnswerButton", [](Self& lock) { lock.AnswerButton(); });
  }

 private:
  void ChangeButtonNumberL(int buttonNo);
  bool combination_matches();

  const LockRow& row_;
  std::vector<int> buttonNumber;
};

// Each lock is its own component type, named as the scene and the settings name it.
#define GAME_PUZZLES_LOCK(N)                                                              \
  class Veskbox##N##Answer : public CombinationLock {                                     \
   public:                                                                                \
    static constexpr const LockRow& kSpec = kLocks[N - 1];                               \
    Veskbox##N##Answer() : CombinationLock(kSpec) {}                                      \
    static void describe(engine::TypeBuilder<Veskbox##N##Answer>& t) { describe_lock(t); } \
  };

GAME_PUZZLES_LOCK(1)
GAME_PUZZLES_LOCK(2)
GAME_PUZZLES_LOCK(3)
GAME_PUZZLES_LOCK(4)
GAME_PUZZLES_LOCK(5)
GAME_PUZZLES_LOCK(6)
GAME_PUZZLES_LOCK(7)
#undef GAME_PUZZLES_LOCK

}  // namespace game::puzzles
