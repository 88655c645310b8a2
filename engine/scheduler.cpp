// Delayed calls, sequences and tweens on the engine's clock.
#include "engine/scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/component.h"
#include "engine/registry.h"

namespace engine {

namespace {
// Slack in seconds for times added up frame by frame, so that a call due at 1 still runs when the
// sum ends a hair below it.
constexpr double kTimeEpsilon = 1e-6;

// Maps progress from 0 to 1 onto the same range. For InOutQuad, 0.25 gives 2 * 0.0625 = 0.125, and
// 0.75 gives 1 - 0.25 / 2 = 0.875.
float ease_value(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
  }
  return t;
}

// Works after the owner is freed, because it looks only at the token. Check it before following
// any stored owner or object pointer.
bool owner_alive(const std::weak_ptr<LifeToken>& token) {
  auto t = token.lock();
  return t && t->alive;
}
}  // namespace

bool Scheduler::Tween::running() const { return owner_alive(token) && elapsed < duration; }

// In frame 7 this gives 7, so a wait for a greater frame count first ends in frame 8. Between
// frames with the count at 7 it gives 6, and frame 7 already counts.
long Scheduler::starting_frame() const {
  // Started between frames, it moves in the coming frame; during a frame, in the next one.
  return clock_.in_frame ? clock_.frame_count : clock_.frame_count - 1;
}

void Scheduler::invoke(Component& owner, const std::string& op, float seconds) {
  // The sequence number puts calls due at the same time in the order they were scheduled.
  delayed_.push_back(Delayed{&owner, owner.token(), op, clock_.time + seconds, next_delayed_seq_++});
}

void Scheduler::cancel_invokes(Component& owner) {
  std::erase_if(delayed_, [&](const Delayed& d) { return d.owner == &owner; });
}

void Scheduler::start_sequence(Component& owner, Task task) {
  if (task.done()) return;  // ran to its end inside the call
  sequences_.push_back(Sequence{&owner, owner.token(), std::move(task), starting_frame(), clock_.time});
}

void Scheduler::tween_position(Object& object, Vec3 to, float duration, Ease ease) {
  // An object has one tween at most: a new one replaces the old and starts from wherever the
  // object is now. A duration of zero or less also ends the old one, then jumps to the target.
  std::erase_if(tweens_, [&](const Tween& tw) { return tw.object == &object; });
  if (duration <= 0) {
    object.local_position = to;
    return;
  }
  tweens_.push_back(Tween{&object, object.token(), object.local_position, to, duration, 0, ease, starting_frame()});
}

bool Scheduler::tweening(const Object& object) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& tw) { return tw.object == &object; });
}

void Scheduler::run_frame() {
  // The current sequence number is the bound, so a call scheduled by one of these calls waits for
  // the next frame even with no delay. Otherwise one that reschedules itself would never let the
  // frame end.
  run_delayed(clock_.time + kTimeEpsilon, next_delayed_seq_, std::numeric_limits<int>::max());
  run_sequences(false);
  run_tweens();
}

void Scheduler::run_end_of_frame() { run_sequences(true); }

int Scheduler::run_all_delayed(int limit) {
  // Here nothing bounds time or sequence, so calls scheduled meanwhile run too, and only the limit
  // stops a chain that renews itself.
  return run_delayed(std::numeric_limits<double>::infinity(), std::numeric_limits<long>::max(), limit);
}

int Scheduler::run_delayed(double horizon, long scheduled_before, int limit) {
  auto earlier = [](const Delayed& a, const Delayed& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; };
  int ran = 0;
  // The earliest call is searched for anew each round, as the one before may have changed the
  // list. Calls of dead owners do not count towards the limit; failed ones do.
  while (ran < limit) {
    auto next = delayed_.end();
    for (auto it = delayed_.begin(); it != delayed_.end(); ++it)
      if (it->due <= horizon && it->seq < scheduled_before && (next == delayed_.end() || earlier(*it, *next))) next = it;
    if (next == delayed_.end()) break;
    // Taken out before it runs: the call may schedule or cancel others.
    Delayed d = std::move(*next);
    delayed_.erase(next);
    if (!owner_alive(d.token)) continue;
    std::string error;
    if (!call_operation(*d.owner, d.op, std::nullopt, &error))
      log_error_("delayed call " + d.owner->type().name + "." + d.op + ": " + error);
    ++ran;
  }
  return ran;
}

void Scheduler::run_sequences(bool end_of_frame) {
  // Sequences started while these run lie beyond n and wait for a later pass. Finished ones are
  // erased only after the loop, which keeps the indexes right.
  size_t n = sequences_.size();
  for (size_t i = 0; i < n; ++i) {
    if (!owner_alive(sequences_[i].token) || sequences_[i].task.done()) continue;
    auto& p = sequences_[i].task.promise();
    bool ready = false;
    if (end_of_frame) {
      ready = p.wait == WaitKind::EndOfFrame;
    } else if (p.wait == WaitKind::NextFrame) {
      ready = clock_.frame_count > sequences_[i].since_frame;
    } else if (p.wait == WaitKind::Seconds) {
      ready = clock_.frame_count > sequences_[i].since_frame &&
              clock_.time + kTimeEpsilon >= sequences_[i].since_time + p.seconds;
    }
    if (!ready) continue;
    sequences_[i].task.resume();
    // The vector may have grown while the sequence ran.
    Sequence& s = sequences_[i];
    // The next wait counts from the actual resume. With frames of 0.4 s, a wait of 1 s ends at
    // 1.2, and a second one runs to 2.2 and ends at 2.4.
    s.since_frame = clock_.frame_count;
    s.since_time = clock_.time;
    if (s.task.done() && s.task.promise().error) {
      try {
        std::rethrow_exception(s.task.promise().error);
      } catch (const std::exception& e) {
        log_error_("sequence of " + s.owner->type().name + " failed: " + e.what());
      }
    }
  }
  std::erase_if(sequences_, [](const Sequence& s) { return s.task.done() || !owner_alive(s.token); });
}

void Scheduler::run_tweens() {
  for (auto& tw : tweens_) {
    // A tween started during this frame does not move until the next, so it is not charged for
    // time before its start.
    if (!owner_alive(tw.token) || tw.start_frame == clock_.frame_count) continue;
    tw.elapsed += clock_.delta_time;
    // A whole number of frames reaches the duration exactly, despite rounding.
    if (tw.elapsed + kTimeEpsilon >= tw.duration) tw.elapsed = tw.duration;
    float t = tw.duration <= 0 ? 1 : static_cast<float>(std::min(1.0, tw.elapsed / tw.duration));
    float e = t >= 1 ? 1 : ease_value(tw.ease, t);
    tw.object->local_position = Vec3{tw.from.x + (tw.to.x - tw.from.x) * e, tw.from.y + (tw.to.y - tw.from.y) * e,
                                     tw.from.z + (tw.to.z - tw.from.z) * e};
  }
  std::erase_if(tweens_, [](const Tween& tw) { return !owner_alive(tw.token) || tw.elapsed >= tw.duration; });
}

void Scheduler::drop_dead() {
  // Only delayed calls need this, as run_sequences and run_tweens erase entries of dead owners
  // themselves on each pass.
  std::erase_if(delayed_, [](const Delayed& d) { return !owner_alive(d.token); });
}

void Scheduler::clear() {
  sequences_.clear();
  tweens_.clear();
  delayed_.clear();
}

}  // namespace engine
