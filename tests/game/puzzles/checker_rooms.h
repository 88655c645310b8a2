// Small rooms for the completability checker: views with buttons on the room's controller.
#pragma once

#include <cstdio>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/game/puzzles/puzzle_scenes.h"

namespace puzzle_tests {

inline const char* kController = "Canvas/RoomController";

inline nlohmann::json button(const std::string& name, const std::string& op, const std::string& target = kController) {
  return {{"name", name}, {"size", {200, 100}}, {"image", nlohmann::json::object()},
          {"button", {{{"object", target}, {"op", op}}}}};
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

}  // namespace puzzle_tests
