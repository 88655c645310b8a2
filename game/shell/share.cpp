// Screenshot sharing.
#include "game/shell/share.h"

#include "engine/png.h"
#include "game/shell/links.h"

namespace game {

// Shares a screenshot in a chain of delayed steps. GoShare slides the menu off and schedules SSS,
// which starts TakeSSAndShare; that captures the screen, writes a PNG and hands it to the share
// sheet. A failed capture, a failed write or a missing sheet is logged and ends the sequence,
// while a missing store address only leaves the text out.
void Share::describe(engine::TypeBuilder<Share>& t) {
  t.field("Menuwindow", &Share::Menuwindow).field("ShareNote", &Share::ShareNote);
  t.op("GoShare", &Share::GoShare).op("SSS", &Share::SSS).op("HideShareNote", &Share::HideShareNote);
}

void Share::start() {
  // By now the note's own label has its text in the player's language.
  if (!ShareNote) return;
  // Kept as a template, because TakeSSAndShare overwrites the label: each share then finds
  // "{path}" again.
  if (ShareNote->label) note_text_ = ShareNote->label->text;
  ShareNote->set_active(false);
}

void Share::HideShareNote() {
  if (ShareNote) ShareNote->set_active(false);
}

void Share::GoShare() {
  // The menu's closed place; the capture comes 0.2 s after the slide has ended.
  if (Menuwindow) engine().scheduler().tween_position(*Menuwindow, {3000, 0, 0}, 0.8f);
  invoke("SSS", 1.0f);
}

void Share::SSS() { start_sequence(TakeSSAndShare()); }

engine::Task Share::TakeSSAndShare() {
  co_await engine::end_of_frame();
  auto& platform = engine().platform();
  std::filesystem::path file = platform.cache_dir() / kSharedImageName;
  {
    // The picture lives only while it is encoded.
    std::optional<platform::RgbImage> shot = platform.capture_screen();
    if (!shot) {
      engine().log_error("Share: no capture: this platform cannot read its screen; nothing shared");
      co_return;
    }
    // An empty string from write_png means success; otherwise it holds the reason.
    if (std::string why = engine::write_png(file, *shot); !why.empty()) {
      engine().log_error("Share: " + why + "; nothing shared");
      co_return;
    }
  }
  platform::ShareSheet* sheet = platform.share_sheet();
  if (!sheet) {
    engine().log_error("Share: this platform has no share sheet; nothing shared");
    co_return;
  }
  platform::ShareRequest request;
  request.file = file;
  request.subject = kShareSubject;
  if (auto store = link(engine(), "store_page")) request.text = *store;
  else engine().log_error("Share: no http or https address for \"store_page\" in settings.json; shared without text");
  sheet->open(request);
  std::string where = sheet->saved_to();
  if (ShareNote && ShareNote->label && !where.empty()) {
    std::string text = note_text_;
    // 6 is the length of "{path}". A note without that mark is shown as it stands.
    if (size_t at = text.find("{path}"); at != std::string::npos) text.replace(at, 6, where);
    ShareNote->label->text = text;
    ShareNote->set_active(true);
    invoke("HideShareNote", kShareNoteSeconds);
  }
}

ENGINE_COMPONENT(Share);

}  // namespace game
