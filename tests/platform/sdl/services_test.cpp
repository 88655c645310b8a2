// The machine's services: the share's PNG, links, the network, languages, sound without a device.
#include <SDL.h>

#include <net/if.h>

#include <fstream>
#include <optional>

#include "platform/sdl/audio.h"
#include "platform/sdl/services.h"
#include "platform/sdl/share_sheet.h"
#include "tests/platform/sdl/sdl_fixture.h"
#include "tests/support/web_address_cases.h"

namespace sdl_test {
namespace {

TEST_F(SdlTest, ShareSavesTheScreenAsRgbPngAndSaysWhere) {
  auto p = open(540, 960);
  ASSERT_TRUE(p);
  platform::DrawList list;
  platform::DrawItem rect;
  rect.kind = platform::DrawKind::Rect;
  rect.dst = {0, 0, 1080, 1920};
  rect.tint = {0, 1, 0, 1};
  list.items.push_back(rect);
  p->submit(list);
  auto shot = p->capture_screen();
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->pixels.size(), 540u * 960 * 3);

  testing_support::TempDir pictures;
  platform::sdl::ShareService share(pictures.path() / "Pictures");
  auto first = share.share(*shot, "I escaped");
  auto second = share.share(*shot, "");
  ASSERT_TRUE(first.ok) << first.notice;
  ASSERT_TRUE(second.ok);
  EXPECT_NE(first.file, second.file) << "a second share must not replace the first";
  EXPECT_NE(first.notice.find(first.file.string()), std::string::npos) << first.notice;
  std::string png = read_file(first.file);
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  EXPECT_EQ(be32(png, 16), 540u);  // IHDR width, height, bit depth, colour type
  EXPECT_EQ(be32(png, 20), 960u);
  EXPECT_EQ(png[24], 8);
  EXPECT_EQ(png[25], 2) << "colour type 2: RGB without alpha";

