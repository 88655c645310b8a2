// What runs on the clock: delayed calls by operation name, sequences (coroutines) and tweens.
#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/life_token.h"
#include "engine/object.h"
#include "engine/task.h"

namespace engine {

enum class Ease { Linear, OutQuad, InOutQuad };

// The frame clock as the engine keeps it; the scheduler reads it.
struct Clock {
  double time = 0;                    // seconds since start at this frame
  float delta_time = 1.0f / 60.0f;    // the last frame's duration
  long frame_count = 0;               // frames run
  bool in_frame = false;              // between frames, frame_count is already the next frame's number
};

class Scheduler {
 public:
  using LogError = std::function<void(const std::string&)>;
  Scheduler(const Clock& clock, LogError log_error) : clock_(clock), log_error_(std::move(log_error)) {}
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Runs the owner's operation `op` after `seconds`; it dies with its owner.
  void invoke(Component& owner, const std::string& op, float seconds);
  void cancel_invokes(Component& owner);
  // A sequence that has not ended inside the call that made it; it dies with its owner.
  void start_sequence(Component& owner, Task task);
  // Moves the object's local position to `to` over `duration` seconds, starting next
  // frame (0 sets it at once). A new tween of the same object replaces the old one.
  void tween_position(Object& object, Vec3 to, float duration, Ease ease = Ease::OutQuad);
  bool tweening(const Object& object) const;

  // The frame's share, in this order: the calls due now (calls scheduled while these run
  // wait for a later frame), the sequences waiting on a frame or on time, the tweens.
  void run_frame();
  // The sequences waiting for the end of this frame.
  void run_end_of_frame();
  // Runs every pending delayed call at once, earliest due first, including calls that
  // these schedule (at most `limit` in all); returns how many ran. For tools that walk
  // the game's rules without its clock; the frame loop never calls it.
  int run_all_delayed(int limit = 10000);
  // Forgets the calls of owners that have died (they would be skipped anyway).
  void drop_dead();
  // Ends every sequence now: their coroutine frames may refer to components about to go.
  void clear();

  struct Tween {
    Object* object;
    std::weak_ptr<LifeToken> token;
    Vec3 from, to;
    double duration, elapsed;
    Ease ease;
    long start_frame;
    // Still moving a live object.
    bool running() const;
  };
  const std::vector<Tween>& tweens() const { return tweens_; }

 private:
  struct Delayed {
    Component* owner;
    std::weak_ptr<LifeToken> token;
    std::string op;
    double due;
    long seq;
  };
  struct Sequence {
    Component* owner;
    std::weak_ptr<LifeToken> token;
    Task task;
    long since_frame;
    double since_time;
  };

  // The one way delayed calls run: the earliest pending call due by `horizon` and
  // scheduled before `scheduled_before` runs next (ties in the order they were
  // scheduled), until none is left or `limit` have run. A call cancelled or whose owner
  // died meanwhile does not run. Returns how many ran.
  int run_delayed(double horizon, long scheduled_before, int limit);
  void run_sequences(bool end_of_frame);
  void run_tweens();
  // The frame a sequence or tween started now counts from.
  long starting_frame() const;

  const Clock& clock_;
  LogError log_error_;
  std::vector<Delayed> delayed_;
  long next_delayed_seq_ = 0;
  std::vector<Sequence> sequences_;
  std::vector<Tween> tweens_;
};

}  // namespace engine
