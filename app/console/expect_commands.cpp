// The console's expectations, each checking one thing of the game's state.
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "app/console/command_table.h"

namespace console::expect {

// Compares one piece of the running game's state with what the script line names, and calls fail,
// which throws Failure, when the two differ; returning normally is a pass. Words that stand for
// numbers, bits or flags go through the shared readers, so a malformed one fails the line too.
// sounds and recorded take the recorder's new entries as they check, so repeating one of them sees
// only what came in between.
void scene(Session& s, const Args& a) {
  if (s.engine.scene_name() != a[0]) fail("expected scene " + a[0] + ", found " + s.engine.scene_name());
}

// `what` is the word flag or consent: it picks the store and also opens the message. The message
// adds the flag's other spelling, so for a flag 21 named Idou09Done it reads "expected flag 21 1,
// found 0 (Idou09Done)".
void flag(Session& s, const std::string& what, const Args& a) {
  FlagStore store = to_store(what);
  long i = to_flag(s.probe, store, a[0]);
  bool v = to_bit(a[1]);
  auto flags = s.probe.flags(store);
  if (!flags) fail(std::string("no ") + (store == FlagStore::Progress ? "progress" : "consent") + " flag store");
  if (i < 0 || i >= static_cast<long>(flags->size()))
    fail(what + " " + a[0] + " is outside the store (0 to " + std::to_string(flags->size() - 1) + ")");
  bool got = (*flags)[static_cast<size_t>(i)];
  if (got != v)
    fail("expected " + what + " " + a[0] + " " + a[1] + ", found " + (got ? "1" : "0") + flag_aside(s.probe, store, i, a[0]));
}

void view(Session& s, const Args& a) {
  long n = to_whole(a[0], "a view number");
  auto view = s.probe.view();
  // Having no view is a mismatch for every number, so it is tested before the optional is read.
  if (!view || *view != n) fail("expected view " + a[0] + ", found " + (view ? std::to_string(*view) : "no view"));
}

void page(Session& s, const Args& a) {
  auto page = s.probe.page();
  std::string found = page.kind == PageState::Slot     ? std::to_string(page.slot)
                      : page.kind == PageState::Closed ? "closed"
                                                       : "no page strip";
  if (a[0] == "closed") {
    if (page.kind != PageState::Closed) fail("expected page closed, found " + found);
  } else {
    long k = to_whole(a[0], "a page number");
    // The kind is compared as well as the slot, since slot is also 0 for a closed or absent strip
    // and `page 0` would otherwise pass there.
    if (page.kind != PageState::Slot || page.slot != k) fail("expected page " + a[0] + ", found " + found);
  }
}

void shown(Session& s, const std::string& what, const Args& a) {
  bool visible = s.object(a[0]).active_in_hierarchy();
  // Anything other than "visible" in `what` asks for hidden: a visible object checked for "hidden"
  // compares true with false and fails.
  if (visible != (what == "visible")) fail("expected " + a[0] + " " + what + ", found " + (visible ? "visible" : "hidden"));
}

void pos(Session& s, const Args& a) {
  engine::Object& o = s.object(a[0]);
  double x = to_number(a[1], "an x"), y = to_number(a[2], "a y");
  const auto& p = o.local_position;
  // Each axis has half a unit of slack in local coordinates: an expected x of 100 accepts 100.5
  // and rejects 100.6.
  if (std::fabs(p.x - x) > 0.5 || std::fabs(p.y - y) > 0.5) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%g, %g)", p.x, p.y);
    fail("expected " + a[0] + " at (" + a[1] + ", " + a[2] + "), found " + buf);
  }
}

void text(Session& s, const Args& a) {
  engine::Object& o = s.object(a[0]);
  if (!o.label) fail("object \"" + a[0] + "\" has no label");
  if (o.label->text != a[1]) fail("expected text \"" + a[1] + "\", found \"" + o.label->text + "\"");
}

void music(Session& s, const Args& a) {
  // Without this check a misspelt word would count as off, because the comparison below only looks
  // for "on".
  if (a[0] != "on" && a[0] != "off") fail("expected expect music on or off, found " + a[0]);
  bool playing = s.engine.music().playing;
  if (playing != (a[0] == "on")) fail("expected music " + a[0] + ", found " + (playing ? "on" : "off"));
}

// Whether the app is in the background (a window hidden or minimised, a page out of sight).
void paused(Session& s, const Args& a) {
  if (a[0] != "yes" && a[0] != "no") fail("expected expect paused yes or no, found " + a[0]);
  bool is = s.engine.paused();
  if (is != (a[0] == "yes")) fail("expected paused " + a[0] + ", found " + (is ? "yes" : "no"));
}

// The music channel's volume, as the game last played or set it.
void volume(Session& s, const Args& a) {
  double want = to_number(a[0], "a volume");
  float got = s.engine.music().volume;
  // A float rarely equals the double read from the script, so equality would not do. With a
  // tolerance of 0.005, an expected 0.7 accepts 0.704 and rejects 0.71.
  if (std::fabs(got - want) > kVolumeTolerance) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", got);
    fail("expected volume " + a[0] + ", found " + buf);
  }
}

void sounds(Session& s, const Args& a) {
  std::vector<long> want;
  // The words are all read before the recorder is touched, so a bad one fails the line without
  // using up the recorded sounds.
  for (size_t i = 0; i < a.size(); ++i) want.push_back(to_whole(a[i], "a sound number"));
  std::vector<long> got;
  for (auto& v : s.automation.recorder().take_new("sounds")) got.push_back(v.get<long>());
  // Order and count both matter: `1 2` matches neither 2, 1 nor 1, 2, 2. With no arguments the
  // check is that nothing new was played.
  if (got != want) {
    nlohmann::json w = want, g = got;
    fail("expected sounds " + w.dump() + ", found " + g.dump());
  }
}

// A line containing the text among those the channel recorded since it was last read.
void recorded(Session& s, const std::string& what, const Args& a) {
  const std::string channel = what == "url" ? "urls" : what;
  std::string needle = a.joined();
  // This takes the whole batch, including the lines that do not match, so a second check on the
  // same channel cannot find them again.
  auto values = s.automation.recorder().take_new(channel);
  bool hit = false;
  for (auto& v : values)
    if (v.get<std::string>().find(needle) != std::string::npos) hit = true;
  if (!hit) {
    nlohmann::json seen = values;
    fail("expected a " + what + " containing \"" + needle + "\", found " + dump(seen));
  }
}

// The step the hint window names now, by its operations, and at a level if given.
void hint(Session& s, const Args& a) {
  auto h = s.probe.hint();
  if (!h) fail("expected hint " + a.joined() + ", found no hint window");
  // An empty step is spelled "none", which gives a script a word to expect it by.
  const std::string step = h->step.empty() ? "none" : h->step;
  const std::string found = step + " " + std::to_string(h->level);
  if (step != a[0]) fail("expected hint " + a[0] + ", found " + found);
  if (a.size() > 1 && to_whole(a[1], "a level") != h->level) fail("expected hint " + a.joined() + ", found " + found);
}

}  // namespace console::expect