  auto empty = share.share(platform::RgbImage{}, "");
  EXPECT_FALSE(empty.ok);
  EXPECT_FALSE(empty.notice.empty());
}

TEST_F(SdlTest, OnlyWebLinksAreOpened) {
  auto p = open(540, 960);
  ASSERT_TRUE(p);
  for (const auto& c : testing_support::kWebAddressCases) {
    p->open_url(c.address);
    auto opened = p->recorder().take_new("urls");
    auto logged = p->recorder().take_new("log");
    EXPECT_EQ(opened.size(), c.web ? 1u : 0u) << c.name << ": " << c.address;
    EXPECT_EQ(logged.size(), c.web ? 0u : 1u) << c.name << ": each refused link is logged";
  }
}

// A long session in a window records its sounds, clips and log lines without end; the
// recorder keeps only the newest, and a script reading now still finds what just came.
TEST_F(SdlTest, ALongSessionsRecordsStayBounded) {
  auto p = open(540, 960);
  ASSERT_TRUE(p);
  const int lines = 20000;  // about an hour of a session's records
  for (int i = 0; i < lines; ++i) p->log(platform::LogLevel::Info, "line " + std::to_string(i));
  const auto& kept = p->recorder().all("log");
  ASSERT_FALSE(kept.empty());
  EXPECT_LT(kept.size(), 2500u);
  EXPECT_EQ(kept.back(), "line " + std::to_string(lines - 1));
  p->recorder().take_new("log");
  p->log(platform::LogLevel::Info, "after");
  EXPECT_EQ(p->recorder().take_new("log"), std::vector<nlohmann::json>{"after"});
}

// The network is reachable when an interface that is up and running, loopback aside,
// carries a default route; with no route table to read, an interface up is enough.
TEST(NetworkTest, ReachableOnlyThroughALiveInterfaceWithADefaultRoute) {
  const unsigned up = IFF_UP | IFF_RUNNING;
  const std::string v4_header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
  auto v4 = [&](const std::string& rows) { return std::optional<std::string>(v4_header + rows); };
  const std::string v4_default = "eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n";
  const std::string v4_local = "eth0\t0001A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n";
  auto v6 = [](const std::string& dest_len, const std::string& iface) {
    return std::optional<std::string>(std::string(32, '0') + " " + dest_len + " " + std::string(32, '0') +
                                       " 00 fe800000000000000000000000000001 00000400 00000001 00000000 00000003 " +
                                       iface + "\n");
  };
  const std::optional<std::string> none;
  struct Case {
    const char* name;
    std::vector<platform::sdl::NetworkInterface> interfaces;
    std::optional<std::string> ipv4, ipv6;
    bool reachable;
  } cases[] = {
      {"default route through a live interface", {{"lo", up | IFF_LOOPBACK}, {"eth0", up}}, v4(v4_default), none, true},
      {"only a local route", {{"eth0", up}}, v4(v4_local), none, false},
      {"no interfaces at all", {}, v4(v4_default), none, false},
      {"only loopback, even with its routes", {{"lo", up | IFF_LOOPBACK}}, v4("lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n"), none, false},
      {"the routed interface is down", {{"eth0", IFF_UP}, {"wlan0", up}}, v4(v4_default), none, false},
      {"the routed interface is not running", {{"eth0", IFF_RUNNING}}, v4(v4_default), none, false},
      {"a default route in the header line only", {{"eth0", up}}, std::optional<std::string>("eth0\t00000000\n"), none, false},
      {"an IPv6 default route", {{"eth0", up}}, v4(""), v6("00", "eth0"), true},
      {"an IPv6 route that is not the default", {{"eth0", up}}, v4(""), v6("40", "eth0"), false},
      {"an IPv6 default route on loopback", {{"eth0", up}}, none, v6("00", "lo"), false},
      {"route tables closed, an interface up", {{"eth0", up}}, none, none, true},
      {"route tables closed, only loopback", {{"lo", up | IFF_LOOPBACK}}, none, none, false},
      {"a damaged table", {{"eth0", up}}, v4("eth0 garbage\n\n\t\n"), std::optional<std::string>("x 00\n"), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::sdl::reachable_through(c.interfaces, c.ipv4, c.ipv6), c.reachable) << c.name;
}

TEST(LanguageTest, LocalesBecomeTheGamesLanguageNames) {
  struct Case {
    const char *language, *country, *want;
  };
  const Case cases[] = {{"en", "US", "en"}, {"ja", "", "ja"},        {"ko", "KR", "ko"},           {"zh", "TW", "zh-Hant"},
                        {"zh", "HK", "zh-Hant"}, {"zh", "CN", "zh-Hans"}, {"zh", "", "zh-Hans"}, {"FR", "", "fr"}};
  for (const auto& c : cases) EXPECT_EQ(platform::sdl::game_language(c.language, c.country), c.want) << c.language << "_" << c.country;
}

TEST_F(SdlTest, OverridesWinOverTheMachine) {
  platform::sdl::SdlOptions o;
  o.language = "ko";
  o.reachable = false;
  auto p = open(540, 960, o);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->system_language(), "ko");
  EXPECT_FALSE(p->reachable());
  p->set_reachable(true);
  EXPECT_TRUE(p->reachable());
}

// A tenth of a second at 8000 samples a second: the tests hold the audio device's clock,
// so even a clip this short plays until it is stopped.
constexpr int kShort = 800;
// A minute, for sounds that start as a device opens on its own thread, before the test
// can hold its clock.
constexpr int kMinute = 8000 * 60;

TEST_F(SdlTest, SoundPlaysOnTheDummyDeviceAndBadClipsAreLoggedOnce) {
  content_.file("audio/beep.wav", wav(kShort));
  content_.file("audio/bad.wav", "not a sound");
  std::vector<std::string> lines;
  platform::sdl::Audio audio(content_.path(), [&](const std::string& l) { lines.push_back(l); });
  ASSERT_TRUE(audio.has_device());
  ASSERT_TRUE(hold_audio_clock());
  for (int i = 0; i < 20; ++i) audio.play_effect("audio/beep.wav", 0.5f);  // more than there are channels
  audio.play_effect("audio/bad.wav", 1);
  audio.play_effect("audio/bad.wav", 1);
  audio.play_effect("../escape.wav", 1);
  audio.music_play("audio/beep.wav", 0.8f);
  EXPECT_TRUE(audio.music_playing());
  audio.music_stop();
  EXPECT_FALSE(audio.music_playing());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("bad.wav"), std::string::npos);
  EXPECT_NE(lines[1].find("escape.wav"), std::string::npos);
}

