// Small rooms for the completability checker: views with buttons on the room's
// controller, and a table of rooms that each once broke a shortcut of the searches.
#pragma once

#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/game/puzzles/puzzle_scenes.h"
#include "tests/support/test_game.h"
#include "tools/checker/room.h"

namespace checker_tests {

using puzzle_tests::scene;
using puzzle_tests::view_strip;

inline const char* kController = "Canvas/RoomController";

inline nlohmann::json button(const std::string& name, const std::string& op, const std::string& target = kController) {
  return {{"name", name}, {"size", {200, 100}}, {"image", nlohmann::json::object()},
          {"button", {{{"object", target}, {"op", op}}}}};
}

inline nlohmann::json with(nlohmann::json buttons, std::initializer_list<nlohmann::json> more) {
  for (const auto& b : more) buttons.push_back(b);
  return buttons;
}

inline nlohmann::json endings() {
  return nlohmann::json::array({button("Out1", "MovesVesk.GameEnding1"), button("Out2", "MovesVesk.GameEnding2"),
                                button("Out3", "MovesVesk.GameEnding3")});
}

// The item bar, with only the close-up's Close button on it.
inline nlohmann::json bar() {
  return {{"name", "Bar"},
          {"components", {{{"type", "ItemWakuVesk"}, {"fields", {{"PanelItems", "Canvas/CloseUp/PanelItems"}}}}}},
          {"children", {button("Close", "ItemWakuVesk.ITEM_CLOSE", "Canvas/Bar")}}};
}

// views: view number -> its buttons; pages: close-up page slot -> its buttons.
inline std::string room(const std::map<int, nlohmann::json>& views, nlohmann::json extra = nlohmann::json::array(),
                        const std::map<int, nlohmann::json>& pages = {}) {
  nlohmann::json strip = view_strip();
  strip["children"] = nlohmann::json::array();
  for (const auto& [n, buttons] : views) {
    char name[16];
    std::snprintf(name, sizeof name, "View%03d", n);
    strip["children"].push_back({{"name", name}, {"pos", {2500 * (n - 1), 0}}, {"size", {1080, 1920}}, {"children", buttons}});
  }
  nlohmann::json panel = {{"name", "PanelItems"}, {"pos", {-2500, 0}}, {"children", nlohmann::json::array()}};
  for (const auto& [k, buttons] : pages)
    panel["children"].push_back({{"name", "Page" + std::to_string(k)}, {"pos", {-2500 * k, 0}}, {"size", {1080, 1920}},
                                 {"children", buttons}});
  nlohmann::json canvas = {strip,
                           {{"name", "CloseUp"}, {"children", {panel}}},
                           {{"name", "RoomController"},
                            {"components",
                             {{{"type", "MovesVesk"},
                               {"fields", {{"PanelRooms", "Canvas/PanelRooms"}, {"PanelItems", "Canvas/CloseUp/PanelItems"}}}}}}}};
  for (const auto& e : extra) canvas.push_back(e);
  return scene(canvas);
}

// Lock 1, four symbol buttons B1..B4 and its answer button.
inline nlohmann::json lock1() {
  return {{"name", "Veskbox1Answer"},
          {"components", {{{"type", "Veskbox1Answer"},
                           {"fields", {{"PanelRooms", "Canvas/PanelRooms"},
                                       {"boxButton", {"Canvas/Veskbox1Answer/B1", "Canvas/Veskbox1Answer/B2",
                                                      "Canvas/Veskbox1Answer/B3", "Canvas/Veskbox1Answer/B4"}}}}}}},
          {"children", {button("B1", "Veskbox1Answer.PushBotton1", "Canvas/Veskbox1Answer"),
                        button("B2", "Veskbox1Answer.PushBotton2", "Canvas/Veskbox1Answer"),
                        button("B3", "Veskbox1Answer.PushBotton3", "Canvas/Veskbox1Answer"),
                        button("B4", "Veskbox1Answer.PushBotton4", "Canvas/Veskbox1Answer"),
                        button("Answer", "Veskbox1Answer.AnswerButton", "Canvas/Veskbox1Answer")}}};
}

// An answer for every lock; lock 1's is 1 0 2 1.
inline nlohmann::json lock_answers() {
  return {{"Veskbox1Answer", {1, 0, 2, 1}}, {"Veskbox2Answer", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
          {"Veskbox3Answer", {0, 0, 0, 0}}, {"Veskbox4Answer", {0, 0, 0}},
          {"Veskbox5Answer", {0, 0, 0, 0}}, {"Veskbox6Answer", {0, 0, 0}},
          {"Veskbox7Answer", {0, 0, 0, 0, 0}}};
}

// View 2's spyglass opens close-up page 0, whose button is ending 1; endings 2 and 3 are
// on view 1. With the close-up strip inside view 1, page 0's button is there over view 1
// only, while page 0 opens over view 2 only.
inline std::string spyglass_room(bool strip_in_view1) {
  nlohmann::json strip = {{"name", "PanelItems"},
                          {"pos", {-2500, 0}},
                          {"children", {{{"name", "Page0"}, {"pos", {0, 0}}, {"children", {button("Out1", "MovesVesk.GameEnding1")}}}}}};
  const std::string strip_path = strip_in_view1 ? "Canvas/PanelRooms/View001/PanelItems" : "Canvas/CloseUp/PanelItems";
  nlohmann::json view1 = {button("Right", "MovesVesk.STAGE002"), button("Out2", "MovesVesk.GameEnding2"),
                          button("Out3", "MovesVesk.GameEnding3")};
  if (strip_in_view1) view1.push_back(strip);
  nlohmann::json rooms = view_strip();
  rooms["children"] = {{{"name", "View001"}, {"pos", {0, 0}}, {"size", {1080, 1920}}, {"children", view1}},
                       {{"name", "View002"},
                        {"pos", {2500, 0}},
                        {"size", {1080, 1920}},
                        {"children", {button("Left", "MovesVesk.STAGE001"), button("Spyglass", "MovesVesk.ITEM1_1")}}}};
  nlohmann::json canvas = {rooms,
                           {{"name", "RoomController"},
                            {"components",
                             {{{"type", "MovesVesk"}, {"fields", {{"PanelRooms", "Canvas/PanelRooms"}, {"PanelItems", strip_path}}}}}}}};
  if (!strip_in_view1) canvas.push_back({{"name", "CloseUp"}, {"children", {strip}}});
  return scene(canvas);
}

// A room and what the checker must find in it.
struct FixtureRoom {
  const char* name;
  std::string scene;
  nlohmann::json settings;
  double states;
  double dead_ends;
  std::array<size_t, 4> taps;  // per ending: the fewest taps, 0 when out of reach
  int dead_view = 0;           // the nearest dead end's view, and the taps to it
  size_t dead_taps = 0;
};

inline std::vector<FixtureRoom> fixture_rooms() {
  const nlohmann::json no_settings = nlohmann::json::object();
  // The lever (Idou09vesk) sets flag 111 and shows view 38; the three ways out are on
  // view 1, where the lever is pulled again.
  auto lever_room = [](nlohmann::json view38, std::map<int, nlohmann::json> more = {}) {
    std::map<int, nlohmann::json> views = {{1, with(endings(), {button("Lever", "MovesVesk.Idou09vesk")})}, {38, view38}};
    views.insert(more.begin(), more.end());
    return room(views);
  };
  return {
      {"a lever opens the way to two endings; the third is on a view no button shows",
       room({{1, nlohmann::json::array({button("Lever", "MovesVesk.Idou09vesk")})},
             {38, {button("Opening", "MovesVesk.Idou11vesk"), button("Back", "MovesVesk.STAGE001")}},
             {40, {button("Out1", "MovesVesk.GameEnding1"), button("Out2", "MovesVesk.GameEnding2"),
                   button("Back40", "MovesVesk.STAGE038")}},
             {2, {button("Out3", "MovesVesk.GameEnding3"), button("Back2", "MovesVesk.STAGE001")}}}),
       no_settings, 4, 0, {0, 3, 3, 0}},
      // Whether view 38 leads back decides whether arriving there is the same as standing
      // at view 1 with flag 111 set.
      {"the lever's view leads back", lever_room(nlohmann::json::array({button("Back", "MovesVesk.STAGE001")})),
       no_settings, 3, 0, {0, 1, 1, 1}},
      {"the lever's view leads nowhere: a dead end", lever_room(nlohmann::json::array()), no_settings, 2, 1,
       {0, 1, 1, 1}, 38, 1},
      {"the lever's view has a way out of its own",
       lever_room(nlohmann::json::array({button("Out38", "MovesVesk.GameEnding1")})), no_settings, 2, 0, {0, 1, 1, 1}},
      // With flag 111 set, view 1 reaches view 40 by the lever and view 38, but view 40
      // does not lead back: merely reachable from view 1 is not the same as joined with it.
      {"the lever's view leads on to a view that leads nowhere",
       lever_room(nlohmann::json::array({button("On", "MovesVesk.STAGE040")}), {{40, nlohmann::json::array()}}),
       no_settings, 3, 2, {0, 1, 1, 1}, 38, 1},
      {"the lever's view leads on to a view that finishes",
       lever_room(nlohmann::json::array({button("On", "MovesVesk.STAGE040")}),
                  {{40, nlohmann::json::array({button("Out40", "MovesVesk.GameEnding2")})}}),
       no_settings, 3, 0, {0, 1, 1, 1}},
      // "Home" lies outside the views, offered everywhere: run first on view 1, showing
      // view 1 looks the same as keeping the view.
      {"a button everywhere that shows view 1, first run on view 1",
       room({{1, with(endings(), {button("Right", "MovesVesk.STAGE002")})}, {2, nlohmann::json::array()}},
            nlohmann::json::array({button("Home", "MovesVesk.STAGE001")})),
       no_settings, 2, 0, {0, 1, 1, 1}},
      {"a button everywhere that does nothing, so keeps the view",
       room({{1, with(endings(), {button("Right", "MovesVesk.STAGE002")})}, {2, nlohmann::json::array()}},
            nlohmann::json::array({button("Home", "MovesVesk.Idou11vesk")})),
       no_settings, 2, 1, {0, 1, 1, 1}, 2, 1},
      {"a close-up over one view, its strip over every view", spyglass_room(false), no_settings, 3, 0, {0, 3, 1, 1}},
      {"a close-up whose strip lies inside another view: its button is not there", spyglass_room(true), no_settings,
       3, 1, {0, 0, 1, 1}, 2, 2},
      {"a view with no way back is a dead end",
       room({{1, {button("Right", "MovesVesk.STAGE002"), button("Door", "MovesVesk.STAGE003")}},
             {2, nlohmann::json::array()},
             {3, with(endings(), {button("Back", "MovesVesk.STAGE001")})}}),
       no_settings, 3, 1, {0, 2, 2, 2}, 2, 1},
      {"pulling the lever shuts the way to the endings for good",
       room({{1, {button("Lever", "MovesVesk.Idou09vesk"), button("Place", "MovesVesk.Idou10vesk")}},
             {37, with(endings(), {button("Back", "MovesVesk.STAGE001")})},
             {38, nlohmann::json::array({button("Back38", "MovesVesk.STAGE001")})}}),
       no_settings, 4, 2, {0, 2, 2, 2}, 38, 1},
      // Item 9's pickup sets both its flags; item 8's second pickup sets one of them, so
      // its set of flags comes later and can finish only through the earlier one.
      {"the endings lie past item 9's pickup, which the other pickup leads back to",
       room({{1, {button("Both", "MovesVesk.Item9get1vesk"), button("One", "MovesVesk.Item8get2trum")}},
             {10, endings()},
             {28, nlohmann::json::array({button("Take", "MovesVesk.Item9get1vesk")})}},
            nlohmann::json::array({bar()}), {{25, nlohmann::json::array()}, {22, nlohmann::json::array()}}),
       no_settings, 5, 0, {0, 3, 3, 3}},
      // Page 0 opens over views 1 and 3 and closes onto the view under it. View 3 has no
      // way on, so it is a dead end, and so are the pages over it.
      {"a closed close-up goes back to the view under it",
       room({{1, with(endings(), {button("Open", "MovesVesk.ITEM1_1"), button("Down", "MovesVesk.STAGE003")})},
             {3, nlohmann::json::array({button("Open3", "MovesVesk.ITEM1_1")})}},
            nlohmann::json::array({bar()}), {{0, nlohmann::json::array({button("Turn", "MovesVesk.ITEM1_2")})}}),
       no_settings, 6, 3, {0, 1, 1, 1}, 3, 1},
      // Lock 1 on view 1 opens onto view 5, where the three endings are.
      {"a lock opened with its configured answer",
       room({{5, with(endings(), {button("Back", "MovesVesk.STAGE001")})}}, nlohmann::json::array({lock1()})),
       {{"locks", lock_answers()}}, 2, 0, {0, 2, 2, 2}},
      {"a lock with no answer configured stays shut",
       room({{5, with(endings(), {button("Back", "MovesVesk.STAGE001")})}}, nlohmann::json::array({lock1()})),
       no_settings, 1, 1, {0, 0, 0, 0}, 1, 0},
  };
}

// A fixture room written out as content and loaded; `error` says why it would not load.
struct LoadedRoom {
  testing_support::FixtureContent content;
  checker::Room room;
  std::string error;
  explicit LoadedRoom(const FixtureRoom& c) {
    content.scene("veskroom1", c.scene);
    content.settings(c.settings.dump());
    error = room.load(content.path());
  }
};

}  // namespace checker_tests
