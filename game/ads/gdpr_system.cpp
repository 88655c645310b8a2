// Consent answers: stored once the question is settled, never when the player quits.
#include "game/ads/gdpr_system.h"

#include "game/ads/consent_list.h"
#include "game/state/fade_manager.h"
#include "game/state/flag_stores.h"
#include "game/state/persistence.h"

namespace game {

namespace {

// Runs the consent question from the choice of country to the title. Selectbutton either opens the
// GDAD dialog and leaves the rest to YesButton, or settles the matter itself; whichever settles it
// sets its flag, then calls Save, then hand_over. NoButton only opens the quit confirmation, where
// AppYes asks the platform to quit without a Save and AppNo closes it again. Once the switch has
// begun, handing_over_ makes Selectbutton and YesButton do nothing.
void show(engine::Object* o, bool on) {
  if (o) o->set_active(on);
}

}  // namespace

void gdprSystem::describe(engine::TypeBuilder<gdprSystem>& t) {
  t.field("KUNI", &gdprSystem::KUNI).field("TANK", &gdprSystem::TANK);
  t.field("APPEND", &gdprSystem::APPEND).field("GDAD", &gdprSystem::GDAD);
  t.op("Selectbutton", &gdprSystem::Selectbutton).op("YesButton", &gdprSystem::YesButton);
  t.op("NoButton", &gdprSystem::NoButton).op("AppYes", &gdprSystem::AppYes).op("AppNo", &gdprSystem::AppNo);
  t.op("PrivacyPolicyPUSH", &gdprSystem::PrivacyPolicyPUSH).op("Save", &gdprSystem::Save);
}

void gdprSystem::Selectbutton() {
  if (handing_over_) return;
  std::string country = KUNI && KUNI->label ? KUNI->label->text : "";
  auto* consent = GdManager::Instance(engine());
  if (!consent) return;
  if (asks_consent(country)) {
    // Settled only once the player accepts, so nothing is stored yet.
    consent->flags.set(Consent::ConsentDone, true);
    show(GDAD, true);
    return;
  }
  show(TANK, true);
  consent->flags.set(Consent::ConsentDone, true);
  Save();
  hand_over();
}

void gdprSystem::YesButton() {
  if (handing_over_) return;
  auto* consent = GdManager::Instance(engine());
  if (!consent) return;
  // Selectbutton set ConsentDone in memory when it opened the dialog, so Save runs after both
  // flags are set.
  consent->flags.set(Consent::NonPersonalAds, true);
  show(TANK, true);
  Save();
  hand_over();
}

void gdprSystem::hand_over() {
  // One switch only: a second tap while the veil falls starts nothing.
  handing_over_ = true;
  load_level(engine(), "vesktitle", 3);
}

void gdprSystem::NoButton() { show(APPEND, true); }

void gdprSystem::AppYes() { engine().platform().request_quit(); }

void gdprSystem::AppNo() { show(APPEND, false); }

void gdprSystem::PrivacyPolicyPUSH() {
  // Searching from position 0 tests only the start, so "ja" and "ja-JP" both count as Japanese.
  bool japanese = engine().platform().system_language().rfind("ja", 0) == 0;
  const char* key = japanese ? "privacy_policy_ja" : "privacy_policy_en";
  const auto& settings = engine().settings();
  auto links = settings.find("links");
  // The order matters, as each test guards the next: operator[] on a const json object must not be
  // given a key it lacks.
  if (links == settings.end() || !links->is_object() || !links->contains(key) || !(*links)[key].is_string()) {
    engine().log_error(std::string("gdprSystem: no privacy policy link \"") + key + "\" in settings");
    return;
  }
  engine().platform().open_url((*links)[key].get<std::string>());
}

void gdprSystem::Save() { save_consent(engine()); }

ENGINE_COMPONENT(gdprSystem);

}  // namespace game
