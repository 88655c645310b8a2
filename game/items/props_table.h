// Pictures that follow the flags once per frame: the removable props of the room and
// the four overlay pictures of the inventory bar.
//
// Props: each step hides its props (by number, Kesi<n>) while its flag is set and
// never shows them; a clear flag leaves them as they are. Overlays: a HideWhileAllSet
// step hides its picture while all its flags are set and never shows it; a
// ShownWhileClear step writes the picture's visibility both ways every frame. Steps
// run in the order of the rows.
#pragma once

#include "game/rules/rules.h"

namespace game::items {

using enum game::Flag;

struct PropStep {
  const char* step;                 // the per-frame step of ImageDelVesk
  Flag flag;                        // the prop is gone while this is set
  rules::List<int, 2> props;        // Kesi numbers, hidden in this order
};

inline constexpr PropStep kPropSteps[] = {
    {"Del1Vesk", Item4Use1Done, {1}},
    {"Del2Vesk", Item1Use1Done, {2}},
    {"Del3Vesk", Item2Use1Done, {3}},
    {"Del4Vesk", Idou09Done, {4}},
    {"Del5Vesk", Anime1Done, {5, 6}},
    {"Del6Vesk", Item9Use2Done, {7}},
    {"Del7Vesk", Item5Use2Done, {8}},
};
inline constexpr int kPropCount = 8;

enum class Overlay { HideWhileAllSet, ShownWhileClear };

struct OverlayStep {
  const char* step;             // the per-frame step of ItemIconVesk (also the picture's page)
  const char* picture;          // its field: Icon1_1, Icon5_1, Icon8_1, Icon9_1
  rules::List<Flag, 2> flags;
  Overlay rule;
};

inline constexpr OverlayStep kOverlaySteps[] = {
    {"ITEM1_1", "Icon1_1", {PickedItem1B}, Overlay::HideWhileAllSet},
    {"ITEM5_1", "Icon5_1", {PickedItem5, PickedItem5B}, Overlay::HideWhileAllSet},
    {"ITEM8_1", "Icon8_1", {Item8Ready}, Overlay::ShownWhileClear},
    {"ITEM9_1", "Icon9_1", {PickedItem9B}, Overlay::HideWhileAllSet},
};

}  // namespace game::items
