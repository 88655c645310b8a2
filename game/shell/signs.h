// Small signs the shell scenes share: the blinking offline sign, the loading object, the spinner.
#pragma once

#include <memory>

#include "engine/engine.h"

namespace game {

// Blinks the image of the object named "on1" every `interval` seconds while flag 0 (Offline) is set.
class NowNetwork : public engine::Component {
 public:
  float interval = 1.0f;

  void awake() override;
  void update() override;
  // While offline the sign's picture comes and goes every interval: it is named first
  // among the pictures to hold, so that no blink waits for it to be read again.
  void collect_prefetch(std::vector<platform::PrefetchPicture>& pictures) const override;
  static void describe(engine::TypeBuilder<NowNetwork>& t);

 private:
  // The time after which the next blink may happen; moves on only by `interval`, and
  // only when a blink happens, so that after a stretch online it catches up frame by frame.
  double nextTime = 0;
};

// Hides the object named "NowLoading" once more than `Del_time` seconds have passed.
class nowload : public engine::Component {
 public:
  float Del_time = 0;

  void awake() override;
  void update() override;
  static void describe(engine::TypeBuilder<nowload>& t);

 private:
  engine::Object* loadingImg = nullptr;
  std::weak_ptr<engine::LifeToken> loadingAlive;  // the object may go before this component
  float time = 0;
};

// Turns its object counter-clockwise at 80 degrees per second.
class load_icon : public engine::Component {
 public:
  void awake() override;
  void update() override;

 private:
  float rotateAngle = 0;
  int rotateSpeed = 80;
};

}  // namespace game
