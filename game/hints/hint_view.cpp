// The hint window's step label and its "more" button.
#include "game/hints/hint_view.h"

#include "game/shell/language.h"
#include "game/state/flag_stores.h"
#include "game/state/strips.h"

namespace game {

namespace {

const char* language_code(LabelLanguage l) {
  switch (l) {
    case LabelLanguage::Japanese: return "ja";
    case LabelLanguage::Korean: return "ko";
    case LabelLanguage::TraditionalChinese: return "zh-Hant";
    case LabelLanguage::OtherChinese:
    case LabelLanguage::Other: break;
  }
  return "en";
}

}  // namespace

void HintView::describe(engine::TypeBuilder<HintView>& t) {
  t.field("HintStep", &HintView::HintStep).field("HintMore", &HintView::HintMore);
  t.op("Show", &HintView::Show);
  t.op("More", &HintView::More);
}

const HintBook& HintView::book() {
  // Read on first need, not with the scene: most sessions never open the window.
  if (!book_) {
    book_ = HintBook::load(engine().content_dir());
    if (!book_->error().empty()) engine().log_error("hints: " + book_->error());
  }
  return *book_;
}

std::string HintView::current_step() {
  auto* f = veskFlagManager::Instance(engine());
  const engine::Object* rooms = engine().scene().find("PanelRooms");
  if (!f || !rooms) return "";
  const int view = strips::view_at(rooms->local_position.x).value_or(0);
  return book().step(f->flags, view);
}

void HintView::Show() {
  opened_ = true;
  level_ = 0;
  refresh();
}

void HintView::More() {
  if (level_ + 1 < kHintLevels) ++level_;
  refresh();
}

// Once the window has been opened, the label follows the progress frame by frame, so a
// step done while it is open shows the next one at once.
void HintView::update() {
  if (opened_) refresh();
}

void HintView::refresh() {
  if (!HintStep || !HintStep->label) return;
  const std::string step = current_step();
  // A step done is a new hint: it starts at its nudge.
  if (step != step_) {
    step_ = step;
    level_ = 0;
    shown_level_ = -1;
  }
  if (level_ == shown_level_) return;
  shown_level_ = level_;
  const std::string language = language_code(classify_language(engine().platform().system_language()));
  HintStep->label->text = step_.empty() ? "" : book().text(step_, language, level_);
  if (HintMore) HintMore->set_active(!step_.empty() && level_ + 1 < kHintLevels);
}

ENGINE_COMPONENT(HintView);

}  // namespace game
