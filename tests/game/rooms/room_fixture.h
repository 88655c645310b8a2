// A small room scene for the tests of the room controller, the bar and the viewer: the
// managers, both strips, the ten frames and slot pictures, the overlays and the props.
#pragma once

#include <initializer_list>
#include <set>
#include <string>

#include "game/state/flag_stores.h"
#include "tests/support/test_game.h"

namespace room_test {

// Joins loop-made lists of children and field paths into a fixed JSON template, and serves the
// result to each test through a fixture. The constructor writes the scenes into the content
// folder, SetUp loads the room and clears what loading left behind, and a test then acts on game_
// and reads the outcome back by object name or flag number. Field paths have to match the names
// and nesting of the object tree, because a path is what ties a component to its frames, pictures
// and props.
inline std::string fixture_scene() {
  std::string frames, pictures, wakus, items, kesi, kesi_fields;
  for (int n = 1; n <= 10; ++n) {
    std::string s = std::to_string(n);
    frames += ",{\"name\":\"Waku" + s + "\"}";
    // The slots with an overlay are the ones ItemIconVesk names in the template below, so a change
    // here needs the same change in its Icon fields.
    std::string overlay = (n == 1 || n == 5 || n == 8 || n == 9) ? ",\"children\":[{\"name\":\"Icon" + s + "_1\"}]" : "";
    pictures += ",{\"name\":\"Item" + s + "\"" + overlay + "}";
    wakus += ",\"Waku" + s + "\":\"Canvas/Bar/Waku" + s + "\"";
    // These fields fill an object of their own, so n = 1 writes no comma; the frame, picture and
    // Waku lists follow an entry already in the template and lead with one.
    items += std::string(n > 1 ? "," : "") + "\"Item" + s + "\":\"Canvas/Bar/Item" + s + "\"";
  }
  for (int n = 1; n <= 8; ++n) {
    std::string s = std::to_string(n);
    kesi += std::string(n > 1 ? "," : "") + "{\"name\":\"Kesi" + s + "\"}";
    kesi_fields += std::string(n > 1 ? "," : "") + "\"Kesi" + s + "\":\"Canvas/Props/Kesi" + s + "\"";
  }
  return R"({"objects":[
    {"name":"veskFlagManager","components":[{"type":"veskFlagManager"}]},
    {"name":"veskAudioManager","children":[{"name":"Source_SE","components":[{"type":"AudioSource"}]}],
     "components":[{"type":"veskAudioManager","fields":{"Source_SE":"veskAudioManager/Source_SE","clip":)" +
         testing_support::effect_clips_json() + R"(}}]},
    {"name":"FadeManager","components":[{"type":"FadeManager"}]},
    {"name":"Canvas","stretch":true,"children":[
      {"name":"PanelRooms"},
      {"name":"PanelItems","pos":[-2500,0]},
      {"name":"Bar","children":[{"name":"Bar0"})" +
         frames + pictures + R"(],
       "components":[
         {"type":"ItemWakuVesk","fields":{"PanelItems":"Canvas/PanelItems")" + wakus + R"(}},
         {"type":"IconShowDelVesk","fields":{)" + items + R"(}},
         {"type":"ItemIconVesk","fields":{"Icon1_1":"Canvas/Bar/Item1/Icon1_1","Icon5_1":"Canvas/Bar/Item5/Icon5_1",
                                          "Icon8_1":"Canvas/Bar/Item8/Icon8_1","Icon9_1":"Canvas/Bar/Item9/Icon9_1"}}]},
      {"name":"Props","children":[)" + kesi + R"(]},
      {"name":"Room","children":[{"name":"MIZU1","components":[{"type":"AudioSource","fields":{"clip":"audio/se20.ogg","loop":true,"ambient":true}}]}],
       "components":[
         {"type":"MovesVesk","fields":{"PanelRooms":"Canvas/PanelRooms","PanelItems":"Canvas/PanelItems",
                                       "MIZU1":"Canvas/Room/MIZU1")" + wakus + R"(}},
         {"type":"MoveAboutItemsVesk","fields":{"PanelItems":"Canvas/PanelItems"}},
         {"type":"ImageDelVesk","fields":{)" + kesi_fields + R"(}}]}
    ]}]})";
}

// Progress flags by number, as the tables of the room name them.
using Flags = std::set<int>;

// The fixture scene loaded on the headless platform, with helpers to set and read flags.
class RoomFixture : public ::testing::Test {
 protected:
  // The game gets only the folder's path here; the scenes may be written afterwards because none
  // is loaded before SetUp.
  RoomFixture() : game_(content_.path()) {
    content_.scene("room", fixture_scene());
    content_.scene("veskending1", R"({"objects":[]})");
    content_.scene("veskending2", R"({"objects":[]})");
    content_.scene("veskending3", R"({"objects":[]})");
  }
  void SetUp() override {
    game_.load("room");
    game_.frames(1);
    // Reading the sounds also empties the list, so a test sees only those it causes itself.
    game_.sounds();
  }

  game::veskFlagManager& store() { return *game::veskFlagManager::Instance(game_.engine()); }
  void set_flags(const Flags& flags) {
    // Only switches flags on; those already set stay set.
    for (int f : flags) store().flags.put(static_cast<size_t>(f), true);
  }
  // Scans the whole store, so comparing the result with an expected set also catches a flag that
  // should have stayed off.
  Flags flags() {
    Flags out;
    for (size_t i = 0; i < store().flags.size(); ++i)
      if (store().flags.at(i)) out.insert(static_cast<int>(i));
    return out;
  }
  engine::Object& obj(const std::string& name) { return *game_.find(name); }
  float rooms_x() { return obj("PanelRooms").local_position.x; }
  float items_x() { return obj("PanelItems").local_position.x; }
  // The strip moves against its views: view 3 lies at 5000 on it and shows when the strip stands
  // at -5000.
  static float view_x(int n) { return -2500.0f * static_cast<float>(n - 1); }
  void show_view(int n) { obj("PanelRooms").local_position = {view_x(n), 0, 0}; }

  // Has to stay declared before game_, whose initialiser uses its path.
  testing_support::FixtureContent content_;
  testing_support::TestGame game_;
};

}  // namespace room_test
