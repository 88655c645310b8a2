// What the console reads and writes of the game's state, answered by the game.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace console {

enum class FlagStore { Progress, Consent };

// The close-up strip: a page slot, closed, or no strip in the scene.
struct PageState {
  enum Kind { None, Closed, Slot } kind = None;
  int slot = 0;
};

class GameProbe {
 public:
  virtual ~GameProbe() = default;
  // The store's flags; nullopt when the scene has no such store.
  virtual std::optional<std::vector<bool>> flags(FlagStore store) const = 0;
  virtual bool set_flag(FlagStore store, int index, bool value, std::string* error) = 0;
  // The name the game gives a flag ("Idou09Done"), empty when it gives none; and the flag
  // of a name, nullopt for a name it does not give.
  virtual std::string flag_name(FlagStore store, size_t index) const = 0;
  virtual std::optional<size_t> flag_named(FlagStore store, const std::string& name) const = 0;
  virtual std::optional<int> view() const = 0;
  virtual PageState page() const = 0;
  virtual bool fading() const = 0;
  // The step the hint window names for the progress now, and the level it shows (1..3);
  // nullopt when the scene has no hint window.
  struct Hint {
    std::string step;
    int level = 1;
  };
  virtual std::optional<Hint> hint() const { return std::nullopt; }
};

}  // namespace console
