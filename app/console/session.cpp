// Argument readers and the session helpers the console's commands share.
#include "app/console/session.h"

#include <cmath>

#include "engine/json_number.h"

namespace console {

// Turns script words into checked values and runs the frames that commands ask for. The readers
// and the object lookup report a bad word through fail, which throws Failure, so a caller can use
// what they return without testing it. Commands fill pending or input_steps, and the console then
// alternates frame_pending and run_pending_frame until nothing is left.
void fail(const std::string& message) { throw Failure{message}; }

bool Session::frame_pending() const {
  // Queued inputs hide pending until the queue is empty, and a quit stops them whatever until_quit
  // says.
  if (!input_steps.empty()) return !finished();
  if (pending.until_quit && finished()) return false;
  // A moment of 0 or later takes the place of the frame count; -1 means none is set.
  if (pending.until >= 0) return engine.platform().now() < pending.until;
  return pending.frames > 0;
}

void Session::run_pending_frame() {
  if (!input_steps.empty()) {
    auto input = std::move(input_steps.front());
    input_steps.pop_front();
    input();
    engine.frame();
    return;
  }
  engine.frame();
  if (pending.frames > 0) --pending.frames;
}

std::string Args::joined() const {
  std::string out;
  for (size_t i = 0; i < size(); ++i) out += (i ? " " : "") + (*this)[i];
  return out;
}

double to_number(const std::string& word, const char* what) {
  if (word.empty()) fail(std::string("expected ") + what + ", found nothing");
  size_t used = 0;
  double v = 0;
  try {
    v = std::stod(word, &used);
  } catch (...) {
    used = 0;
  }
  // stod stops at the first character it cannot use, so `12px` uses 2 of 4 and fails. It also
  // accepts `inf` and `nan`, which isfinite turns away.
  if (used != word.size() || !std::isfinite(v)) fail(std::string("expected ") + what + ", found \"" + word + "\"");
  return v;
}

float to_float(const std::string& word, const char* what) {
  double v = to_number(word, what);
  if (!engine::fits<float>(v)) fail(std::string("expected ") + what + ", found \"" + word + "\" (too large)");
  return static_cast<float>(v);
}

long to_whole(const std::string& word, const char* what) {
  double v = to_number(word, what);
  // `3.0` and `1e3` pass as whole, `2.5` does not. The limit keeps the cast within a 32-bit long.
  if (v != std::floor(v) || std::fabs(v) > 1e9) fail(std::string("expected ") + what + ", found \"" + word + "\"");
  return static_cast<long>(v);
}

bool to_bit(const std::string& word) {
  if (word == "0") return false;
  if (word == "1") return true;
  fail("expected 0 or 1, found \"" + word + "\"");
}

FlagStore to_store(const std::string& word) {
  if (word == "flag") return FlagStore::Progress;
  if (word == "consent") return FlagStore::Consent;
  fail("expected flag or consent, found \"" + word + "\"");
}

long to_flag(const GameProbe& probe, FlagStore store, const std::string& word) {
  // A leading digit or sign settles that the word is a number, so a name beginning with one is
  // never looked up.
  if (!word.empty() && (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '-' || word[0] == '+'))
    return to_whole(word, "a flag number");
  if (auto index = probe.flag_named(store, word)) return static_cast<long>(*index);
  fail("expected a flag number or name, found \"" + word + "\"");
}

std::string flag_aside(const GameProbe& probe, FlagStore store, long index, const std::string& written) {
  if (index < 0) return "";
  std::string name = probe.flag_name(store, static_cast<size_t>(index));
  if (name.empty()) return "";
  if (written == name) return std::string(" (") + (store == FlagStore::Progress ? "flag " : "consent ") + std::to_string(index) + ")";
  return " (" + name + ")";
}

void Session::deliver_to(engine::Object& object, std::function<void(engine::Object&)> input) {
  engine::Object* target = &object;
  // The object may be destroyed before the frame starts, so the raw pointer is followed only once
  // the token proves to be alive.
  std::weak_ptr<engine::LifeToken> token = object.token();
  engine.post([target, token, input = std::move(input)] {
    if (auto t = token.lock(); t && t->alive) input(*target);
  });
  input_frame();
}

engine::Object& Session::object(const std::string& name) const {
  engine::Object* o = engine.scene().find(name);
  if (!o) fail("no object \"" + name + "\" in the scene");
  return *o;
}

}  // namespace console
