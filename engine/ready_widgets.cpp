// The ready-made widgets and the per-letter text effects.
#include "engine/ready_widgets.h"

#include <cmath>
#include <vector>

#include "engine/engine.h"

namespace engine {

// Small components that act on the widgets of scene objects, plus helpers that split UTF-8 text
// into letters. The bar and the copier push their state into widgets on each update, while the
// letter effects write to the label only when one of their setters is called. Widgets are
// optional, so each component checks that the one it needs exists and otherwise leaves things as
// they are.
void register_ready_widgets(Registry& registry) {
  registry.add<LinkButton>("LinkButton");
  registry.add<ProgressBar>("ProgressBar");
  registry.add<LabelCopier>("LabelCopier");
  registry.add<SendToBack>("SendToBack");
  registry.add<LetterLimiter>("LetterLimiter");
  registry.add<LetterFader>("LetterFader");
}

namespace {

// Byte offsets where each code point starts; a stray continuation byte counts as a letter.
std::vector<size_t> letter_starts(std::string_view s) {
  std::vector<size_t> out;
  // A byte of the form 10xxxxxx continues the current letter, unless it comes first or lies four
  // bytes past the last start. The bytes 61 C3 A9 give starts 0 and 1, so two letters.
  for (size_t i = 0; i < s.size(); ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 || out.empty() || i - out.back() >= 4) out.push_back(i);
  return out;
}

}  // namespace

size_t letter_count(std::string_view utf8) { return letter_starts(utf8).size(); }

std::uint32_t letter_at(std::string_view s, size_t index) {
  auto starts = letter_starts(s);
  if (index >= starts.size()) return 0;
  size_t b = starts[index], e = index + 1 < starts.size() ? starts[index + 1] : s.size();
  auto byte = [&](size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(s[i])); };
  std::uint32_t first = byte(b);
  size_t n = e - b;
  if (n == 1) return first;
  // The lead byte keeps its low five, four or three bits, and each later byte adds six. E3 81 82
  // goes 3, 0xC1, 0x3042.
  std::uint32_t cp = first & (n == 2 ? 0x1Fu : n == 3 ? 0x0Fu : 0x07u);
  for (size_t i = b + 1; i < e; ++i) cp = (cp << 6) | (byte(i) & 0x3Fu);
  return cp;
}

// ---- link button, progress bar, label copier, send to back ---------------------

void LinkButton::describe(TypeBuilder<LinkButton>& t) {
  t.field("url", &LinkButton::url);
  t.op("Open", &LinkButton::Open);
}

void LinkButton::Open() {
  if (!is_web_address(url)) {
    engine().log_error("LinkButton " + object().path() + ": \"" + url + "\" is not an http or https address; nothing opened");
    return;
  }
  engine().platform().open_url(url);
}

void ProgressBar::describe(TypeBuilder<ProgressBar>& t) {
  t.field("fill", &ProgressBar::fill).field("percent_label", &ProgressBar::percent_label).field("value", &ProgressBar::value);
  t.op("SetValue", &ProgressBar::SetValue);
}

void ProgressBar::SetValue(float v) { value = v; }

void ProgressBar::update() {
  // Only the shown number is clamped, the field keeps what was set. NaN and infinity show as 0,
  // and 0.456 reads "46%".
  float v = std::isfinite(value) ? std::fmax(0.0f, std::fmin(1.0f, value)) : 0.0f;
  if (fill && fill->image) fill->image->fill_amount = v;
  if (percent_label && percent_label->label)
    percent_label->label->text = std::to_string(static_cast<int>(std::lround(v * 100))) + "%";
}

void LabelCopier::describe(TypeBuilder<LabelCopier>& t) { t.field("source", &LabelCopier::source); }

void LabelCopier::update() {
  if (!source || source->dead() || !source->label || !object().label) return;
  object().label->text = source->label->text;
}

void SendToBack::awake() { object().set_as_first_sibling(); }

// ---- per-letter effects -----------------------------------------------------------

void LetterLimiter::set_on(bool on) {
  on_ = on;
  apply();
}

void LetterLimiter::set_limit(int letters) {
  // Negative limits become 0, which hides every letter, because -1 on the label means no limit.
  // Before the first call limit_ is -1, so switching on alone still shows the whole text.
  limit_ = letters < 0 ? 0 : letters;
  apply();
}

void LetterLimiter::apply() {
  if (auto& label = object().label) label->visible_letters = on_ ? limit_ : -1;
}

void LetterFader::set_on(bool on) {
  on_ = on;
  // Off, the label is drawn as it is; on again, every letter starts opaque.
  if (auto& label = object().label) label->letter_alpha.clear();
}

void LetterFader::set_alpha(size_t letter, std::uint8_t alpha) {
  auto& label = object().label;
  // Values sent while the effect is off are dropped, not kept for later.
  if (!on_ || !label) return;
  // The list grows on demand with opaque entries: setting letter 3 on an empty list makes four,
  // the first three at 1.0.
  if (label->letter_alpha.size() <= letter) label->letter_alpha.resize(letter + 1, 1.0f);
  label->letter_alpha[letter] = static_cast<float>(alpha) / 255.0f;
}

}  // namespace engine
