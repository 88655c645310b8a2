// The console: every command on a fixture scene, and the errors of scripts and command lines.
#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>

#include "app/app.h"
#include "platform/printable.h"
#include "tests/support/test_game.h"

namespace {

using testing_support::TempDir;

// FIXTURES_DIR comes from the build as a string literal, so the command line table further down
// can join "/content" to it at compile time without this object.
const std::string kFixtures = std::string(FIXTURES_DIR) + "/content";

struct RunResult {
  int rc;
  std::string out, err;
};

// Runs the program in this process with the script as its stdin, which is what `--script -` reads.
// The default data folder is a new TempDir that lives until the function returns, so no progress
// leaks from one script to the next. A caller that needs a prepared store passes its path in data
// and must keep that folder alive during the call.
RunResult run_script(const std::string& script, std::vector<std::string> extra = {}, const std::string* data = nullptr) {
  TempDir dir;
  std::vector<std::string> args{"--headless", "--content", kFixtures, "--start-scene", "fixture",
                                "--data-dir", data ? *data : dir.path().string(), "--script", "-"};
  // The extra arguments go after the fixed ones, so they reach the parser last.
  args.insert(args.end(), extra.begin(), extra.end());
  auto r = testing_support::run_app(args, script);
  return {r.exit_code, r.out, r.err};
}

// One script with the outcome it must have. The name becomes the suffix of the test's name, so it
// must be unique within its suite and hold only letters, digits and underscores.
struct Case {
  const char* name;
  const char* script;
  int rc;
  const char* out;  // a part of stdout ("" for any)
  const char* err;  // a part of stderr ("" for none expected)
};

class Commands : public ::testing::TestWithParam<Case> {};

// The two text columns treat "" differently. An empty out accepts any stdout, because find("")
// returns 0 and never npos. An empty err is strict: stderr must then be empty, so a passing script
// may not print even a warning.
TEST_P(Commands, BehaveAsDocumented) {
  const Case& c = GetParam();
  RunResult r = run_script(c.script);
  EXPECT_EQ(r.rc, c.rc) << r.err;
  EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
  // The first character tells whether an error is expected. The gtest macros are built to stand in
  // an unbraced if with an else, so the else below pairs with this if.
  if (*c.err) EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  else EXPECT_EQ(r.err, "");
}

// Every script here must exit 0 with nothing on stderr. The clock runs at 60 frames a second:
// `wait 1.5` and `frames 30` give 1.5 + 30/60 = 2.0, and key, pause and resume at one frame each
// give 3/60 = 0.05. `tapxy 540 660` is the centre of ResetButton, whose rect starts at 340,560 and
// is 400 by 200. A volume of 1 also satisfies `expect volume 0.996`, while the failing suite shows
// that 0.99 is already too far off.
INSTANTIATE_TEST_SUITE_P(
    Passing, Commands,
    ::testing::Values(
        Case{"TapRunsTheButtonsBinding", "set flag 5 1\nexpect flag 5 1\ntap ResetButton\nexpect flag 5 0\n", 0, "", ""},
        Case{"TapPathAndTapxy", "set flag 7 1\ntap Canvas/ResetButton\nexpect flag 7 0\nset flag 7 1\ntapxy 540 660\nexpect flag 7 0\n", 0, "", ""},
        Case{"CallWithAndWithoutArgument", "call veskFlagManager.ResetFlags\ncall veskAudioManager.PlaySE 4\nexpect sounds 4\n", 0, "", ""},
        Case{"ChooseByIndexAndText", "choose Countries 2\nexpect sounds 2\nchoose Countries \" Korea\"\nexpect sounds 1\n", 0, "", ""},
        Case{"SlideRunsItsBinding", "slide Volume 6\nexpect sounds 6\n", 0, "", ""},
        Case{"WaitAndFramesAdvanceTheClock", "wait 1.5\nframes 30\nstate\n", 0, "\"time\":2.0", ""},
        Case{"KeyPauseResumeRunOneFrameEach", "key back\npause\nresume\nstate\n", 0, "\"time\":0.05", ""},
        Case{"StateLine", "set consent 1 1\nset flag 3 1\nstate\n", 0,
             "{\"scene\":\"fixture\",\"time\":0.0,\"flags\":[3],\"consent\":[1],\"view\":null,\"page\":null,\"fading\":false,\"volume\":1.0}", ""},
        Case{"ButtonsLines", "buttons\n", 0,
             "{\"name\":\"ResetButton\",\"path\":\"Canvas/ResetButton\",\"rect\":[340.0,560.0,400.0,200.0],\"ops\":[\"veskFlagManager.ResetFlags\"]}", ""},
        Case{"SoundsPrintsSinceLast", "tap ClickButton\ntap ClickButton\nsounds\nsounds\n", 0, "[8,8]\n[]\n", ""},
        Case{"UrlsSharesAdsLog", "urls\nshares\nads\nlog\n", 0, "[]\n[]\n[]\n[]\n", ""},
        Case{"ExpectVisibleHiddenTextPos", "expect visible Title\nexpect hidden Secret\nexpect text Title \" Hello, world\"\nexpect pos ResetButton 0 300.2\n", 0, "", ""},
        Case{"ExpectMusic", "expect music off\ntap MusicButton\nexpect music on\n", 0, "", ""},
        Case{"ExpectPausedFollowsPauseAndResume", "expect paused no\npause\nexpect paused yes\nresume\nexpect paused no\n", 0, "", ""},
        Case{"ExpectVolumeWithinItsTolerance", "tap MusicButton\nexpect volume 1\nexpect volume 0.996\nstate\n", 0,
             "\"volume\":1.0}", ""},
        Case{"ExpectSoundsNone", "frames 3\nexpect sounds\n", 0, "", ""},
        Case{"ExpectLog", "call veskAudioManager.PlaySE 40\nexpect log no sound effect 40\n", 0, "", ""},
        Case{"CommentsAndBlankLines", "# a comment\n\n   \nstate # trailing\n", 0, "\"scene\":\"fixture\"", ""},
        Case{"OnlineNoRunsNoFrame", "online no\nonline yes\nstate\n", 0, "\"time\":0.0", ""},
        Case{"QuitEndsTheScript", "quit\nexpect flag 1 1\n", 0, "", ""},
        Case{"FlagsByTheirNames",
             "set flag HaveItem4 1\nset flag Idou09Done 1\nset consent NonPersonalAds 1\nexpect flag 4 1\n"
             "expect flag Idou09Done 1\nexpect flag SelectItem4 0\nexpect consent 1 1\nexpect consent ConsentDone 0\nstate\n",
             0, "\"flags\":[4,111],\"consent\":[1]", ""}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Failing, Commands,
    ::testing::Values(
        Case{"UnknownCommand", "state\nfly away\n", 1, "", "error: line 2: unknown command \"fly\""},
        Case{"BadNumber", "wait soon\n", 1, "", "error: line 1: expected seconds, found \"soon\""},
        Case{"BadFlagValue", "set flag 3 2\n", 1, "", "error: line 1: expected 0 or 1"},
        Case{"FlagOutsideTheStore", "set flag 256 1\n", 1, "", "error: line 1: progress flag 256 is outside the store"},
        Case{"UnknownOperation", "call veskFlagManager.Explode\n", 1, "", "error: line 1: unknown operation veskFlagManager.Explode"},
        Case{"UnknownType", "call Nobody.Home\n", 1, "", "error: line 1: unknown component type \"Nobody\""},
        Case{"NoLiveInstance", "call GdManager.ResetFlags\ncall Se_go2Vesk.Sego2\n", 1, "", "error: line 2: no live Se_go2Vesk in the loaded scenes"},
        Case{"ArgumentDoesNotFit", "call veskAudioManager.PlaySE 1.5\n", 1, "", "needs a whole number"},
        Case{"MissingArgument", "call veskAudioManager.PlaySE\n", 1, "", "needs a number"},
        Case{"MissingObject", "tap Nowhere\n", 1, "", "error: line 1: no object \"Nowhere\""},
        Case{"HiddenObject", "tap Secret\n", 1, "", "error: line 1: object \"Secret\" is not shown"},
        Case{"ChooseUnknownText", "choose Countries \"Korea\"\n", 1, "", "has no entry \"Korea\""},
        Case{"SlideOutOfRange", "slide Volume 99\n", 1, "", "goes from"},
        Case{"FailedExpectation", "expect flag 4 1\n", 1, "", "error: line 1: expected flag 4 1, found 0"},
        Case{"FailedExpectationNamesTheFlag", "expect flag 4 1\n", 1, "", "expected flag 4 1, found 0 (HaveItem4)"},
        Case{"FailedExpectationByNameGivesItsNumber", "expect consent NonPersonalAds 1\n", 1, "",
             "expected consent NonPersonalAds 1, found 0 (consent 1)"},
        Case{"UnknownFlagName", "set flag Item4Taken 1\n", 1, "", "expected a flag number or name, found \"Item4Taken\""},
        Case{"NameOfTheOtherStore", "expect flag NonPersonalAds 1\n", 1, "", "found \"NonPersonalAds\""},
        Case{"ExpectSoundsMismatch", "tap ClickButton\nexpect sounds 7\n", 1, "", "expected sounds [7], found [8]"},
        Case{"ExpectTextMismatch", "expect text Title \"Hello, world\"\n", 1, "", "found \" Hello, world\""},
        Case{"ExpectSceneMismatch", "expect scene vesktitle\n", 1, "", "expected scene vesktitle, found fixture"},
        Case{"ExpectViewWithoutStrip", "expect view 3\n", 1, "", "found no view"},
        Case{"UnclosedQuote", "expect text Title \"open\n", 1, "", "a quoted text is not closed"},
        Case{"WrongArity", "tap\n", 1, "", "usage: tap NAME"},
        Case{"TooManyWords", "call veskAudioManager.PlaySE 4 5\n", 1, "", "usage: call Type.Operation [ARG]"},
        Case{"ExpectAlone", "expect\n", 1, "", "error: line 1: usage: expect WHAT ..."},
        Case{"UnknownExpectation", "expect weather fine\n", 1, "", "unknown expectation \"weather\""},
        Case{"ExpectationArity", "expect flag 3\n", 1, "", "usage: expect flag|consent N 0|1"},
        Case{"ExpectLogNeedsText", "expect log\n", 1, "", "usage: expect log TEXT"},
        Case{"EventTakesNoArgument", "pause now\n", 1, "", "usage: pause"},
        Case{"VolumeBeyondItsTolerance", "tap MusicButton\nexpect volume 0.99\n", 1, "", "expected volume 0.99, found 1.000"},
        Case{"PausedWhileRunning", "expect paused yes\n", 1, "", "error: line 1: expected paused yes, found no"},
        Case{"PausedNeedsYesOrNo", "pause\nexpect paused on\n", 1, "", "expected expect paused yes or no, found on"},
        Case{"VolumeNotANumber", "expect volume loud\n", 1, "", "expected a volume, found \"loud\""},
        Case{"HintWithoutAHintWindow", "expect hint MovesVesk.Item1get1vesk\n", 1, "",
             "expected hint MovesVesk.Item1get1vesk, found no hint window"},
        Case{"HintArity", "expect hint\n", 1, "", "usage: expect hint STEP|none [LEVEL]"},
        Case{"WaitBeyondAnHour", "wait 3600.5\n", 1, "", "expected seconds from 0 to 3600, found \"3600.5\""},
        Case{"FramesBeyondAnHour", "frames 216001\n", 1, "", "expected a number of frames from 0 to 216000"},
        Case{"TapBeyondAFloat", "tapxy 1e300 5\n", 1, "", "expected a canvas x, found \"1e300\" (too large)"},
        Case{"SlideBeyondAFloat", "slide Volume -1e39\n", 1, "", "(too large)"},
        Case{"ControlBytesInAFailure", "expect scene \"a\x1b[2Jb\"\n", 1, "", "expected scene a\\u{001B}[2Jb, found"}),
    [](const auto& info) { return std::string(info.param.name); });

// A command line that must be refused before any script runs. An argument spelt DATA stands for
// the test's own data folder, whose path is not known yet when the table is built.
struct BadLine {
  const char* name;
  std::vector<std::string> args;
  const char* err;
};

class CommandLine : public ::testing::TestWithParam<BadLine> {};

// Exit 2 is the status of a start that fails, apart from the 1 of a failed script line. The store
// is written before the run and compared byte for byte afterwards, so even a rewrite with the same
// meaning but other spacing would be noticed.
TEST_P(CommandLine, MistakesExitTwoAndTouchNothingStored) {
  TempDir data;
  {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the program can open it.
    std::ofstream(data.path() / "prefs.json") << "{\"veskflag001\": 1}";
  }
  // A copy, because the parameter is const and DATA has to be replaced in it.
  std::vector<std::string> args = GetParam().args;
  for (auto& a : args)
    if (a == "DATA") a = data.path().string();
  // Valid input that would clear the stored flag if a run went on to its script in spite of the
  // mistake.
  std::istringstream in("set flag 1 0\n");
  std::ostringstream out, err;
  EXPECT_EQ(app::run(args, in, out, err), 2);
  // The first line names what is wrong (a usage summary may follow).
  std::string text_err = err.str();
  // When stderr holds no newline, find returns npos and substr takes the whole text.
  std::string first = text_err.substr(0, text_err.find('\n'));
  EXPECT_NE(first.find(GetParam().err), std::string::npos) << text_err;
  std::ifstream kept(data.path() / "prefs.json");
  // The empty braces make a default iterator, which marks the end of the stream, so the string
  // takes in the whole file.
  std::string text((std::istreambuf_iterator<char>(kept)), {});
  EXPECT_EQ(text, "{\"veskflag001\": 1}");
}

// Each row has one mistake, and the expected text must be in the first line of stderr. /proc takes
// no new folders, not even from root, so the data folder there fails whoever runs the tests.
// UnknownStartScene names readable content, so that only the scene lookup can fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    ::testing::Values(
        BadLine{"UnknownOption", {"--headless", "--fly"}, "unknown option \"--fly\""},
        BadLine{"MissingValue", {"--headless", "--script"}, "--script needs"},
        BadLine{"BadSize", {"--headless", "--size", "wide"}, "--size: \"wide\""},
        BadLine{"BadSafeArea", {"--headless", "--safe-area", "1,2,3"}, "--safe-area"},
        BadLine{"UnreadableScript", {"--headless", "--data-dir", "DATA", "--script", "/nonexistent/script.txt"}, "cannot read script"},
        BadLine{"ContentWithoutScenes", {"--headless", "--data-dir", "DATA", "--content", "/nonexistent", "--script", "-"}, "has no scenes/"},
        BadLine{"UnusableDataDir", {"--headless", "--data-dir", "/proc/escape-room", "--script", "-"}, "data folder"},
        BadLine{"UnknownStartScene",
                {"--headless", "--data-dir", "DATA", "--content", FIXTURES_DIR "/content", "--start-scene", "nowhere", "--script", "-"},
                "no such scene file"}),
    [](const auto& info) { return std::string(info.param.name); });

