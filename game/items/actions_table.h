// The pickups and uses of the items: one row per operation of the room controller.
//
// Read a row as: cases tried top to bottom; the first case whose tests all hold runs
// its effects left to right (flags first, then the frame, the sound and the strips, so
// that the views and close-ups shown already see the new flags). A row whose cases all
// fail does nothing; the two rows with a last `always` case answer a failed use with
// that case instead. Full grammar: game/rules/rules.h.
//
// Where a pickup "notes" a flag before its effects and picks the page by it
// (Item4get2trum, Item5get1vesk, Item5get2vesk), the noted flag is one that the row's
// own effects never touch, so testing it first in two cases gives the same result.
#pragma once

#include "game/rules/rules.h"

namespace game::items {

using namespace game::rules;
using enum game::Flag;

inline constexpr float kOyuwakuDelay = 4.0f;

inline constexpr Rule kItemRules[] = {
    // Item 1: first form, used at the altar; second form, used twice at most.
    rule("Item1get1vesk", always({set(PickedItem1), set(HaveItem1), sound(1), page("ITEM1_1"), view(102)})),
    rule("Item1use1vesk",
         when({on(SelectItem1), on(PickedItem1), off(PickedItem1B)},
              {set(Item1Use1Done), set(UsedItem1), clear(SelectItem1), frame(1), sound(4), view(29)})),
    rule("Item1get2vesk", always({set(PickedItem1B), clear(UsedItem1), sound(1), page("ITEM1_2"), view(31)})),
    rule("Item1use2vesk",
         when({on(Item1Use2Done)}, {view(51), sound(16)}),
         when({on(SelectItem1), on(PickedItem1B)},
              {set(Item1Use2Done), set(UsedItem1), clear(SelectItem1), frame(1), sound(4)})),
    rule("Item1use3vesk", when({on(SelectItem1), on(PickedItem1B)}, {sound(4), view(64)})),
    rule("Item1use4vesk",
         when({on(Item1Use4Done)}, {view(86), sound(24)}),
         when({on(SelectItem1), on(PickedItem1B)},
              {set(Item1Use4Done), set(UsedItem1), clear(SelectItem1), frame(1), sound(4)})),

    // Item 2.
    rule("Item2get1vesk", always({set(HaveItem2), set(PickedItem2), sound(1), page("ITEM2_1"), view(14)})),
    rule("Item2use1vesk",
         when({on(SelectItem2), on(PickedItem2)},
              {set(Item2Use1Done), set(UsedItem2), clear(SelectItem2), frame(2), sound(4), view(30)})),

    // Item 3: shown at one spot as often as wanted, used up at the lever.
    rule("Item3get1vesk", always({set(PickedItem3), set(HaveItem3), sound(1), page("ITEM3_1"), view(86)})),
    rule("Item3use1vesk",
         when({on(SelectItem3), on(PickedItem3)}, {sound(4), view(47)}),
         always({sound(14)})),
    rule("Item3use2trum",
         when({on(SelectItem3), on(PickedItem3), on(Item8Ready), off(Idou09Done)},
              {set(Idou09Done), set(UsedItem3), clear(SelectItem3), clear(PickedItem3), frame(3), sound(18), view(39),
               schedule("Oyuwaku", kOyuwakuDelay)})),
    rule("Oyuwaku", always({view(40)})),

    // Item 4.
    rule("Item4get1vesk", always({set(HaveItem4), set(PickedItem4), sound(1), page("ITEM4_1"), view(18)})),
    rule("Item4get2trum",
         when({on(PickedItem4)}, {set(HaveItem4), set(PickedItem5), sound(1), page("ITEM4_2"), view(76)}),
         always({set(HaveItem4), set(PickedItem5), sound(1), page("ITEM4_1"), view(76)})),
    rule("Item4use1vesk",
         when({on(SelectItem4), on(PickedItem4)},
              {set(Item4Use1Done), set(UsedItem4), clear(SelectItem4), frame(4), sound(10), view(24)})),

    // Item 5: two parts; put into item 10 and taken out again, or used up for good.
    rule("Item5get1vesk",
         when({on(PickedItem5B)}, {set(HaveItem5), set(PickedItem5), sound(1), page("ITEM5_2"), view(77)}),
         always({set(HaveItem5), set(PickedItem5), sound(1), page("ITEM5_1"), view(77)})),
    rule("Item5get2vesk",
         when({on(PickedItem5)}, {set(HaveItem5), set(PickedItem5B), sound(1), page("ITEM5_2"), view(99)}),
         always({set(HaveItem5), set(PickedItem5B), sound(1), page("ITEM5_1"), view(99)})),
    rule("Item5use1vesk",
         when({on(SelectItem5), on(PickedItem5), on(PickedItem5B)},
              {set(Item5InItem10), set(UsedItem5), clear(SelectItem5), frame(5), sound(1), page("ITEM10_3")})),
    rule("Item5get3vesk", always({clear(UsedItem5), clear(Item5InItem10), sound(1), page("ITEM5_2")})),
    rule("Item5use2vesk",
         when({on(SelectItem5), on(PickedItem5), on(PickedItem5B)},
              {set(Item5Use2Done), set(UsedItem5), clear(SelectItem5), frame(5), sound(1), view(86)})),

    // Item 6: used on item 9's close-up.
    rule("Item6get1vesk", always({set(HaveItem6), set(PickedItem6), sound(1), view(39), page("ITEM6_1")})),
    rule("Item6use1vesk",
         when({on(SelectItem6), on(PickedItem6)},
              {set(Item6UsedOnItem9), set(UsedItem6), clear(SelectItem6), frame(6), sound(4), page("ITEM9_3")})),

    // Item 7: stays in the bar.
    rule("Item7get1vesk", always({set(HaveItem7), set(PickedItem7), sound(1), page("ITEM7_1"), view(35)})),
    rule("Item7use1vesk", when({on(SelectItem7), on(PickedItem7)}, {set(Item7Use1Done), sound(26), view(98)})),

    // Item 8: prepared in its close-up, then used at the machine, which unprepares it.
    rule("Item8get1vesk", always({set(HaveItem8), set(PickedItem8), sound(1), page("ITEM8_1"), view(6)})),
    rule("Item8use2vesk",
         when({on(SelectItem8), on(PickedItem8), off(Item8Ready)}, {set(Item8Ready), sound(1), page("ITEM8_2")})),
    rule("Item8use1vesk",
         when({on(SelectItem8), on(PickedItem8), on(Item8Ready)},
              {set(Item8Use1Done), clear(Item8Ready), sound(22), view(83)}),
         always({sound(21), view(82)})),
    rule("Item8get2trum", always({clear(UsedItem8), set(PickedItem9), sound(1), page("ITEM8_2"), view(28)})),

    // Item 9: three forms; the last one answers at two spots.
    rule("Item9get1vesk", always({set(HaveItem9), set(PickedItem9), sound(1), page("ITEM9_1"), view(10)})),
    rule("Item9get2vesk", always({clear(UsedItem9), set(PickedItem9B), sound(1), page("ITEM9_4")})),
    rule("Item9use1vesk", when({on(SelectItem9), on(PickedItem9B)}, {set(Item9Use1Done), sound(13), view(43)})),
    rule("Item9use2vesk", when({on(SelectItem9), on(PickedItem9B)}, {set(Item9Use2Done), sound(13), view(80)})),

    // Item 10: answers only with item 5 inside.
    rule("Item10get1vesk", always({set(HaveItem10), set(PickedItem10), sound(1), page("ITEM10_1"), view(110)})),
    rule("Item10use1vesk", when({on(SelectItem10), on(PickedItem10), on(Item5InItem10)}, {sound(6), view(21)})),
    rule("Item10use2trum", when({on(SelectItem10), on(PickedItem10), on(Item5InItem10)}, {sound(6), view(101)})),
};

}  // namespace game::items
