// The console's view of this game's state: flag stores, view strip, close-up strip, fade.
#pragma once

#include "app/console/game_probe.h"
#include "engine/engine.h"

namespace app {

class EscapeRoomProbe : public console::GameProbe {
 public:
  explicit EscapeRoomProbe(engine::Engine& engine) : engine_(engine) {}
  std::optional<std::vector<bool>> flags(console::FlagStore store) const override;
  bool set_flag(console::FlagStore store, int index, bool value, std::string* error) override;
  std::string flag_name(console::FlagStore store, size_t index) const override;
  std::optional<size_t> flag_named(console::FlagStore store, const std::string& name) const override;
  std::optional<int> view() const override;
  console::PageState page() const override;
  bool fading() const override;
  std::optional<Hint> hint() const override;

 private:
  engine::Engine& engine_;
};

}  // namespace app
