// Small ready-made widgets a scene may carry (no game code calls them), and the
// per-letter text effects used by fading labels.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/registry.h"
#include "platform/web_address.h"

namespace engine {

class Object;

// Registers every type below (called from the engine's own registration).
void register_ready_widgets(Registry& registry);

// An address the system browser may be asked to open (one definition, shared with the platforms).
using platform::is_web_address;

// Letters of a label's text: UTF-8 code points, so that a Japanese label fades
// letter by letter and not byte by byte.
size_t letter_count(std::string_view utf8);
// The code point of letter `index` (0 when outside the text).
std::uint32_t letter_at(std::string_view utf8, size_t index);

// A button that opens the web address held in its own `url`.
class LinkButton : public Component {
 public:
  std::string url;
  void Open();
  static void describe(TypeBuilder<LinkButton>& t);
};

// A bar that shows `value` (0..1) as the fill of `fill`'s image and as "NN%" on
// `percent_label`'s label, every frame.
class ProgressBar : public Component {
 public:
  Object* fill = nullptr;
  Object* percent_label = nullptr;
  float value = 0;
  void SetValue(float v);
  void update() override;
  static void describe(TypeBuilder<ProgressBar>& t);
};

// Copies `source`'s label text onto this object's label every frame.
class LabelCopier : public Component {
 public:
  Object* source = nullptr;
  void update() override;
  static void describe(TypeBuilder<LabelCopier>& t);
};

// Moves its object behind its siblings at creation (drawn first, hit last).
class SendToBack : public Component {
 public:
  void awake() override;
};

// The letter-count limit of the label on the same object: while on, only the first
// `limit` letters are drawn; off, the whole label.
class LetterLimiter : public Component {
 public:
  void set_on(bool on);
  bool on() const { return on_; }
  void set_limit(int letters);
  int limit() const { return limit_; }
  void on_destroy() override { set_on(false); }

 private:
  void apply();
  bool on_ = false;
  int limit_ = -1;
};

// The per-letter alpha of the label on the same object: while on, letter i is drawn
// at alpha(i) / 255 (letters never set are opaque); off, every letter is opaque.
class LetterFader : public Component {
 public:
  void set_on(bool on);
  bool on() const { return on_; }
  void set_alpha(size_t letter, std::uint8_t alpha);
  void on_destroy() override { set_on(false); }

 private:
  bool on_ = false;
};

}  // namespace engine
