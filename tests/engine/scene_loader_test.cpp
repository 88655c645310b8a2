// Scene files: what a sound file builds, and the one clear error for each kind of mistake.
#include <gtest/gtest.h>

#include "engine/scene_loader.h"
#include "platform/printable.h"
#include "tests/engine/hook_probe.h"
#include "tests/support/test_game.h"

namespace engine_tests {
namespace {

using testing_support::FixtureContent;
using testing_support::TestGame;

// Loads one scene that uses most kinds of widget, checks the built values, then taps the button to
// prove that its bindings reach their targets.
TEST(SceneLoader, BuildsObjectsWidgetsComponentsAndBindings) {
  FixtureContent content;
  // Panel refers to Other, which stands later in the file, so references can only be resolved once
  // all objects exist. The component field gives the full path "Canvas/Other", the button binding
  // just the name "Other".
  content.scene("good", R"({"objects": [
    {"name": "Canvas", "stretch": true, "children": [
      {"name": "Panel", "pos": [10, -20, 3], "rotation": 15, "size": [300, 200], "anchor": [0.5, 1], "clip": true,
       "image": {"picture": "rooms/a.png", "fill": 0.5, "fill_method": "vertical", "tint": [1, 0, 0, 0.5]},
       "label": {"text": "Hello", "size": 32, "color": [0, 0, 1], "align": "center", "valign": "bottom"},
       "button": [{"op": "HookProbe.Ping"}, {"op": "HookProbe.Add", "arg": 3, "object": "Other"}],
       "components": [{"type": "HookProbe", "fields": {"tag": "p", "other": "Canvas/Other"}}]},
      {"name": "Other", "components": [{"type": "HookProbe", "fields": {"tag": "o"}}],
       "slider": {"value": 0.5}, "dropdown": {"options": [{"text": " A", "picture": "flags/JP.png"}]}}
    ]}]})");
  TestGame game(content.path());
  game.load("good");
  engine::Object* panel = game.find("Canvas/Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->local_position, (engine::Vec3{10, -20, 3}));
  EXPECT_FLOAT_EQ(panel->rotation, 15);
  EXPECT_FLOAT_EQ(panel->anchor_y, 1);
  EXPECT_TRUE(panel->clips_children);
  EXPECT_EQ(panel->image->picture, "rooms/a.png");
  EXPECT_EQ(panel->image->fill_method, engine::FillMethod::Vertical);
  EXPECT_EQ(panel->label->halign, platform::HAlign::Center);
  ASSERT_EQ(panel->button->on_click.size(), 2u);
  EXPECT_EQ(panel->button->on_click[1].object_path, "Other");
  auto* probe = panel->get_component<HookProbe>();
  // The path string in the file has become a pointer to the live object.
  EXPECT_EQ(probe->other, game.find("Other"));
  // The leading space is part of the text and must survive loading.
  EXPECT_EQ(game.find("Other")->dropdown->options[0].text, " A");

  // Drops the hooks written while the scene loaded, leaving the list to the tap.
  events().clear();
  EXPECT_TRUE(game.tap("Panel"));
  // Bindings run in their order, each on its own target.
  std::vector<std::string> ops;
  // Other hook lines may land in the list during the tap, so only the two bound operations are
  // kept, in the order they ran.
  for (auto& e : events())
    if (e == "p.Ping" || e == "o.Add 3") ops.push_back(e);
  // The number 3 in the file reaches Add as a float, and the probe logs it as an int, hence "o.Add
  // 3".
  EXPECT_EQ(ops, (std::vector<std::string>{"p.Ping", "o.Add 3"}));
}

// One faulty scene and the message it must give. The name becomes the suffix of the generated
// test's name, so it has to be unique and made of letters and digits.
struct BadScene {
  const char* name;
  const char* json;
  const char* error;  // a part of the one error line
};

// Holds no state; it only ties the table of cases to the test body.
class SceneErrors : public ::testing::TestWithParam<BadScene> {};

// Checks a scene twice, by validating it and by really loading it, and expects the same error text
// both times. The error must name the file as well as the fault.
TEST_P(SceneErrors, AreRejectedWithOneClearLine) {
  const BadScene& c = GetParam();
  FixtureContent content;
  content.scene("bad", c.json);
  // The object Kept exists only in this scene, so finding it at the end shows that the failed load
  // replaced nothing.
  content.scene("fine", R"({"objects": [{"name": "Kept"}]})");
  TestGame game(content.path());
  game.load("fine");
  std::string error = game.engine().validate_scene("bad");
  EXPECT_NE(error.find("scenes/bad.json"), std::string::npos) << error;
  EXPECT_NE(error.find(c.error), std::string::npos) << error;
  // Loading it leaves the current scene as it was.
  EXPECT_EQ(game.engine().load_scene_now("bad"), error);
  EXPECT_EQ(game.engine().scene_name(), "fine");
  EXPECT_NE(game.find("Kept"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneErrors,
    ::testing::Values(
        BadScene{"BadJson", R"({"objects": [)", "bad JSON"},
        BadScene{"NotAnObjectList", R"({"objects": 3})", "expected \"objects\""},
        BadScene{"UnknownComponent", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                 "object A: unknown component \"Nope\""},
        BadScene{"UnknownField",
                 R"({"objects": [{"name": "A", "components": [{"type": "HookProbe", "fields": {"tga": "x"}}]}]})",
                 "object A: HookProbe: unknown field \"tga\""},
        BadScene{"WrongFieldType",
                 R"({"objects": [{"name": "A", "components": [{"type": "HookProbe", "fields": {"tag": 3}}]}]})",
                 "field tag: expected a string"},
        BadScene{"MissingReference",
                 R"({"objects": [{"name": "A", "components": [{"type": "HookProbe", "fields": {"other": "B/C"}}]}]})",
                 "field other: no object \"B/C\""},
        BadScene{"UnknownOperation",
                 R"({"objects": [{"name": "A", "button": [{"op": "HookProbe.Pong"}], "components": [{"type": "HookProbe"}]}]})",
                 "object A: unknown operation HookProbe.Pong"},
        BadScene{"BindingWithoutItsComponent", R"({"objects": [{"name": "A", "button": [{"op": "HookProbe.Ping"}]}]})",
                 "object A has no HookProbe"},
        BadScene{"BindingToMissingObject",
                 R"({"objects": [{"name": "A", "button": [{"op": "HookProbe.Ping", "object": "Gone"}]}]})",
                 "no object \"Gone\""},
        BadScene{"ArgumentToAnOperationWithout",
                 R"({"objects": [{"name": "A", "button": [{"op": "HookProbe.Ping", "arg": 1}], "components": [{"type": "HookProbe"}]}]})",
                 "takes no argument"},
        BadScene{"UnknownKey", R"({"objects": [{"name": "A", "colour": [1, 1, 1]}]})", "object A: unknown key \"colour\""},
        BadScene{"NamelessObject", R"({"objects": [{"size": [1, 1]}]})", "needs a \"name\""},
        BadScene{"BadAlignment", R"({"objects": [{"name": "A", "label": {"align": "middle"}}]})", "\"align\""},
        // Numbers that no type here holds: one line each, never an abort or a wrapped value.
        BadScene{"NumberBeyondADouble", R"({"objects": [{"name": "A", "pos": [1e400, 0]}]})", "bad JSON"},
        BadScene{"NumberBeyondAFloat", R"({"objects": [{"name": "A", "rotation": 1e300}]})", "\"rotation\": 1e+300 is beyond"},
        BadScene{"DropDownValueBeyondAnInt", R"({"objects": [{"name": "A", "dropdown": {"value": 1e30}}]})",
                 "\"value\": expected a whole number"},
        BadScene{"DropDownValueNotWhole", R"({"objects": [{"name": "A", "dropdown": {"value": 0.5}}]})",
                 "\"value\": expected a whole number"},
        BadScene{"FieldBeyondAFloat",
                 R"({"objects": [{"name": "A", "components": [{"type": "AudioSource", "fields": {"volume": -1e39}}]}]})",
                 "field volume: expected a number in range"},
        BadScene{"NotUtf8InTheFile", "{\"objects\": [{\"name\": \"\xff\"}]}", "bad JSON"},
        BadScene{"WrongTypeInsideAList", R"({"objects": [{"name": "A", "dropdown": {"options": [{"text": "a"}, 7]}}]})",
                 "expected an object, found 7"}),
    [](const auto& info) { return std::string(info.param.name); });

// Error lines quote text from scene files, which may hold any bytes. Whatever the file contains,
// the message must stay on one line and be printable.
TEST(SceneLoader, ErrorsQuotingOutsideBytesAreOnePrintableLine) {
  FixtureContent content;
  // A newline, an escape sequence and a direction mark in a quoted value; a byte that is not UTF-8.
  content.scene("bad", "{\"objects\": [{\"name\": \"A\", \"label\": {\"align\": \"x\\n\\u001b[2J\\u202e\"}}]}");
  // The byte C3 opens a two-byte UTF-8 sequence, but an opening parenthesis cannot continue it, so
  // the name is not valid UTF-8.
  content.scene("worse", "{\"objects\": [{\"name\": \"\xC3(\"}]}");
  TestGame game(content.path());
  for (const char* scene : {"bad", "worse"}) {
    std::string error = game.engine().validate_scene(scene);
    ASSERT_FALSE(error.empty());
    // Covers line breaks and the escape byte only; the direction mark is left to the comparison
    // below.
    EXPECT_EQ(error.find_first_of("\n\r\x1b"), std::string::npos) << error;
    // Text that is already printable must come back from printable unchanged, so any difference
    // means that raw bytes got through.
    EXPECT_EQ(platform::printable(error), error) << "not printable UTF-8: " << error;
  }
}

// The two names must fail for different reasons: the first is a plain name without a file, the
// second is refused for its form.
TEST(SceneLoader, MissingFileAndUnsafeNamesAreErrors) {
  FixtureContent content;
  TestGame game(content.path());
  EXPECT_NE(game.engine().validate_scene("absent").find("no such scene file"), std::string::npos);
  EXPECT_NE(game.engine().validate_scene("../settings").find("not a plain name"), std::string::npos);
}

// A scene read ahead (while the window opens) loads as one read when it is loaded, and
// says the same errors: a missing file, bad JSON, a name that is not plain (never read).
TEST(SceneLoader, AFileReadAheadLoadsAsOneReadThenAndSaysTheSameErrors) {
  // Loads each scene in two separate games on the same content, one from a file read ahead and one
  // reading it at load time, and compares the results.
  FixtureContent content;
  content.scene("room", R"({"objects": [{"name": "A", "children": [{"name": "B"}]}]})");
  content.scene("broken", "{\"objects\": [");
  // Gives "../settings" a real file to point at, so its error cannot be put down to a missing
  // file.
  content.file("settings.json", "{}");
  for (const char* scene : {"room", "broken", "absent", "../settings"}) {
    SCOPED_TRACE(scene);
    TestGame ahead(content.path()), now(content.path());
    std::string from_ahead = ahead.engine().load_scene_now(scene, engine::read_scene_file_ahead(content.path(), scene).get());
    EXPECT_EQ(from_ahead, now.engine().load_scene_now(scene));
    // Pointers from two games cannot be compared, so the test compares whether each game has the
    // object.
    EXPECT_EQ(ahead.find("A/B") != nullptr, now.find("A/B") != nullptr);
    // Equality alone would also hold if both loads went wrong in the same way, so each outcome is
    // pinned: "room" must build its child object, and the other three must give an error.
    if (std::string(scene) == "room") EXPECT_NE(ahead.find("A/B"), nullptr);
    else EXPECT_FALSE(from_ahead.empty());
  }
}

}  // namespace
}  // namespace engine_tests
