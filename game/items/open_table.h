// Which close-up page OpenItem1 .. OpenItem10 show for the selected item.
//
// One row per operation of MoveAboutItemsVesk; cases tried top to bottom, the first
// whose tests hold shows its page; none holding does nothing. Every case begins with
// the item's selection flag, so an item that is not selected never opens. Full
// grammar: game/rules/rules.h.
#pragma once

#include "game/rules/rules.h"

namespace game::items {

using namespace game::rules;
using enum game::Flag;

inline constexpr Rule kOpenRules[] = {
    rule("OpenItem1",
         when({on(SelectItem1), on(PickedItem1), off(PickedItem1B)}, {page("ITEM1_1")}),
         when({on(SelectItem1), on(PickedItem1), on(PickedItem1B)}, {page("ITEM1_2")})),
    rule("OpenItem2", when({on(SelectItem2), on(PickedItem2)}, {page("ITEM2_1")})),
    rule("OpenItem3", when({on(SelectItem3), on(PickedItem3)}, {page("ITEM3_1")})),
    rule("OpenItem4", when({on(SelectItem4), on(PickedItem4)}, {page("ITEM4_1")})),
    rule("OpenItem5",
         when({on(SelectItem5), on(PickedItem5), off(PickedItem5B)}, {page("ITEM5_1")}),
         when({on(SelectItem5), off(PickedItem5), on(PickedItem5B)}, {page("ITEM5_1")}),
         when({on(SelectItem5), on(PickedItem5), on(PickedItem5B)}, {page("ITEM5_2")})),
    rule("OpenItem6", when({on(SelectItem6), on(PickedItem6)}, {page("ITEM6_1")})),
    rule("OpenItem7", when({on(SelectItem7), on(PickedItem7)}, {page("ITEM7_1")})),
    rule("OpenItem8",
         when({on(SelectItem8), on(PickedItem8), off(Item8Ready)}, {page("ITEM8_1")}),
         when({on(SelectItem8), on(PickedItem8), on(Item8Ready)}, {page("ITEM8_2")})),
    rule("OpenItem9",
         when({on(SelectItem9), on(PickedItem9), off(Item6UsedOnItem9), off(PickedItem9B)}, {page("ITEM9_1")}),
         when({on(SelectItem9), on(PickedItem9), on(Item6UsedOnItem9), off(PickedItem9B)}, {page("ITEM9_3")}),
         when({on(SelectItem9), on(PickedItem9), on(Item6UsedOnItem9), on(PickedItem9B)}, {page("ITEM9_4")})),
    rule("OpenItem10", when({on(SelectItem10), on(PickedItem10)}, {page("ITEM10_1")})),
};

}  // namespace game::items
