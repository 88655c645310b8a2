// The console's commands. Input commands deliver at the start of the next frame and
// run exactly that frame; `wait` and `frames` run more; the rest run none.
#include "app/console/console.h"

#include <cmath>
#include <functional>
#include <map>
#include <iostream>

#include <nlohmann/json.hpp>

#include "engine/builtin_components.h"
#include "engine/png.h"

namespace console {

namespace {

using Words = std::vector<std::string>;

struct Failure {
  std::string message;
};

[[noreturn]] void fail(const std::string& message) { throw Failure{message}; }

double to_number(const std::string& s, const char* what) {
  if (s.empty()) fail(std::string("expected ") + what + ", found nothing");
  size_t used = 0;
  double v = 0;
  try {
    v = std::stod(s, &used);
  } catch (...) {
    used = 0;
  }
  if (used != s.size() || !std::isfinite(v)) fail(std::string("expected ") + what + ", found \"" + s + "\"");
  return v;
}

long to_whole(const std::string& s, const char* what) {
  double v = to_number(s, what);
  if (v != std::floor(v) || std::fabs(v) > 1e9) fail(std::string("expected ") + what + ", found \"" + s + "\"");
  return static_cast<long>(v);
}

bool to_bit(const std::string& s) {
  if (s == "0") return false;
  if (s == "1") return true;
  fail("expected 0 or 1, found \"" + s + "\"");
}

void arity(const Words& w, size_t min, size_t max, const char* usage) {
  if (w.size() - 1 < min || w.size() - 1 > max) fail(std::string("usage: ") + usage);
}

std::string join(const Words& w, size_t from) {
  std::string out;
  for (size_t i = from; i < w.size(); ++i) out += (i > from ? " " : "") + w[i];
  return out;
}

FlagStore store_of(const std::string& s) {
  if (s == "flag") return FlagStore::Progress;
  if (s == "consent") return FlagStore::Consent;
  fail("expected flag or consent, found \"" + s + "\"");
}

}  // namespace

Console::Console(engine::Engine& engine, platform::Automation& automation, GameProbe& probe, std::ostream& out)
    : engine_(engine), automation_(automation), probe_(probe), out_(out) {}

bool Console::finished() const { return engine_.platform().quit_requested(); }

bool Console::input_frame() {
  engine_.frame();
  return true;
}

void Console::deliver_to(engine::Object& object, std::function<void(engine::Object&)> input) {
  engine::Object* target = &object;
  std::weak_ptr<engine::LifeToken> token = object.token();
  engine_.post([target, token, input = std::move(input)] {
    if (auto t = token.lock(); t && t->alive) input(*target);
  });
  input_frame();
}

std::string Console::state_json() const {
  nlohmann::ordered_json s;
  s["scene"] = engine_.scene_name();
  s["time"] = std::round(engine_.platform().now() * 1000.0) / 1000.0;
  for (auto [key, store] : {std::pair{"flags", FlagStore::Progress}, std::pair{"consent", FlagStore::Consent}}) {
    auto flags = probe_.flags(store);
    nlohmann::json set = nlohmann::json::array();
    if (flags)
      for (size_t i = 0; i < flags->size(); ++i)
        if ((*flags)[i]) set.push_back(i);
    s[key] = set;
  }
  auto view = probe_.view();
  s["view"] = view ? nlohmann::json(*view) : nlohmann::json(nullptr);
  auto page = probe_.page();
  s["page"] = page.kind == PageState::Slot ? nlohmann::json(page.slot)
              : page.kind == PageState::Closed ? nlohmann::json("closed")
                                                : nlohmann::json(nullptr);
  s["fading"] = probe_.fading();
  return s.dump();
}

bool Console::run_line(const ScriptLine& line, std::string* error) {
  const Words& w = line.words;
  if (w.empty()) return true;
  const std::string& cmd = w[0];
  auto shown_object = [&](const std::string& name) -> engine::Object& {
    engine::Object* o = engine_.find(name);
    if (!o) fail("no object \"" + name + "\" in the scene");
    return *o;
  };
  auto print_channel = [&](const std::string& channel) {
    nlohmann::json arr = nlohmann::json::array();
    for (auto& v : automation_.recorder().take_new(channel)) arr.push_back(v);
    out_ << arr.dump() << "\n";
  };
  try {
    if (cmd == "tap") {
      arity(w, 1, 1, "tap NAME");
      engine::Object& o = shown_object(w[1]);
      if (!o.active_in_hierarchy()) fail("object \"" + w[1] + "\" is not shown");
      auto p = engine_.placement(o);
      platform::Rect seen = p->clip.intersect(p->bounds());
      if (seen.empty()) fail("object \"" + w[1] + "\" is not on the screen");
      // Aim where a tap reaches it; a covered object is tapped at its centre, as a player would.
      auto point = engine_.tap_point(o).value_or(std::make_pair(seen.x + seen.w / 2, seen.y + seen.h / 2));
      automation_.inject({platform::EventKind::Tap, point.first, point.second});
      input_frame();
    } else if (cmd == "tapxy") {
      arity(w, 2, 2, "tapxy X Y");
      float x = static_cast<float>(to_number(w[1], "a canvas x"));
      float y = static_cast<float>(to_number(w[2], "a canvas y"));
      automation_.inject({platform::EventKind::Tap, x, y});
      input_frame();
    } else if (cmd == "call") {
      arity(w, 1, 2, "call Type.Operation [ARG]");
      size_t dot = w[1].find('.');
      if (dot == std::string::npos) fail("expected Type.Operation, found \"" + w[1] + "\"");
      std::string type = w[1].substr(0, dot), op = w[1].substr(dot + 1);
      const engine::TypeInfo* info = engine::Registry::global().find(type);
      if (!info) fail("unknown component type \"" + type + "\"");
      const engine::Operation* operation = info->find_op(op);
      if (!operation) fail("unknown operation " + w[1]);
      std::optional<float> arg;
      if (w.size() > 2) arg = static_cast<float>(to_number(w[2], "a number"));
      if (operation->arg == engine::ArgKind::None && arg) fail(w[1] + " takes no argument");
      if (operation->arg != engine::ArgKind::None && !arg) fail(w[1] + " needs a number");
      if (operation->arg == engine::ArgKind::Int && *arg != std::floor(*arg)) fail(w[1] + " needs a whole number");
      engine::Component* target = engine_.find_first(type);
      if (!target) fail("no live " + type + " in the loaded scenes");
      engine::Ref<engine::Component> ref(target);
      std::string name = w[1];
      engine_.post([this, ref, op, arg, name] {
        if (auto* c = ref.get()) {
          std::string why;
          if (!engine_.call(*c, op, arg, &why)) engine_.log_error("call " + name + ": " + why);
        }
      });
      input_frame();
    } else if (cmd == "choose") {
      arity(w, 2, 2, "choose NAME INDEX | choose NAME \"TEXT\"");
      engine::Object& o = shown_object(w[1]);
      if (!o.dropdown) fail("object \"" + w[1] + "\" is not a drop-down");
      int index = -1;
      if (line.quoted[2]) {
        for (size_t i = 0; i < o.dropdown->options.size(); ++i)
          if (o.dropdown->options[i].text == w[2]) {
            index = static_cast<int>(i);
            break;
          }
        if (index < 0) fail("drop-down \"" + w[1] + "\" has no entry \"" + w[2] + "\"");
      } else {
        long i = to_whole(w[2], "an entry index");
        if (i < 0 || i >= static_cast<long>(o.dropdown->options.size()))
          fail("drop-down \"" + w[1] + "\" has " + std::to_string(o.dropdown->options.size()) + " entries, found index " + w[2]);
        index = static_cast<int>(i);
      }
      deliver_to(o, [this, index](engine::Object& target) { engine_.choose(target, index); });
    } else if (cmd == "slide") {
      arity(w, 2, 2, "slide NAME VALUE");
      engine::Object& o = shown_object(w[1]);
      if (!o.slider) fail("object \"" + w[1] + "\" is not a slider");
      float v = static_cast<float>(to_number(w[2], "a slider value"));
      if (v < o.slider->min || v > o.slider->max)
        fail("slider \"" + w[1] + "\" goes from " + std::to_string(o.slider->min) + " to " + std::to_string(o.slider->max));
      deliver_to(o, [this, v](engine::Object& target) { engine_.slide(target, v); });
    } else if (cmd == "wait") {
      arity(w, 1, 1, "wait SECONDS");
      double s = to_number(w[1], "seconds");
      if (s < 0) fail("expected seconds of zero or more, found \"" + w[1] + "\"");
      double until = engine_.platform().now() + s - 1e-6;
      while (engine_.platform().now() < until && !finished()) engine_.frame();
    } else if (cmd == "frames") {
      arity(w, 1, 1, "frames N");
      long n = to_whole(w[1], "a number of frames");
      if (n < 0) fail("expected a number of frames, found \"" + w[1] + "\"");
      for (long i = 0; i < n && !finished(); ++i) engine_.frame();
    } else if (cmd == "key") {
      arity(w, 1, 1, "key back");
      if (w[1] != "back") fail("expected key back, found key " + w[1]);
      automation_.inject({platform::EventKind::BackKey});
      input_frame();
    } else if (cmd == "pause" || cmd == "resume") {
      arity(w, 0, 0, cmd == "pause" ? "pause" : "resume");
      automation_.inject({cmd == "pause" ? platform::EventKind::Pause : platform::EventKind::Resume});
      input_frame();
    } else if (cmd == "online") {
      arity(w, 1, 1, "online yes|no");
      if (w[1] != "yes" && w[1] != "no") fail("expected online yes or online no, found online " + w[1]);
      automation_.set_reachable(w[1] == "yes");
    } else if (cmd == "set") {
      arity(w, 3, 3, "set flag N 0|1 | set consent N 0|1");
      FlagStore store = store_of(w[1]);
      long i = to_whole(w[2], "a flag number");
      bool v = to_bit(w[3]);
      std::string why;
      if (!probe_.set_flag(store, static_cast<int>(i), v, &why)) fail(why);
    } else if (cmd == "state") {
      arity(w, 0, 0, "state");
      out_ << state_json() << "\n";
    } else if (cmd == "buttons") {
      arity(w, 0, 0, "buttons");
      for (engine::Object* o : engine_.tappable_objects()) {
        auto p = engine_.placement(*o);
        platform::Rect r = p->clip.intersect(p->bounds());
        nlohmann::json ops = nlohmann::json::array();
        for (const auto& b : o->button->on_click) ops.push_back(b.type + "." + b.op);
        nlohmann::ordered_json row = {{"name", o->name()}, {"path", o->path()}, {"rect", {r.x, r.y, r.w, r.h}}, {"ops", ops}};
        out_ << row.dump() << "\n";
      }
    } else if (cmd == "sounds" || cmd == "urls" || cmd == "shares" || cmd == "ads" || cmd == "log") {
      arity(w, 0, 0, cmd.c_str());
      print_channel(cmd == "log" ? "log" : cmd);
    } else if (cmd == "screenshot") {
      arity(w, 1, 1, "screenshot FILE");
      auto image = engine_.platform().capture_screen();
      if (!image) {
        // Not a failure: the same script runs in a window, where it captures.
        *err_ << "line " << line.number << ": screenshot: this platform cannot capture the screen; " << w[1]
              << " not written\n";
      } else if (auto why = engine::write_png(w[1], *image); !why.empty()) {
        fail("screenshot " + w[1] + ": " + why);
      }
    } else if (cmd == "quit") {
      arity(w, 0, 0, "quit");
      automation_.inject({platform::EventKind::Quit});
      input_frame();
    } else if (cmd == "expect") {
      if (w.size() < 2) fail("usage: expect WHAT ...");
      const std::string& what = w[1];
      if (what == "scene") {
        arity(w, 2, 2, "expect scene NAME");
        if (engine_.scene_name() != w[2]) fail("expected scene " + w[2] + ", found " + engine_.scene_name());
      } else if (what == "flag" || what == "consent") {
        arity(w, 3, 3, "expect flag|consent N 0|1");
        FlagStore store = store_of(what);
        long i = to_whole(w[2], "a flag number");
        bool v = to_bit(w[3]);
        auto flags = probe_.flags(store);
        if (!flags) fail(std::string("no ") + (store == FlagStore::Progress ? "progress" : "consent") + " flag store");
        if (i < 0 || i >= static_cast<long>(flags->size()))
          fail(what + " " + w[2] + " is outside the store (0 to " + std::to_string(flags->size() - 1) + ")");
        bool got = (*flags)[static_cast<size_t>(i)];
        if (got != v) fail("expected " + what + " " + w[2] + " " + w[3] + ", found " + (got ? "1" : "0"));
      } else if (what == "view") {
        arity(w, 2, 2, "expect view N");
        long n = to_whole(w[2], "a view number");
        auto view = probe_.view();
        if (!view || *view != n) fail("expected view " + w[2] + ", found " + (view ? std::to_string(*view) : "no view"));
      } else if (what == "page") {
        arity(w, 2, 2, "expect page K | expect page closed");
        auto page = probe_.page();
        std::string found = page.kind == PageState::Slot ? std::to_string(page.slot)
                            : page.kind == PageState::Closed ? "closed" : "no page strip";
        if (w[2] == "closed") {
          if (page.kind != PageState::Closed) fail("expected page closed, found " + found);
        } else {
          long k = to_whole(w[2], "a page number");
          if (page.kind != PageState::Slot || page.slot != k) fail("expected page " + w[2] + ", found " + found);
        }
      } else if (what == "visible" || what == "hidden") {
        arity(w, 2, 2, "expect visible|hidden NAME");
        engine::Object& o = shown_object(w[2]);
        bool shown = o.active_in_hierarchy();
        if (shown != (what == "visible")) fail("expected " + w[2] + " " + what + ", found " + (shown ? "visible" : "hidden"));
      } else if (what == "pos") {
        arity(w, 4, 4, "expect pos NAME X Y");
        engine::Object& o = shown_object(w[2]);
        double x = to_number(w[3], "an x"), y = to_number(w[4], "a y");
        const auto& p = o.local_position;
        if (std::fabs(p.x - x) > 0.5 || std::fabs(p.y - y) > 0.5) {
          char buf[96];
          std::snprintf(buf, sizeof buf, "(%g, %g)", p.x, p.y);
          fail("expected " + w[2] + " at (" + w[3] + ", " + w[4] + "), found " + buf);
        }
      } else if (what == "text") {
        arity(w, 3, 3, "expect text NAME \"TEXT\"");
        engine::Object& o = shown_object(w[2]);
        if (!o.label) fail("object \"" + w[2] + "\" has no label");
        if (o.label->text != w[3]) fail("expected text \"" + w[3] + "\", found \"" + o.label->text + "\"");
      } else if (what == "music") {
        arity(w, 2, 2, "expect music on|off");
        if (w[2] != "on" && w[2] != "off") fail("expected expect music on or off, found " + w[2]);
        bool playing = false;
        for (const auto& root : engine_.roots()) {
          std::function<void(const engine::Object&)> walk = [&](const engine::Object& o) {
            if (o.dead()) return;
            for (const auto& c : o.components())
              if (auto* src = dynamic_cast<engine::AudioSource*>(c.get()); src && src->alive() && src->loop && src->playing())
                playing = true;
            for (const auto& ch : o.children()) walk(*ch);
          };
          walk(*root);
        }
        if (playing != (w[2] == "on")) fail(std::string("expected music ") + w[2] + ", found " + (playing ? "on" : "off"));
      } else if (what == "sounds") {
        std::vector<long> want;
        for (size_t i = 2; i < w.size(); ++i) want.push_back(to_whole(w[i], "a sound number"));
        std::vector<long> got;
        for (auto& v : automation_.recorder().take_new("sounds")) got.push_back(v.get<long>());
        if (got != want) {
          nlohmann::json a = want, b = got;
          fail("expected sounds " + a.dump() + ", found " + b.dump());
        }
      } else if (what == "url" || what == "log") {
        if (w.size() < 3) fail(std::string("usage: expect ") + what + " TEXT");
        std::string needle = join(w, 2);
        auto values = automation_.recorder().take_new(what == "url" ? "urls" : "log");
        bool hit = false;
        for (auto& v : values)
          if (v.get<std::string>().find(needle) != std::string::npos) hit = true;
        if (!hit) {
          nlohmann::json seen = values;
          fail("expected a " + what + " containing \"" + needle + "\", found " + seen.dump());
        }
      } else {
        fail("unknown expectation \"" + what + "\"");
      }
    } else {
      fail("unknown command \"" + cmd + "\"");
    }
  } catch (const Failure& f) {
    if (error) *error = f.message;
    return false;
  }
  return true;
}

int Console::run(std::istream& script, std::ostream& err) {
  err_ = &err;
  std::string text;
  int number = 0;
  while (std::getline(script, text)) {
    ++number;
    ScriptLine line;
    line.number = number;
    std::string error;
    if (!split_line(text, line, &error) || !run_line(line, &error)) {
      err << "error: line " << number << ": " << error << "\n";
      return 1;
    }
    if (finished()) break;
  }
  return 0;
}

}  // namespace console
