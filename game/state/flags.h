// Every flag of the game by name. The stores accept only these constants, so no
// code can name an index outside them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace game {

inline constexpr size_t kProgressFlagCount = 256;
inline constexpr size_t kConsentFlagCount = 2;

enum class Flag : std::uint8_t {
  // Shell: connection state, rewritten every frame by the scene's controller.
  Offline = 0,

  // Item n is held (n), selected (10 + n), used up (20 + n).
  HaveItem1 = 1, HaveItem2, HaveItem3, HaveItem4, HaveItem5,
  HaveItem6, HaveItem7, HaveItem8, HaveItem9, HaveItem10,
  SelectItem1 = 11, SelectItem2, SelectItem3, SelectItem4, SelectItem5,
  SelectItem6, SelectItem7, SelectItem8, SelectItem9, SelectItem10,
  UsedItem1 = 21, UsedItem2, UsedItem3, UsedItem4, UsedItem5,
  UsedItem6, UsedItem7, UsedItem8, UsedItem9, UsedItem10,

  // An item has been taken from its place.
  PickedItem1 = 78,   // view 102 afterwards
  PickedItem1B = 79,  // item 1 in its second state (page ITEM1_2, view 31)
  PickedItem2 = 80,   // view 14 instead of 12
  PickedItem3 = 81,   // view 86 afterwards
  PickedItem4 = 82,   // view 18 instead of 16
  PickedItem5 = 83,   // first part of item 5 (view 77 instead of 76)
  PickedItem5B = 84,  // second part of item 5 (view 99)
  PickedItem6 = 85,   // view 39
  PickedItem7 = 86,   // view 35 instead of 34
  PickedItem8 = 87,   // view 6 instead of 4
  PickedItem9 = 88,   // view 10 instead of 8
  PickedItem9B = 89,  // item 9 in its last state (page ITEM9_4)
  PickedItem10 = 90,  // view 110 instead of 103

  // The world has changed at a spot.
  Item8Ready = 104,        // item 8 prepared, not yet used at its spot
  Item6UsedOnItem9 = 105,  // item 9's close-up shows ITEM9_3
  Item5InItem10 = 106,     // item 10's close-up shows ITEM10_3
  Item4Use1Done = 107,     // view 24 instead of 23; lock 3 may open
  Item1Use1Done = 109,     // view 29
  Item2Use1Done = 110,     // view 30
  Idou09Done = 111,        // views 38/39 instead of 37; view 40 reachable
  Item9Use1Done = 112,     // view 43 instead of 41; lock 7 may open
  Item1Use2Done = 113,     // the spot only shows view 51
  Anime1Done = 114,        // the first sequence has played
  Box5Solved = 115,        // lock 5 is open
  Anime2Done = 116,        // the second sequence has played
  Item9Use2Done = 117,     // view 80 instead of 79
  Item8Use1Done = 118,     // view 83 instead of 81; lock 4 may open
  Item1Use4Done = 119,     // the spot only shows view 86
  Item5Use2Done = 120,     // item 5 used at its second spot
  Item7Use1Done = 121,     // view 98

  // Shell settings and ad state.
  StoryClosed = 147,
  HowtoClosed = 148,
  BgmOff = 149,
  MovieShowing = 150,
};

enum class Consent : std::uint8_t {
  ConsentDone = 0,     // the consent step is done; later starts skip it
  NonPersonalAds = 1,  // every ad request is non-personalised; no video ads
};

// The three flags of item n (1..10).
constexpr Flag have_item(int n) { return static_cast<Flag>(n); }
constexpr Flag select_item(int n) { return static_cast<Flag>(10 + n); }
constexpr Flag used_item(int n) { return static_cast<Flag>(20 + n); }

// Which flags are which kind: item flags (1..30 and the pickup flags 78..90),
// world flags (104..121), shell flags (0 and 147..150).
enum class FlagGroup { Unused, Item, Pickup, World, Shell };
constexpr FlagGroup group_of(std::size_t i) {
  if (i == 0 || (i >= 147 && i <= 150)) return FlagGroup::Shell;
  if (i >= 1 && i <= 30) return FlagGroup::Item;
  if (i >= 78 && i <= 90) return FlagGroup::Pickup;
  if (i >= 104 && i <= 121 && i != 108) return FlagGroup::World;
  return FlagGroup::Unused;
}

}  // namespace game