// --help and --version answer on stdout and start nothing, whatever else is on the line.
TEST(CommandLineInfo, HelpListsEveryOptionAndVersionNamesTheBuild) {
  // An argument list and the pieces of text that must all appear on stdout. Two rows add a folder
  // that cannot be used, /proc/escape-room or /nonexistent, and still have to exit 0: the answer
  // must come before either folder is needed.
  struct Info {
    std::vector<std::string> args;
    std::vector<std::string> wanted;
  } cases[] = {
      {{"--help"}, {"usage: escape-room", "--version", "--content DIR", "--safe-area X,Y,W,H", "--headless"}},
      {{"-h", "--data-dir", "/proc/escape-room"}, {"usage: escape-room"}},
      {{"--version"}, {std::string("escape-room ") + ESCAPE_ROOM_VERSION + "\n"}},
      {{"--content", "/nonexistent", "--version"}, {ESCAPE_ROOM_VERSION}},
  };
  for (const Info& c : cases) {
    std::istringstream in;
    std::ostringstream out, err;
    EXPECT_EQ(app::run(c.args, in, out, err), 0) << c.args.front();
    // The whole output is added to the message, since a missing piece alone would not show what
    // was printed instead.
    for (const std::string& w : c.wanted) EXPECT_NE(out.str().find(w), std::string::npos) << w << " in\n" << out.str();
    EXPECT_EQ(err.str(), "");
  }
  // Every option the parser takes is explained.
  std::istringstream in;
  std::ostringstream out, err;
  app::run({"--help"}, in, out, err);
  // The two spaces put before each option match the indent of the help's option list, so a mention
  // inside a sentence, after a single space, does not count as an explanation. An option added to
  // the parser has to be added to this list by hand.
  for (const char* option : {"--headless", "--script", "--data-dir", "--start-scene", "--language", "--offline",
                             "--android", "--size", "--safe-area", "--content", "--help", "--version"})
    EXPECT_NE(out.str().find(std::string("  ") + option), std::string::npos) << option;
}

