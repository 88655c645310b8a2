// The console's input, clock, setup and report commands.
#include <cmath>

#include <nlohmann/json.hpp>

#include "app/console/command_table.h"
#include "engine/png.h"

namespace console::act {

void tap(Session& s, const Args& a) {
  // Hidden and off-screen objects fail the line instead of sending a tap that could not land on
  // them. Only the part inside the clip counts: bounds from x 500 to 600 clipped at 540 leave 500
  // to 540, so the fallback below aims at x 520.
  engine::Object& o = s.object(a[0]);
  if (!o.active_in_hierarchy()) fail("object \"" + a[0] + "\" is not shown");
  auto p = s.engine.placement(o);
  platform::Rect seen = p->clip.intersect(p->bounds());
  if (seen.empty()) fail("object \"" + a[0] + "\" is not on the screen");
  // Aim where a tap reaches it; a covered object is tapped at its centre, as a player would.
  auto point = s.engine.tap_point(o).value_or(std::make_pair(seen.x + seen.w / 2, seen.y + seen.h / 2));
  s.automation.inject({platform::EventKind::Tap, point.first, point.second});
  s.input_frame();
}

void tapxy(Session& s, const Args& a) {
  float x = to_float(a[0], "a canvas x");
  float y = to_float(a[1], "a canvas y");
  // Unlike `tap`, this names no object and checks nothing under the point, so a tap on an empty
  // spot does not fail here.
  s.automation.inject({platform::EventKind::Tap, x, y});
  s.input_frame();
}

// A finger put down at X0 Y0 (a tap there, as on a phone), moved to X1 Y1 over SECONDS
// (0.3 unless given) one frame at a time, and lifted.
void drag(Session& s, const Args& a) {
  float x0 = static_cast<float>(to_number(a[0], "a canvas x")), y0 = static_cast<float>(to_number(a[1], "a canvas y"));
  float x1 = static_cast<float>(to_number(a[2], "a canvas x")), y1 = static_cast<float>(to_number(a[3], "a canvas y"));
  double seconds = a.size() > 4 ? to_number(a[4], "seconds") : 0.3;
  // The test is written as a negated range so that a NaN fails too. Reading a[4] in the message is
  // valid because the default of 0.3 passes, so only a given value can get here.
  if (!(seconds >= 0 && seconds <= 60)) fail("expected 0 to 60 seconds for a drag, found \"" + a[4] + "\"");
  // Counts 60 moves a second: 0.3 seconds gives 18. At least one is kept, so a drag of 0 seconds
  // still moves, and the divisions below never divide by zero.
  int steps = std::max(1, static_cast<int>(std::lround(seconds * 60)));
  // Each move is injected just before the frame that delivers it, so a host that runs one
  // frame a step sees the drag frame by frame too.
  auto inject = [&s](platform::Event event) { s.input_frame_after([&s, event] { s.automation.inject(event); }); };
  // A drag is one event down, the moves, and one up, each handed over separately: 20 events for
  // the default time.
  inject({platform::EventKind::Tap, x0, y0, true});
  float x = x0, y = y0;
  for (int i = 1; i <= steps; ++i) {
    // Each position is worked out from the start point and not from the last one, so rounding does
    // not build up along the way. From 0 to 90 in 18 steps, the first move is at 5 and the last at
    // 90.
    float nx = x0 + (x1 - x0) * static_cast<float>(i) / static_cast<float>(steps);
    float ny = y0 + (y1 - y0) * static_cast<float>(i) / static_cast<float>(steps);
    // The last two values are the distance since the previous move, 5 in that example, so x and y
    // must be updated only after this.
    inject({platform::EventKind::PointerMove, nx, ny, false, nx - x, ny - y});
    x = nx;
    y = ny;
  }
  inject({platform::EventKind::PointerUp, x1, y1});
}

void call(Session& s, const Args& a) {
  const std::string& name = a[0];
  // Splits at the first dot, so "Door.Open" gives type Door and operation Open.
  size_t dot = name.find('.');
  if (dot == std::string::npos) fail("expected Type.Operation, found \"" + name + "\"");
  std::string type = name.substr(0, dot), op = name.substr(dot + 1);
  const engine::TypeInfo* info = engine::Registry::global().find(type);
  if (!info) fail("unknown component type \"" + type + "\"");
  const engine::Operation* operation = info->find_op(op);
  if (!operation) fail("unknown operation " + name);
  std::optional<float> arg;
  if (a.size() > 1) arg = to_float(a[1], "a number");
  // The type, operation and argument are all checked before anything is posted, so a mistake in
  // the script fails its line directly.
  if (auto why = engine::argument_error(*operation, name, arg); !why.empty()) fail(why);
  engine::Component* target = s.engine.scene().find_first(type);
  if (!target) fail("no live " + type + " in the loaded scenes");
  // The posted call runs later, when the component may be gone; the reference then gives null and
  // the call is skipped. Name, operation and argument are captured by value because the posted
  // function must not depend on this handler's locals. An error inside it is logged and does not
  // fail the line from there.
  engine::Ref<engine::Component> ref(target);
  engine::Engine& engine = s.engine;
  engine.post([&engine, ref, op, arg, name] {
    if (auto* c = ref.get()) {
      std::string why;
      if (!engine.call(*c, op, arg, &why)) engine.log_error("call " + name + ": " + why);
    }
  });
  s.input_frame();
}

void choose(Session& s, const Args& a) {
  engine::Object& o = s.object(a[0]);
  if (!o.dropdown) fail("object \"" + a[0] + "\" is not a drop-down");
  const auto& options = o.dropdown->options;
  int index = -1;
  // Quoting decides the meaning: choose NAME "2" looks for an entry whose text is 2, while choose
  // NAME 2 takes the third entry. Among entries with equal text the first one wins.
  if (a.quoted(1)) {
    for (size_t i = 0; i < options.size() && index < 0; ++i)
      if (options[i].text == a[1]) index = static_cast<int>(i);
    if (index < 0) fail("drop-down \"" + a[0] + "\" has no entry \"" + a[1] + "\"");
  } else {
    long i = to_whole(a[1], "an entry index");
    // Checked as a long before it is narrowed to int; an empty drop-down refuses every index.
    if (i < 0 || i >= static_cast<long>(options.size()))
      fail("drop-down \"" + a[0] + "\" has " + std::to_string(options.size()) + " entries, found index " + a[1]);
    index = static_cast<int>(i);
  }
  engine::Engine& engine = s.engine;
  s.deliver_to(o, [&engine, index](engine::Object& target) { engine.choose(target, index); });
}

void slide(Session& s, const Args& a) {
  engine::Object& o = s.object(a[0]);
  if (!o.slider) fail("object \"" + a[0] + "\" is not a slider");
  float v = to_float(a[1], "a slider value");
  // Both ends are allowed, and a value outside them fails instead of being clamped.
  if (v < o.slider->min || v > o.slider->max)
    fail("slider \"" + a[0] + "\" goes from " + std::to_string(o.slider->min) + " to " + std::to_string(o.slider->max));
  engine::Engine& engine = s.engine;
  s.deliver_to(o, [&engine, v](engine::Object& target) { engine.slide(target, v); });
}

void wait(Session& s, const Args& a) {
  double seconds = to_number(a[0], "seconds");
  if (seconds < 0 || seconds > kMaxWaitSeconds)
    fail("expected seconds from 0 to " + std::to_string(static_cast<long>(kMaxWaitSeconds)) + ", found \"" + a[0] + "\"");
  // The microsecond taken off keeps a clock that lands a rounding error short of the target from
  // costing one more frame.
  s.frames_until(s.engine.platform().now() + seconds - 1e-6);
}

void frames(Session& s, const Args& a) {
  long n = to_whole(a[0], "a number of frames");
  if (n < 0 || n > kMaxFrames)
    fail("expected a number of frames from 0 to " + std::to_string(kMaxFrames) + ", found \"" + a[0] + "\"");
  s.frames(n);
}

void key(Session& s, const Args& a) {
  // The phone's back key and the desktop's Escape key are two keys.
  if (a[0] != "back" && a[0] != "escape") fail("expected key back or key escape, found key " + a[0]);
  s.automation.inject({a[0] == "back" ? platform::EventKind::BackKey : platform::EventKind::EscapeKey});
  s.input_frame();
}

void online(Session& s, const Args& a) {
  if (a[0] != "yes" && a[0] != "no") fail("expected online yes or online no, found online " + a[0]);
  // Runs no frame itself, so a script needs a later command that does before the game can react.
  s.automation.set_reachable(a[0] == "yes");
}

void set(Session& s, const Args& a) {
  FlagStore store = to_store(a[0]);
  // The store is settled first because the flag is looked up in it.
  long i = to_flag(s.probe, store, a[1]);
  bool v = to_bit(a[2]);
  std::string why;
  // The probe can still refuse a well-formed request; its reason then becomes the line's failure.
  if (!s.probe.set_flag(store, static_cast<int>(i), v, &why)) fail(why);
}

namespace {

nlohmann::ordered_json state_of(Session& s) {
  // An ordered object prints its keys in the order they are added here, where a plain one would
  // sort them.
  nlohmann::ordered_json state;
  state["scene"] = s.engine.scene_name();
  // Rounded to a thousandth to keep clock noise out of the output: 1.23456 prints as 1.235.
  state["time"] = std::round(s.engine.platform().now() * 1000.0) / 1000.0;
  for (auto [key, store] : {std::pair{"flags", FlagStore::Progress}, std::pair{"consent", FlagStore::Consent}}) {
    auto flags = s.probe.flags(store);
    nlohmann::json set = nlohmann::json::array();
    // Lists the indexes of the flags that are set: true, false, true prints [0,2]. A store that
    // cannot be read prints an empty list, just like one with no flag set.
    if (flags)
      for (size_t i = 0; i < flags->size(); ++i)
        if ((*flags)[i]) set.push_back(i);
    state[key] = set;
  }
  auto view = s.probe.view();
  state["view"] = view ? nlohmann::json(*view) : nlohmann::json(nullptr);
  auto page = s.probe.page();
  // A page gives one of three shapes: its slot number, the text "closed", or null for any other
  // kind.
  state["page"] = page.kind == PageState::Slot     ? nlohmann::json(page.slot)
                  : page.kind == PageState::Closed ? nlohmann::json("closed")
                                                   : nlohmann::json(nullptr);
  state["fading"] = s.probe.fading();
  state["volume"] = std::round(s.engine.music().volume * 1000.0) / 1000.0;
  return state;
}

}  // namespace

void state(Session& s, const Args&) { s.out << dump(state_of(s)) << "\n"; }

void buttons(Session& s, const Args&) {
  for (engine::Object* o : s.engine.tappable_objects()) {
    auto p = s.engine.placement(*o);
    // The visible part, computed as in `tap`, so the rectangle can be smaller than the button.
    // Each button is one JSON object on its own line.
    platform::Rect r = p->clip.intersect(p->bounds());
    nlohmann::json ops = nlohmann::json::array();
    for (const auto& b : o->button->on_click) ops.push_back(b.type + "." + b.op);
    nlohmann::ordered_json row = {{"name", o->name()}, {"path", o->path()}, {"rect", {r.x, r.y, r.w, r.h}}, {"ops", ops}};
    s.out << dump(row) << "\n";
  }
}

void screenshot(Session& s, const Args& a) {
  auto image = s.engine.platform().capture_screen();
  if (!image) {
    // Not a failure: the same script runs in a window, where it captures.
    *s.err << "line " << a.line_number() << ": screenshot: this platform cannot capture the screen; " << a[0]
           << " not written\n";
  } else if (auto why = engine::write_png(a[0], *image); !why.empty()) {
    // A capture that was made but cannot be written does fail the line, unlike a missing capture.
    fail("screenshot " + a[0] + ": " + why);
  }
}

// An input event with no argument, delivered in one frame.
void event(Session& s, const std::string& name, const Args&) {
  // Any word other than pause and resume becomes Quit, so this relies on the command table passing
  // only its three words.
  const platform::EventKind kind = name == "pause"    ? platform::EventKind::Pause
                                   : name == "resume" ? platform::EventKind::Resume
                                                      : platform::EventKind::Quit;
  s.automation.inject({kind});
  s.input_frame();
}

// Prints, as one JSON list, what the channel recorded since it was last read.
void channel(Session& s, const std::string& name, const Args&) {
  // Starts as an explicit array so that a channel with nothing new prints [] and not null.
  nlohmann::json list = nlohmann::json::array();
  for (auto& v : s.automation.recorder().take_new(name)) list.push_back(v);
  s.out << dump(list) << "\n";
}

}  // namespace console::act
