// The offline blinker, the loading object and the spinner.
#include "game/shell/signs.h"

#include "game/state/flag_stores.h"

namespace game {

// Drives three small signs, each on its own clock. NowNetwork compares engine time with a due time
// and toggles the image of "on1" while the Offline flag, written by connectivity_check, is set.
// nowload and load_icon add up frame times instead, one to hide an object, the other to turn its
// own.
void NowNetwork::describe(engine::TypeBuilder<NowNetwork>& t) { t.field("interval", &NowNetwork::interval); }

void NowNetwork::awake() { nextTime = engine().time(); }

void NowNetwork::update() {
  if (!(engine().time() > nextTime)) return;
  auto* f = veskFlagManager::Instance(engine());
  if (!f || !f->flags[Flag::Offline]) return;
  engine::Object* sign = engine().scene().find("on1");
  // Without a sign to switch, the step is tried again next frame.
  if (!sign || !sign->image) return;
  sign->image->enabled = !sign->image->enabled;
  // Counts from the old due time, not from now. Due at 10 and back offline at 13.5 with interval
  // 1, it toggles on four frames in a row, then waits for 14.
  nextTime += interval;
}

void NowNetwork::collect_prefetch(std::vector<platform::PrefetchPicture>& pictures) const {
  auto* f = veskFlagManager::Instance(engine());
  if (!f || !f->flags[Flag::Offline]) return;
  const engine::Object* sign = engine().scene().find("on1");
  if (!sign || !sign->image || sign->image->picture.empty() || !sign->active_in_hierarchy()) return;
  if (auto at = engine().placement(*sign); at && at->w > 0 && at->h > 0)
    pictures.insert(pictures.begin(), {sign->image->picture, at->w, at->h});
}

void nowload::describe(engine::TypeBuilder<nowload>& t) { t.field("Del_time", &nowload::Del_time); }

void nowload::awake() {
  loadingImg = engine().scene().find("NowLoading");
  if (loadingImg) loadingAlive = loadingImg->token();
}

void nowload::update() {
  time += engine().delta_time();
  // The raw pointer cannot tell that its object is gone, so the token is asked before the object
  // is touched.
  auto alive = loadingAlive.lock();
  if (time > Del_time && loadingImg && alive && alive->alive) loadingImg->set_active(false);
}

void load_icon::awake() {
  rotateAngle = 0;
  rotateSpeed = 80;
}

void load_icon::update() {
  rotateAngle += engine().delta_time() * static_cast<float>(rotateSpeed);
  object().rotation = rotateAngle;
}

ENGINE_COMPONENT(NowNetwork);
ENGINE_COMPONENT(nowload);
ENGINE_COMPONENT(load_icon);

}  // namespace game