// A damaged store quoting bytes that are not UTF-8: `log` prints it, a failing
// `expect log` quotes it, and both stay one printable line.
TEST(Console, ADamagedStoreIsReportedInPrintableLines) {
  TempDir data;
  // Broken in several ways: 0xff can occur nowhere in UTF-8, an escape sequence follows it, and
  // neither the string nor the object is closed. Binary mode keeps the bytes as written.
  std::ofstream(data.path() / "prefs.json", std::ios::binary) << "{\"veskflag001\": \"\xff\x1b[2J\n";
  std::string dir = data.path().string();
  // The first line prints the log to stdout, and the second is meant to fail, so that the same
  // damaged bytes are also quoted on stderr. That failure is where the exit status 1 comes from.
  RunResult r = run_script("log\nexpect log no such line\n", {}, &dir);
  EXPECT_EQ(r.rc, 1) << r.err;
  EXPECT_NE(r.out.find("damaged"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("error: line 2: expected a log containing"), std::string::npos) << r.err;
  // The final newline is cut off before the comparison, and text that printable() returns
  // unchanged has nothing left to escape. Counting exactly one newline proves that the report did
  // not break across lines. On empty text size() - 1 wraps round to npos, which substr accepts,
  // and the count then fails the test.
  for (const std::string& text : {r.out, r.err}) {
    EXPECT_EQ(platform::printable(text.substr(0, text.size() - 1)), text.substr(0, text.size() - 1)) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  }
}

// The last save is made at quit; when it fails the run says so and does not exit 0.
TEST(Console, AFailingFinalSaveIsReportedAndExitsNonZero) {
  TempDir data;
  // A folder where the save's temp file goes makes every write fail.
  std::filesystem::create_directories(data.path() / "prefs.json.tmp" / "in-the-way");
  // Both lines are valid, so a nonzero status cannot come from the script itself.
  std::istringstream in("set flag 1 1\ncall MovesVesk.Save\n");
  std::ostringstream out, err;
  // Braces evaluate their items from left to right, so the run is over before out.str() and
  // err.str() are read. Arguments of an ordinary function call have no such order, and the texts
  // could then be taken while still empty.
  RunResult r{app::run({"--headless", "--start-scene", "veskroom1", "--data-dir", data.path().string(), "--script", "-"},
                       in, out, err),
              out.str(), err.str()};
  // 3 keeps a lost save apart from a failed script line (1) and a failed start (2).
  EXPECT_EQ(r.rc, 3);
  EXPECT_NE(r.err.find("escape-room: progress could not be saved to "), std::string::npos) << r.err;
  // The reason is the system's own text for opening a folder as a file for writing, which ties the
  // failure to the obstacle made above.
  EXPECT_NE(r.err.find("(open: Is a directory)"), std::string::npos) << r.err;
  // The store did not exist before the run, so a file here would mean that something was written
  // in spite of the failure.
  EXPECT_FALSE(std::filesystem::exists(data.path() / "prefs.json"));
}

// Content files from outside the program: one clear start error each, exit 2.
TEST(Console, BrokenContentGivesOnePrintableStartError) {
  // Hides the Case of the script tables within this test. An empty settings string selects the
  // branch that builds the settings from the game's own.
  struct Case {
    const char* settings;
    const char* error;
  };
  // 1e400 is beyond the largest double, about 1.8e308, and \xC3 opens a two-byte UTF-8 character
  // that the closing quote cuts short, so both fail as JSON. The third row is valid JSON with a
  // bad address, and its expected text holds a backslash and an n, not a line break: the newline
  // must be printed escaped.
  for (Case c : {Case{R"({"picture_cache_views": 1e400})", "bad JSON"},
                 Case{"{\"a\": \"\xC3\"}", "bad JSON"},
                 Case{"", "\\nx\" is not an http or https address"}}) {
    SCOPED_TRACE(c.settings);
    testing_support::FixtureContent content;
    // An empty scene is enough to start on, which leaves the settings as the only thing wrong.
    content.scene("fixture", R"({"objects": []})");
    if (*c.settings) {
      content.settings(c.settings);
    } else {
      // The game's own settings with a link that breaks the line.
      std::ifstream real(std::string(CONTENT_DIR) + "/settings.json");
      // Starting from the real settings keeps everything else valid, so the changed link is the
      // one value that can be refused.
      auto settings = nlohmann::json::parse(real);
      settings["links"]["games_app"] = "https://a.test/\nx";
      // dump() writes the newline as the escape \n, so the file still parses and the raw line
      // break appears only in the decoded value.
      content.settings(settings.dump());
    }
    TempDir data;
    std::istringstream in("");
    std::ostringstream out, err;
    int rc = app::run({"--headless", "--content", content.path().string(), "--start-scene", "fixture", "--data-dir",
                       data.path().string(), "--script", "-"},
                      in, out, err);
    EXPECT_EQ(rc, 2);
    std::string text = err.str();
    // rfind with position 0 can match only at the very start, so this tests a prefix.
    EXPECT_EQ(text.rfind("escape-room: settings.json: ", 0), 0u) << text;
    EXPECT_NE(text.find(c.error), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_EQ(platform::printable(text.substr(0, text.size() - 1)), text.substr(0, text.size() - 1)) << text;
  }
}

// A phone of 1080 pixels at 2.625 pixels a unit asks for banners 411 units wide.
TEST(Console, DensityGivesTheDeviceScaleThatBannerWidthsFollow) {
  // The expected widths are the pixel width divided by the density: 1080 / 2.625 = 411.4, logged
  // as 411, and 1080 / 1 = 1080.
  struct Case {
    const char* density;
    int rc;
    const char* seen;  // in stderr when rc is 2, else the width the log must show
  };
  for (Case c : {Case{"2.625", 0, "411"}, Case{"1", 0, "1080"}, Case{"0", 2, "--density: \"0\" is not a scale"},
                 Case{"wide", 2, "--density: \"wide\""}}) {
    SCOPED_TRACE(c.density);
    TempDir data;
    // In the rows that start, the script itself makes the check: a log without the width fails
    // `expect log` and turns the status into 1. In the rows with a bad density the start fails
    // with 2, so this text is not reached and seen is looked for in stderr instead.
    std::istringstream in(std::string("frames 2\nexpect log requesting width: ") + c.seen + "\n");
    std::ostringstream out, err;
    int rc = app::run({"--headless", "--size", "1080x1920", "--density", c.density, "--start-scene", "veskroom1",
                       "--data-dir", data.path().string(), "--script", "-"},
                      in, out, err);
    EXPECT_EQ(rc, c.rc) << err.str();
    if (c.rc == 2) EXPECT_NE(err.str().find(c.seen), std::string::npos) << err.str();
  }
}

TEST(Console, ScreenshotWritesTheDrawnFrameAsPng) {
  TempDir out;
  auto file = out.path() / "shot.png";
  RunResult r = run_script("frames 1\nscreenshot " + file.string() + "\n");
  // Stops here if the script failed, since there may then be no file to read.
  ASSERT_EQ(r.rc, 0) << r.err;
  std::ifstream png(file, std::ios::binary);
  // Filled with zeros, so a file shorter than eight bytes compares unequal instead of leaving
  // stray memory in the comparison.
  char sig[8] = {};
  png.read(sig, 8);
  // The eight bytes that open every PNG file. The length is passed so that exactly these eight are
  // compared. The picture's content is not looked at.
  EXPECT_EQ(std::string(sig, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

// Runs a shell command line: its exit code and everything it printed.
std::pair<int, std::string> shell(const std::string& cmd) {
  // popen passes on stdout only, so a command whose errors matter must add 2>&1 itself.
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return {-1, "popen failed"};
  char buf[512];
  std::string output;
  while (fgets(buf, sizeof buf, p)) output += buf;
  // pclose gives a wait status, from which WEXITSTATUS takes the exit code. For a pipeline that is
  // the code of its last command.
  int status = pclose(p);
  return {WEXITSTATUS(status), output};
}

TEST(Console, TheBinaryPlaysAScriptFromStdin) {
  TempDir data;
  auto r = testing_support::run_binary({"--headless", "--content", kFixtures, "--start-scene", "fixture", "--data-dir",
                                        data.path().string(), "--script", "-"},
                                       "set flag 9 1\ntap ResetButton\nexpect flag 9 0\nexpect flag 9 1\n");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("error: line 4: expected flag 9 1, found 0"), std::string::npos) << r.err;
}

// Installed as a package lays it out (PREFIX/bin/escape-room beside PREFIX/share/escape-room/content),
// the binary finds its content without options, and --content still overrides it. The
// installed content here is the fixture set, whose "fixture" scene the game's own lacks.
TEST(InstalledLayout, TheBinaryFindsItsContentBesideItAndContentOverrides) {
  TempDir prefix, data;
  std::filesystem::create_directories(prefix.path() / "bin");
  std::filesystem::create_directories(prefix.path() / "share" / "escape-room");
  // A real copy makes the running program's own path lie under the prefix, where a link could lead
  // back to the build folder.
  std::filesystem::copy_file(ESCAPE_ROOM_BIN, prefix.path() / "bin" / "escape-room");
  std::filesystem::create_directory_symlink(kFixtures, prefix.path() / "share" / "escape-room" / "content");
  // The same start scene is asked for in both runs, so the outcome tells which content was used:
  // the installed fixture set has the scene and exits 0, while the game's own content lacks it and
  // exits 2.
  struct Run {
    std::string options;
    int rc;
    const char* says;
  } cases[] = {
      {"", 0, "\"scene\":\"fixture\""},
      {"--content " + std::string(CONTENT_DIR), 2, "no such scene file"},
  };
  for (const Run& c : cases) {
    // The binary comes last in the pipeline, so its exit code is the one reported. 2>&1 is needed
    // because the second run's message goes to stderr.
    std::string cmd = "echo state | " + (prefix.path() / "bin" / "escape-room").string() + " --headless --start-scene fixture " +
                      c.options + " --data-dir " + data.path().string() + " --script - 2>&1";
    auto [rc, output] = shell(cmd);
    EXPECT_EQ(rc, c.rc) << c.options << "\n" << output;
    EXPECT_NE(output.find(c.says), std::string::npos) << c.options << "\n" << output;
  }
}

}  // namespace

namespace {

// The program a frame at a time, as a browser runs it, with lines fed from the host.
struct SteppedProgram {
  // Members are destroyed in reverse order, so the program goes before the streams it was opened
  // with and before its data folder. Keep it declared after them.
  TempDir data;
  std::istringstream in;
  std::ostringstream out, err;
  app::Program program;
  // Empty when the program started and can be stepped. Each test checks this first, before it
  // steps.
  std::optional<int> opened;
  explicit SteppedProgram(const std::string& script) {
    std::vector<std::string> args{"--headless", "--content", kFixtures, "--start-scene", "fixture",
                                  "--data-dir", data.path().string(), "--script", script};
    opened = program.open(args, in, out, err, true);
  }
  double now() { return program.engine()->platform().now(); }
  // Steps until the output grows (or the program ends); returns the steps taken.
  int steps_until_output() {
    // The output is compared by size, so text already printed does not end the loop. The step that
    // prints is counted, but a step that returns false is not.
    size_t before = out.str().size();
    int n = 0;
    while (out.str().size() == before && program.step()) ++n;
    return n;
  }
};

}  // namespace

TEST(SteppedProgram, RunsOneFrameAStepAndWaitsForFedLines) {
  SteppedProgram p("-");
  ASSERT_FALSE(p.opened) << p.err.str();
  // Nothing fed yet: the game runs on, one frame a step.
  double t0 = p.now();
  // The stream behind the script is empty, yet each step must return true: having no line to run
  // does not end the program.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(p.program.step());
  EXPECT_NEAR(p.now() - t0, 5.0 / 60.0, 1e-6);
  // A wait of half a second is 30 frames, one a step, before the next line runs.
  p.program.feed("wait 0.5");
  p.program.feed("set flag 5 1");
  p.program.feed("state");
  t0 = p.now();
  // Half a second at 60 frames a second is 30 steps. One more is allowed for the frame on which
  // the lines after the wait run, and the clock check below allows the same single frame.
  int steps = p.steps_until_output();
  EXPECT_GE(steps, 30);
  EXPECT_LE(steps, 31);
  EXPECT_NEAR(p.now() - t0, 0.5, 1.0 / 60.0 + 1e-6);
  EXPECT_NE(p.out.str().find("\"flags\":[5]"), std::string::npos) << p.out.str();
  p.program.feed("quit");
  // The loop has no work of its own. It ends because the quit line makes a later step return
  // false, and close() is called only after that.
  while (p.program.step()) {
  }
  EXPECT_EQ(p.program.close(), 0);
}

TEST(SteppedProgram, AFailedFedLineEndsItWithStatusOne) {
  SteppedProgram p("-");
  ASSERT_FALSE(p.opened) << p.err.str();
  p.program.feed("expect flag 5 1");
  // The bound turns a program that never ends into a failed test instead of a hang: a tenth step
  // that still returns true breaks off the loop.
  int steps = 0;
  while (p.program.step()) ASSERT_LT(++steps, 10);
  EXPECT_EQ(p.program.close(), 1);
  EXPECT_NE(p.err.str().find("error: line 1: expected flag 5 1, found 0"), std::string::npos) << p.err.str();
}
