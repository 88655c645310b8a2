// The movement actions of the room controller: which view (or, for Idou01vesk, which
// close-up page) a spot leads to under the current flags, and its sound.
//
// Each row is one operation of MovesVesk. Read a row as: cases tried top to bottom;
// the first whose tests hold shows its view (or page) and then plays its sound; a
// row whose cases all fail does nothing, plays nothing and changes nothing. Idou09vesk
// is the one row that writes a flag; it sets it before the view moves so that what
// follows sees the changed place. Full grammar: game/rules/rules.h.
#pragma once

#include "game/rules/rules.h"

namespace game::navigation {

using namespace game::rules;
using enum game::Flag;

inline constexpr Rule kMovementRules[] = {
    rule("Idou01vesk",  // item 10 turned over: page ITEM10_3 with item 5 inside, else ITEM10_2
         when({on(Item5InItem10)}, {page("ITEM10_3")}),
         when({off(Item5InItem10)}, {page("ITEM10_2")})),
    rule("Idou02vesk",  // inside box 1: item 8 there (4) or taken (6)
         when({off(PickedItem8)}, {view(4)}),
         when({on(PickedItem8)}, {view(6), sound(9)})),
    rule("Idou03vesk",  // inside box 2: item 9
         when({off(PickedItem9)}, {view(8)}),
         when({on(PickedItem9)}, {view(10), sound(9)})),
    rule("Idou04vesk",  // inside box 3: item 2
         when({off(PickedItem2)}, {view(12)}),
         when({on(PickedItem2)}, {view(14), sound(9)})),
    rule("Idou05vesk",  // inside box 4: item 4
         when({off(PickedItem4)}, {view(16)}),
         when({on(PickedItem4)}, {view(18), sound(9)})),
    rule("Idou06vesk",  // the socket: item 4 in place (24) or not (23)
         when({on(Item4Use1Done)}, {view(24)}),
         when({off(Item4Use1Done)}, {view(23)})),
    rule("Idou07vesk",  // the altar, step by step; the other combinations lead nowhere
         when({on(Item1Use1Done), on(Item2Use1Done), on(PickedItem1B)}, {view(31)}),
         when({on(Item1Use1Done), on(Item2Use1Done), off(PickedItem1B)}, {view(30)}),
         when({on(Item1Use1Done), off(Item2Use1Done), off(PickedItem1B)}, {view(29)}),
         when({off(Item1Use1Done), off(Item2Use1Done), off(PickedItem1B)}, {view(28)})),
    rule("Idou08vesk",  // drawer 1: item 7
         when({on(PickedItem7)}, {view(35), sound(11)}),
         when({off(PickedItem7)}, {view(34), sound(11)})),
    rule("Idou09vesk",  // the lever: always pulled, also when already pulled
         always({set(Idou09Done), view(38), sound(12)})),
    rule("Idou10vesk",  // the lever place; (111 clear, 85 set) leads nowhere
         when({on(Idou09Done), on(PickedItem6)}, {view(39)}),
         when({on(Idou09Done), off(PickedItem6)}, {view(38)}),
         when({off(Idou09Done), off(PickedItem6)}, {view(37)})),
    rule("Idou11vesk",  // the opening behind the lever, only once it is open
         when({on(Idou09Done)}, {view(40)})),
    rule("Idou12vesk",  // the exit door: item 9 in its socket (43) or not (41)
         when({on(Item9Use1Done)}, {view(43)}),
         when({off(Item9Use1Done)}, {view(41)})),
    rule("Idou13vesk",  // the cabinet: opened by the first sequence (53) or closed (60)
         when({on(Anime1Done)}, {view(53)}),
         when({off(Anime1Done)}, {view(60)})),
    rule("Idou14vesk",  // into the cabinet from the panel wall, once the sequence has run
         when({on(Anime1Done)}, {view(53)})),
    rule("Idou15vesk",  // the trapdoor: ladder down (59), open (56) or shut (55)
         when({on(Box5Solved), on(Anime2Done)}, {view(59), sound(18)}),
         when({off(Box5Solved)}, {view(55)}),
         when({on(Box5Solved), off(Anime2Done)}, {view(56), sound(18)})),
    rule("Idou16vesk",  // drawer 2: first part of item 5
         when({on(PickedItem5)}, {view(77), sound(11)}),
         when({off(PickedItem5)}, {view(76), sound(11)})),
    rule("Idou17vesk",  // the statue: item 9 shown to it (80) or not (79)
         when({on(Item9Use2Done)}, {view(80)}),
         when({off(Item9Use2Done)}, {view(79)})),
    rule("Idou18vesk",  // the machine: item 8 used on it (83) or not (81)
         when({on(Item8Use1Done)}, {view(83), sound(23)}),
         when({off(Item8Use1Done)}, {view(81), sound(23)})),
    rule("Idou19vesk",  // the shelf's slot, only until item 5 is put into it
         when({off(Item5Use2Done)}, {view(88)})),
    rule("Idou20vesk",  // the shelf; (120 set, 81 set) leads nowhere
         when({on(Item5Use2Done), off(PickedItem3)}, {view(89)}),
         when({off(Item5Use2Done)}, {view(87)})),
    rule("Idou21vesk",  // the cupboard; (121 clear, 84 set) leads nowhere, silently
         when({on(Item7Use1Done), on(PickedItem5B)}, {view(99), sound(25)}),
         when({on(Item7Use1Done), off(PickedItem5B)}, {view(98), sound(25)}),
         when({off(Item7Use1Done), off(PickedItem5B)}, {view(97), sound(25)})),
    rule("Idou22vesk",  // the niche: item 1
         when({off(PickedItem1)}, {view(100)}),
         when({on(PickedItem1)}, {view(102), sound(27)})),
    rule("Idou23vesk",  // the chest: item 10
         when({off(PickedItem10)}, {view(103)}),
         when({on(PickedItem10)}, {view(110), sound(27)})),
    rule("LRbox1vesk",  // the chest's lid: opens once the lever is pulled, else rattles
         when({on(Idou09Done)}, {view(109), sound(4), sound(7)}),
         when({off(Idou09Done)}, {view(103), sound(7)})),
};

}  // namespace game::navigation
