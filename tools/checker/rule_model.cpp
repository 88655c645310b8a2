#include "tools/checker/rule_model.h"

namespace checker {

Outcome learn(Explorer& explorer, size_t mi, const State& from) {
  game::FlagWatch<game::kProgressFlagCount> watch;
  State after = explorer.step(from, mi, &watch);
  Outcome o;
  o.move = mi;
  o.view = after.view;
  o.page = after.page;
  Bits progress{};
  for (size_t i : explorer.progress_flags()) set_bit(progress, i);
  // Reads of flags outside the state see the same value in every run.
  for (std::uint16_t i : watch.order)
    if (i < 128 && bit(progress, i)) set_bit(bit(from.flags, i) ? o.on : o.off, i);
  for (size_t i : explorer.progress_flags())
    if (watch.written[i]) set_bit(bit(after.flags, i) ? o.set : o.clear, i);
  return o;
}

}  // namespace checker
