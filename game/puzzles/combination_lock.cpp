// The combination locks: symbol buttons that cycle, an answer button that opens.
#include "game/puzzles/combination_lock.h"

#include "game/puzzles/lock_answers.h"
#include "game/state/strips.h"
#include "game/state/audio_manager.h"
#include "game/state/flag_stores.h"

namespace game::puzzles {

CombinationLock::CombinationLock(const LockRow& row)
    : boxButton(static_cast<size_t>(row.positions), nullptr),
      boxPicture(static_cast<size_t>(row.symbols)),
      row_(row),
      buttonNumber(static_cast<size_t>(row.positions), 0) {}

void CombinationLock::awake() {
  // The scene shows picture 0 on every button when it starts, so only the indices reset.
  for (auto& n : buttonNumber) n = 0;
  std::string name(row_.type);
  if (static_cast<int>(boxButton.size()) != row_.positions)
    engine().log_error(name + ": boxButton has " + std::to_string(boxButton.size()) + " entries, expected " +
                       std::to_string(row_.positions));
  if (static_cast<int>(boxPicture.size()) != row_.symbols)
    engine().log_error(name + ": boxPicture has " + std::to_string(boxPicture.size()) + " entries, expected " +
                       std::to_string(row_.symbols));
}

void CombinationLock::PushBotton(int button) {
  play_se(engine(), kSymbolSound);
  ChangeButtonNumberL(button - 1);
}

void CombinationLock::ChangeButtonNumberL(int buttonNo) {
  if (buttonNo < 0 || buttonNo >= row_.positions) return;
  auto i = static_cast<size_t>(buttonNo);
  int& symbol = buttonNumber[i];
  symbol += 1;
  if (symbol > row_.symbols - 1) symbol = 0;
  // A scene with fewer buttons or pictures than the lock has loses the picture, not the step.
  if (i < boxButton.size() && boxButton[i] && boxButton[i]->image && static_cast<size_t>(symbol) < boxPicture.size())
    boxButton[i]->image->picture = boxPicture[static_cast<size_t>(symbol)];
}

bool CombinationLock::combination_matches() {
  auto answer = lock_answer(engine().settings(), row_);
  if (auto* why = std::get_if<std::string>(&answer)) {
    engine().log_error(*why);
    return false;
  }
  const auto& want = std::get<std::vector<int>>(answer);
  for (size_t i = 0; i < buttonNumber.size(); ++i)
    if (buttonNumber[i] != want[i]) return false;
  return true;
}

void CombinationLock::AnswerButton() {
  bool open = combination_matches();
  // The precondition is read only once every position has matched.
  if (open && row_.precondition) {
    auto* store = veskFlagManager::Instance(engine());
    open = store && store->flags[*row_.precondition];
  }
  if (!open) {
    play_se(engine(), kWrongSound);
    return;
  }
  // The flag comes before the sound and the view, so that navigation sees the open lock.
  if (row_.on_success)
    if (auto* store = veskFlagManager::Instance(engine())) store->flags.set(*row_.on_success, true);
  play_se(engine(), kOpenSound);
  strips::show_view(PanelRooms, row_.success_view);
}

ENGINE_COMPONENT(Veskbox1Answer);
ENGINE_COMPONENT(Veskbox2Answer);
ENGINE_COMPONENT(Veskbox3Answer);
ENGINE_COMPONENT(Veskbox4Answer);
ENGINE_COMPONENT(Veskbox5Answer);
ENGINE_COMPONENT(Veskbox6Answer);
ENGINE_COMPONENT(Veskbox7Answer);

}  // namespace game::puzzles