TEST_F(SdlTest, ClipsOnTheirWayAreNotFailuresAndMusicStartsWhenItArrives) {
  std::vector<std::string> lines;
  platform::sdl::Audio audio(content_.path(), [&](const std::string& l) { lines.push_back(l); });
  ASSERT_TRUE(audio.has_device());
  ASSERT_TRUE(hold_audio_clock());
  audio.set_arriving([&](const std::string& clip) {
    return clip == "audio/late.wav" && !std::filesystem::exists(content_.path() / clip);
  });
  audio.play_effect("audio/late.wav", 1);
  audio.music_play("audio/late.wav", 0.8f);
  audio.poll();
  EXPECT_FALSE(audio.music_playing());
  content_.file("audio/late.wav", wav(kShort));
  audio.poll();
  EXPECT_TRUE(audio.music_playing());  // asked for before it arrived
  audio.play_effect("audio/late.wav", 1);
  // Music stopped while still on its way does not start when it arrives.
  audio.music_stop();
  audio.set_arriving([](const std::string& clip) { return clip == "audio/never.wav"; });
  audio.music_play("audio/never.wav", 1);
  audio.music_stop();
  audio.poll();
  EXPECT_FALSE(audio.music_playing());
  EXPECT_TRUE(lines.empty()) << lines.front();
}

TEST_F(SdlTest, LoopsKeepTheirChannelsWhileEffectsCrowdIn) {
  content_.file("audio/beep.wav", wav(kShort));
  std::vector<std::string> lines;
  platform::sdl::Audio audio(content_.path(), [&](const std::string& l) { lines.push_back(l); });
  ASSERT_TRUE(audio.has_device());
  ASSERT_TRUE(hold_audio_clock());
  int water = audio.loop_play("audio/beep.wav", 0.5f);
  int hum = audio.loop_play("audio/beep.wav", 0.5f);
  EXPECT_GE(water, 0);
  EXPECT_GE(hum, 0);
  EXPECT_NE(water, hum);
  EXPECT_EQ(audio.loop_play("audio/beep.wav", 0.5f), -1);  // no third loop channel
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("loop channel"), std::string::npos);
  for (int i = 0; i < 40; ++i) audio.play_effect("audio/beep.wav", 0.5f);  // effects give way among themselves
  EXPECT_TRUE(audio.channel_playing(water));
  EXPECT_TRUE(audio.channel_playing(hum));
  audio.loop_stop(water);
  EXPECT_FALSE(audio.channel_playing(water));
  EXPECT_TRUE(audio.channel_playing(hum));
  audio.loop_stop(-1);  // not a handle: nothing happens
  audio.loop_stop(99);
  audio.loop_stop(water);  // stopped already
  EXPECT_TRUE(audio.channel_playing(hum)) << "stopping what is not a playing loop stopped another";
  EXPECT_EQ(audio.loop_play("audio/beep.wav", 0.5f), water) << "the freed loop channel is used again";
}

// The window platform's own sound calls reach the mixer: each effect recorded with its
// clip and playing, music on, quieter and off, a loop on and off by its handle.
TEST_F(SdlTest, ThePlatformsSoundAndMusicCallsReachTheMixer) {
  content_.file("audio/se03.wav", wav(kShort));
  content_.file("audio/bgm.wav", wav(kShort));
  auto p = open(540, 960);
  ASSERT_TRUE(p);
  ASSERT_TRUE(p->audio_device());
  ASSERT_TRUE(hold_audio_clock());
  int busy = p->audio().channels_playing();
  p->play_effect("audio/se03.wav", 1, 3);
  EXPECT_EQ(p->audio().channels_playing(), busy + 1) << "the effect is not playing";
  EXPECT_EQ(p->recorder().all("sounds"), std::vector<nlohmann::json>{3});
  EXPECT_EQ(p->recorder().all("clips"), std::vector<nlohmann::json>{"audio/se03.wav"});

  p->music_play("audio/bgm.wav", 1);
  EXPECT_TRUE(p->audio().music_playing());
  float loud = p->audio().music_volume();
  p->music_set_volume(0.25f);
  EXPECT_LT(p->audio().music_volume(), loud);
  EXPECT_GT(p->audio().music_volume(), 0);
  p->music_stop();
  EXPECT_FALSE(p->audio().music_playing());

  int loop = p->loop_play("audio/se03.wav", 0.5f);
  ASSERT_GE(loop, 0);
  EXPECT_TRUE(p->audio().channel_playing(loop));
  p->loop_stop(loop);
  EXPECT_FALSE(p->audio().channel_playing(loop));
  EXPECT_TRUE(p->recorder().all("log").empty());
}

