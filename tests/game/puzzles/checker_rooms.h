// Small rooms for the completability checker: views with buttons on the room's controller.
#pragma once

#include <cstdio>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/game/puzzles/puzzle_scenes.h"

namespace puzzle_tests {

// Must match the name and place of the controller that room() builds, since the buttons find their
// target by this path.
inline const char* kController = "Canvas/RoomController";

// A tap calls op on the object at the target path. The default suits the controller's operations;
// a lock's buttons must name the lock instead.
inline nlohmann::json button(const std::string& name, const std::string& op, const std::string& target = kController) {
  return {{"name", name}, {"size", {200, 100}}, {"image", nlohmann::json::object()},
          {"button", {{{"object", target}, {"op", op}}}}};
}

// views: view number -> its buttons; pages: close-up page slot -> its buttons.
inline std::string room(const std::map<int, nlohmann::json>& views, nlohmann::json extra = nlohmann::json::array(),
                        const std::map<int, nlohmann::json>& pages = {}) {
  nlohmann::json strip = view_strip();
  // An explicit array keeps the strip's children a list even when no views are given.
  strip["children"] = nlohmann::json::array();
  for (const auto& [n, buttons] : views) {
    char name[16];
    std::snprintf(name, sizeof name, "View%03d", n);
    // Views stand 2500 apart, starting with view 1 at 0, so view 38 is at 92500. The three-digit
    // name becomes part of the button paths that the checker prints, such as
    // Canvas/PanelRooms/View038/Opening.
    strip["children"].push_back({{"name", name}, {"pos", {2500 * (n - 1), 0}}, {"size", {1080, 1920}}, {"children", buttons}});
  }
  // Starts closed: at -2500 no page is in the middle of the screen.
  nlohmann::json panel = {{"name", "PanelItems"}, {"pos", {-2500, 0}}, {"children", nlohmann::json::array()}};
  // Pages run against the strip: page k stands at -2500 * k, so it is centred when the strip is at
  // 2500 * k. Page 0 shows at strip position 0 and page 1 at 2500.
  for (const auto& [k, buttons] : pages)
    panel["children"].push_back({{"name", "Page" + std::to_string(k)}, {"pos", {-2500 * k, 0}}, {"size", {1080, 1920}},
                                 {"children", buttons}});
  nlohmann::json canvas = {strip,
                           {{"name", "CloseUp"}, {"children", {panel}}},
                           {{"name", "RoomController"},
                            {"components",
                             {{{"type", "MovesVesk"},
                               {"fields", {{"PanelRooms", "Canvas/PanelRooms"}, {"PanelItems", "Canvas/CloseUp/PanelItems"}}}}}}}};
  // Extras hang directly under the canvas, outside every view, so they do not move with the view
  // strip.
  for (const auto& e : extra) canvas.push_back(e);
  return scene(canvas);
}

// Lock 1, four symbol buttons B1..B4 and its answer button.
inline nlohmann::json lock1() {
  // Has to be passed to room() as an extra, because its paths expect the lock directly under
  // Canvas. The order in boxButton ties B1 to B4 to the four places of the answer.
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
  // Keyed by the lock's component type, for the "locks" entry of the settings. Symbols start at 0
  // and each tap advances one, so 1 0 2 1 means one tap on B1, none on B2, two on B3 and one on
  // B4.
  return {{"Veskbox1Answer", {1, 0, 2, 1}}, {"Veskbox2Answer", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
          {"Veskbox3Answer", {0, 0, 0, 0}}, {"Veskbox4Answer", {0, 0, 0}},
          {"Veskbox5Answer", {0, 0, 0, 0}}, {"Veskbox6Answer", {0, 0, 0}},
          {"Veskbox7Answer", {0, 0, 0, 0, 0}}};
}

}  // namespace puzzle_tests
