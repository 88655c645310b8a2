// A state's flags without the selection, and a state told by its flags' names.
#include "tools/checker/state.h"

#include "game/state/flag_names.h"
#include "game/state/flags.h"

namespace checker {

Bits without_selection(const Bits& flags) {
  Bits out = flags;
  for (int n = 1; n <= 10; ++n) {
    const auto i = static_cast<size_t>(game::select_item(n));
    out[i / 64] &= ~(1ULL << (i % 64));
  }
  return out;
}

std::string flag_label(size_t i) {
  const std::string n = std::to_string(i);
  const std::string name = game::flag_name(i);
  if (name.empty()) return "flag " + n;
  // The item flags are named by their families alone, as their numbers follow from them.
  return game::group_of(i) == game::FlagGroup::Item ? name : name + "(" + n + ")";
}

std::string describe(const State& s) {
  std::string out = "view " + std::to_string(s.view) + (s.page >= 0 ? ", page " + std::to_string(s.page) : "") + ", flags:";
  bool any = false;
  for (size_t i = 0; i < 128; ++i)
    if (bit(s.flags, i)) {
      out += " " + flag_label(i);
      any = true;
    }
  return any ? out : out + " none";
}

}  // namespace checker