// Quitting leaves the device open to the end of the process (closing it waits for its
// thread), but stopped: the mixer and its clips are gone, and a device still serving it
// would read freed memory.
TEST_F(SdlTest, AudioLeftOpenAtTheEndIsStoppedBeforeItsMixerGoes) {
  content_.file("audio/beep.wav", wav(kMinute));
  auto playing = [] {
    std::vector<SDL_AudioDeviceID> ids;
    for (SDL_AudioDeviceID id = 1; id <= 16; ++id)
      if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) ids.push_back(id);
    return ids;
  };
  std::vector<SDL_AudioDeviceID> before;
  {
    platform::sdl::Audio audio(content_.path(), nullptr);
    ASSERT_TRUE(audio.has_device());
    audio.music_play("audio/beep.wav", 1);
    audio.loop_play("audio/beep.wav", 1);
    before = playing();
    ASSERT_EQ(before.size(), 1u);
    audio.leave_device_to_exit();
  }
  EXPECT_TRUE(playing().empty()) << "the device still calls for sound from a mixer that is gone";
  EXPECT_EQ(SDL_GetAudioDeviceStatus(before.front()), SDL_AUDIO_PAUSED) << "the device was closed, waiting for its thread";
  SDL_CloseAudioDevice(before.front());  // the process goes on: the next test opens its own
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

TEST_F(SdlTest, WithoutAnAudioDeviceEverythingIsSilent) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  content_.file("audio/beep.wav", wav(800));
  std::vector<std::string> lines;
  platform::sdl::Audio audio(content_.path(), [&](const std::string& l) { lines.push_back(l); });
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_FALSE(audio.has_device());
  audio.play_effect("audio/beep.wav", 1);
  audio.music_play("audio/beep.wav", 1);
  audio.music_set_volume(0.2f);
  EXPECT_FALSE(audio.music_playing());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("no audio device"), std::string::npos);
}

// A device opened on its own thread, or left for later (opened when asked, or when sound is
// wanted for sure): music, loops and effects asked for before it is open play once it is,
// a loop stopped meanwhile does not, and with no device at all the calls are silent and
// say so once.
TEST_F(SdlTest, SoundsAskedForWhileTheDeviceOpensPlayOnceItIsOpen) {
  using Opening = platform::sdl::Audio::Opening;
  content_.file("audio/se03.wav", wav(kMinute));
  content_.file("audio/bgm.wav", wav(kMinute));
  const struct {
    const char* name;
    Opening opening;
    bool open_now;  // the device left for later is opened by the caller, not by has_device
  } modes[] = {{"on a thread", Opening::in_background, false},
               {"later, opened by the caller", Opening::later, true},
               {"later, opened when asked whether there is one", Opening::later, false}};
  for (const auto& mode : modes)
  for (bool device : {true, false}) {
    SCOPED_TRACE(std::string(mode.name) + (device ? ", a device" : ", no device"));
    if (!device) setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::vector<std::string> lines;
    {
      platform::sdl::Audio audio(content_.path(), [&](const std::string& l) { lines.push_back(l); }, mode.opening);
      audio.music_play("audio/bgm.wav", 1);
      int loop = audio.loop_play("audio/se03.wav", 0.5f);
      int stopped = audio.loop_play("audio/se03.wav", 0.5f);
      audio.loop_stop(stopped);
      audio.play_effect("audio/se03.wav", 1);
      audio.poll();
      if (mode.opening == Opening::later) {
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "a device left for later is not opened by the calls";
        EXPECT_TRUE(lines.empty()) << lines.front();
      }
      if (mode.open_now) audio.open_device_now();
      EXPECT_EQ(audio.has_device(), device);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      if (device) {
        ASSERT_TRUE(hold_audio_clock());
        EXPECT_TRUE(audio.music_playing()) << "the music asked for while opening";
        ASSERT_GE(loop, 0);
        EXPECT_TRUE(audio.channel_playing(loop)) << "the loop asked for while opening";
        EXPECT_FALSE(audio.channel_playing(stopped)) << "a loop stopped while opening";
        EXPECT_EQ(audio.channels_playing(), 2) << "the loop and the effect";
        EXPECT_TRUE(lines.empty()) << lines.front();
      } else {
        EXPECT_FALSE(audio.music_playing());
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("no audio device"), std::string::npos);
      }
    }
  }
}

}  // namespace
}  // namespace sdl_test
