// The 41 close-up pages in strip order (game/state/strips.h says where slot k lies).
#pragma once

#include <array>
#include <string_view>

#include "game/state/strips.h"

namespace game::items {

inline constexpr std::array<std::string_view, strips::kPageCount> kPages = {
    "ITEM1_1",  "ITEM1_2",  "ITEM1_3",                                               // item 1: slots 0..2
    "ITEM2_1",  "ITEM2_2",  "ITEM2_3",                                               // item 2: 3..5
    "ITEM3_1",  "ITEM3_2",  "ITEM3_3",                                               // item 3: 6..8
    "ITEM4_1",  "ITEM4_2",  "ITEM4_3",                                               // item 4: 9..11
    "ITEM5_1",  "ITEM5_2",  "ITEM5_3",                                               // item 5: 12..14
    "ITEM6_1",  "ITEM6_2",  "ITEM6_3",                                               // item 6: 15..17
    "ITEM7_1",  "ITEM7_2",  "ITEM7_3",                                               // item 7: 18..20
    "ITEM8_1",  "ITEM8_2",  "ITEM8_3",  "ITEM8_4",                                   // item 8: 21..24
    "ITEM9_1",  "ITEM9_2",  "ITEM9_3",  "ITEM9_4",                                   // item 9: 25..28
    "ITEM10_1", "ITEM10_2", "ITEM10_3", "ITEM10_4", "ITEM10_5",  "ITEM10_6",         // item 10: 29..40
    "ITEM10_7", "ITEM10_8", "ITEM10_9", "ITEM10_10", "ITEM10_11", "ITEM10_12",
};

// The slot of a page by name; an unknown name is an error at compile time.
constexpr int page_slot(std::string_view name) {
  for (std::size_t k = 0; k < kPages.size(); ++k)
    if (kPages[k] == name) return static_cast<int>(k);
  throw "no close-up page of that name";
}

}  // namespace game::items
