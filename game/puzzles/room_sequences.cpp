// The scripted sequences and the blinker.
#include "game/puzzles/room_sequences.h"

#include <string>

#include "game/state/strips.h"
#include "game/state/audio_manager.h"
#include "game/state/flag_stores.h"

namespace game::puzzles {

namespace {

// The common start of a sequence; false when it has played already (or there is no
// flag store to record it in), in which case nothing is to be scheduled.
bool begin(const SequenceRow& row, engine::Object* strip, engine::Engine& e) {
  auto* store = veskFlagManager::Instance(e);
  if (!store) return false;
  if (store->flags[row.played]) {
    play_se(e, kReplaySound);
    return false;
  }
  // The flag is set first so that a tap during the sequence replays only the sound.
  store->flags.set(row.played, true);
  strips::show_view(strip, row.start_view);
  for (int sound : row.start_sounds) play_se(e, sound);
  return true;
}

void hide(engine::Object* panel) {
  if (panel) panel->set_active(false);
}

constexpr const SequenceRow& kFirst = kSequences[0];
constexpr const SequenceRow& kSecond = kSequences[1];

}  // namespace

void VeskAmime1::Anime1() {
  if (!begin(kFirst, PanelRooms, engine())) return;
  for (int step = 1; step <= 6; ++step) invoke("mo" + std::to_string(step), static_cast<float>(step));
}

void VeskAmime1::mo1() { hide(PANEL[0]); }
void VeskAmime1::mo2() { hide(PANEL[1]); }
void VeskAmime1::mo3() { hide(PANEL[2]); }
void VeskAmime1::mo4() { hide(PANEL[3]); }
void VeskAmime1::mo5() { hide(PANEL[4]); }
void VeskAmime1::mo6() { STAGE051(); }
void VeskAmime1::STAGE051() { strips::show_view(PanelRooms, 51); }
void VeskAmime1::STAGE052() { strips::show_view(PanelRooms, 52); }

void VeskAmime1::describe(engine::TypeBuilder<VeskAmime1>& t) {
  t.field("PanelRooms", &VeskAmime1::PanelRooms).field_family("PANEL", &VeskAmime1::PANEL);
  t.op("Anime1", &VeskAmime1::Anime1)
      .op("mo1", &VeskAmime1::mo1)
      .op("mo2", &VeskAmime1::mo2)
      .op("mo3", &VeskAmime1::mo3)
      .op("mo4", &VeskAmime1::mo4)
      .op("mo5", &VeskAmime1::mo5)
      .op("mo6", &VeskAmime1::mo6)
      .op("STAGE051", &VeskAmime1::STAGE051)
      .op("STAGE052", &VeskAmime1::STAGE052);
}

void VeskAmime2::Anime2() {
  if (!begin(kSecond, PanelRooms, engine())) return;
  invoke("mo1", kLadderStartSeconds);
  invoke("mo2", kSecond.end_seconds);
}

void VeskAmime2::mo1() {
  // From wherever the ladder stands, with the tween's default curve.
  if (HASHIGO) engine().scheduler().tween_position(*HASHIGO, {kLadderX, kLadderY, 0}, kLadderSeconds);
}
void VeskAmime2::mo2() { STAGE059(); }
void VeskAmime2::STAGE058() { strips::show_view(PanelRooms, 58); }
void VeskAmime2::STAGE059() { strips::show_view(PanelRooms, 59); }

void VeskAmime2::describe(engine::TypeBuilder<VeskAmime2>& t) {
  t.field("PanelRooms", &VeskAmime2::PanelRooms).field("HASHIGO", &VeskAmime2::HASHIGO);
  t.op("Anime2", &VeskAmime2::Anime2)
      .op("mo1", &VeskAmime2::mo1)
      .op("mo2", &VeskAmime2::mo2)
      .op("STAGE058", &VeskAmime2::STAGE058)
      .op("STAGE059", &VeskAmime2::STAGE059);
}

void Tenmetsu::awake() { nextTime = engine().time(); }

void Tenmetsu::update() {
  if (!(engine().time() > nextTime)) return;
  engine::Object* batt = engine().scene().find("BATT");
  // Without the picture nothing switches and the schedule waits for it.
  if (!batt || !batt->image) return;
  batt->image->enabled = !batt->image->enabled;
  nextTime += interval;
}

void Tenmetsu::describe(engine::TypeBuilder<Tenmetsu>& t) { t.field("interval", &Tenmetsu::interval); }

ENGINE_COMPONENT(VeskAmime1);
ENGINE_COMPONENT(VeskAmime2);
ENGINE_COMPONENT(Tenmetsu);

}  // namespace game::puzzles
