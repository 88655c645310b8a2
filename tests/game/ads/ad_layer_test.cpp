// The ad layers themselves: the recording one the headless platform runs on, and the
// house ads drawn over the game.
#include <fstream>

#include <gtest/gtest.h>

#include "game/ads/house_promos.h"

#include "platform/ads/house_ad_layer.h"
#include "platform/ads/recording_ad_layer.h"

namespace ads_tests {
namespace {

using platform::AdPosition;
using platform::AdRequest;

// Turns the recorded "ads" entries into plain strings, so that a test can compare a whole run at
// once. It reads them through take_new, and the tests call it once, at their end, when everything
// they did has been recorded.
std::vector<std::string> lines(platform::Recorder& r) {
  std::vector<std::string> out;
  for (auto& v : r.take_new("ads")) out.push_back(v.get<std::string>());
  return out;
}

// Takes two ads into a failure and a third to success, then compares the whole log. Time is
// counted in polls, not seconds, so the number of poll calls between the checks is part of what is
// tested.
TEST(RecordingAdLayer, LoadsAfterTheSetFramesOrFails) {
  platform::Recorder rec;
  // The first option is how many polls a load takes. With 3, the two polls below leave ad a one
  // short, so it is still pending when loading is made to fail.
  platform::RecordingAdLayer layer(&rec, [] { return 2.0f; }, {3, 0, true});
  auto a = layer.interstitial_create("u/1");
  layer.interstitial_load(a, AdRequest{{{"npa", "1"}}});
  auto b = layer.interstitial_create("u/2");
  layer.interstitial_load(b, {});
  layer.poll();
  layer.poll();
  EXPECT_FALSE(layer.interstitial_is_loaded(a));
  layer.fail_loading();  // b fails now, but so does a
  layer.poll();
  EXPECT_FALSE(layer.interstitial_is_loaded(a));
  EXPECT_FALSE(layer.interstitial_is_loaded(b));
  // The failure does not last: an ad created afterwards loads in the usual three polls.
  auto c = layer.interstitial_create("u/3");
  layer.interstitial_load(c, {});
  for (int i = 0; i < 3; ++i) layer.poll();
  EXPECT_TRUE(layer.interstitial_is_loaded(c));
  // Calls and events stand in the order they happened, and a question such as
  // interstitial_is_loaded is logged with its answer. Adding or moving a check above therefore
  // changes this list.
  EXPECT_EQ(lines(rec), (std::vector<std::string>{
                            "interstitial_create #1 u/1", "interstitial_load #1 {npa=1}", "interstitial_create #2 u/2",
                            "interstitial_load #2 {}", "interstitial_is_loaded #1 -> no", "failed #1", "failed #2",
                            "interstitial_is_loaded #1 -> no", "interstitial_is_loaded #2 -> no",
                            "interstitial_create #3 u/3", "interstitial_load #3 {}", "loaded #3",
                            "interstitial_is_loaded #3 -> yes"}));
}

TEST(RecordingAdLayer, ClosedEventsComeFromPollOnceAndNeverForADestroyedAd) {
  platform::Recorder rec;
  // A load takes one poll here, and an ad on screen closes by itself after two. The polls between
  // the checks below follow from these numbers.
  platform::RecordingAdLayer layer(&rec, nullptr, {1, 2, true});
  int closes = 0;
  auto a = layer.interstitial_create("u/1");
  layer.interstitial_on_closed(a, [&] { ++closes; });
  layer.interstitial_load(a, {});
  layer.poll();
  layer.interstitial_show(a);
  layer.interstitial_show(a);  // shown once
  EXPECT_EQ(layer.showing_interstitial(), a);
  EXPECT_EQ(closes, 0) << "nothing is delivered outside poll";
  layer.poll();
  EXPECT_EQ(closes, 0);
  layer.poll();  // closes by itself after two polls
  EXPECT_EQ(closes, 1);
  // Handle 0 means that no ad is on screen.
  EXPECT_EQ(layer.showing_interstitial(), 0);
  EXPECT_FALSE(layer.interstitial_is_loaded(a)) << "an interstitial is shown once";
  // One more poll, to show that the closed event is not delivered a second time.
  layer.poll();
  EXPECT_EQ(closes, 1);

  // Destroyed while on screen: it stays until closed, then goes and tells nobody.
  auto b = layer.interstitial_create("u/2");
  // Ad b gets a counting handler too, so a count that stays at 1 shows that destroying the ad
  // silenced it.
  layer.interstitial_on_closed(b, [&] { ++closes; });
  layer.interstitial_load(b, {});
  layer.poll();
  layer.interstitial_show(b);
  layer.interstitial_destroy(b);
  EXPECT_EQ(layer.showing_interstitial(), b);
  // Closes b without waiting out its two polls; the single poll after it is enough to finish the
  // close.
  layer.close_showing();
  layer.poll();
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(layer.showing_interstitial(), 0);
  // Ad a was closed but not destroyed, so its record stays. Ad b was destroyed, and its record
  // goes once it has left the screen.
  EXPECT_TRUE(layer.ads().count(a) && !layer.ads().count(b));
  // A gone handle does nothing.
  layer.interstitial_show(b);
  layer.interstitial_load(b, {});
  layer.poll();
  EXPECT_FALSE(layer.interstitial_is_loaded(b));
}

// The handler runs inside poll, where it destroys the very ad whose event is being delivered and
// creates another. The layer must allow its set of ads to change at that point, so poll cannot
// rely on the closing ad still being there after the handler returns.
TEST(RecordingAdLayer, AClosedHandlerMayRequestTheNextAd) {
  platform::Recorder rec;
  platform::RecordingAdLayer layer(&rec, nullptr, {1, 1, true});
  platform::AdHandle current = 0;
  // Captures by reference, because the handler passes itself on and must see the handle current at
  // the time of the close. Both variables therefore have to outlive the polls below.
  std::function<void()> request = [&] {
    // On the first request the handle is still 0 and there is nothing to destroy; later it is the
    // ad that has just closed.
    if (current) layer.interstitial_destroy(current);
    current = layer.interstitial_create("u/1");
    layer.interstitial_on_closed(current, request);
    layer.interstitial_load(current, {});
  };
  request();
  layer.poll();
  platform::AdHandle first = current;
  layer.interstitial_show(current);
  layer.poll();
  EXPECT_NE(current, first);
  EXPECT_FALSE(layer.ads().count(first));
  // The replacement was requested during the previous poll, so it gets one more to finish loading.
  layer.poll();
  EXPECT_TRUE(layer.interstitial_is_loaded(current));
}

TEST(RecordingAdLayer, BannersAppearWhenLoadedUntilHiddenOrDestroyed) {
  platform::Recorder rec;
  // Loading takes two polls here, so the checks after the first and the second poll fall on either
  // side of the banner's arrival.
  platform::RecordingAdLayer layer(&rec, [] { return 2.625f; }, {2, 0, true});
  EXPECT_FLOAT_EQ(layer.device_scale(), 2.625f);
  auto size = layer.anchored_adaptive_banner_size(411);
  // The width comes back as asked, while the layer picks the height, between 50 and 90.
  EXPECT_EQ(size.width, 411);
  EXPECT_GE(size.height, 50);
  EXPECT_LE(size.height, 90);
  auto b = layer.banner_create("u/1", size, AdPosition::Top);
  layer.banner_show(b);  // before loading: appears once loaded
  layer.banner_load(b, {});
  layer.poll();
  EXPECT_FALSE(layer.banner_visible(b));
  layer.poll();
  EXPECT_TRUE(layer.banner_visible(b));
  layer.banner_hide(b);
  EXPECT_FALSE(layer.banner_visible(b));
  layer.banner_show(b);
  EXPECT_TRUE(layer.banner_visible(b));
  layer.banner_destroy(b);
  EXPECT_FALSE(layer.banner_visible(b));
  // Showing a destroyed banner must not bring it back.
  layer.banner_show(b);
  EXPECT_FALSE(layer.banner_visible(b));
  // Reading the scale is recorded like any other call, and it was the first one made on this
  // layer.
  EXPECT_EQ(lines(rec).front(), "device_scale 2.625");
}

// A video is offered after video_start and a fetch of two polls. While one is on screen no other
// is offered, and after it closes the next is fetched without a second video_start.
TEST(RecordingAdLayer, VideoNeedsAStartAndAFetchAndIsOneAtATime) {
  platform::Recorder rec;
  platform::RecordingAdLayer layer(&rec, nullptr, {2, 0, true});
  EXPECT_FALSE(layer.video_can_show("z"));
  layer.video_start("m");
  layer.poll();
  EXPECT_FALSE(layer.video_can_show("z"));
  layer.poll();
  EXPECT_TRUE(layer.video_can_show("z"));
  // A fetched video is still refused for an empty name.
  EXPECT_FALSE(layer.video_can_show(""));
  layer.video_show("z");
  EXPECT_TRUE(layer.video_showing());
  EXPECT_FALSE(layer.video_can_show("z"));
  layer.close_showing();
  layer.poll();
  EXPECT_FALSE(layer.video_showing());
  EXPECT_FALSE(layer.video_can_show("z")) << "the next one is being fetched";
  layer.poll();
  layer.poll();
  EXPECT_TRUE(layer.video_can_show("z"));
}

// A house ad layer with one promo, on a 1080 by 1920 screen at scale 2 whose safe area runs from y
// 80 to y 1840. Taps on the promo end up in opened and closed interstitials in closes, so tests
// see both without a browser.
class HouseAds : public ::testing::Test {
 protected:
  // The two numbers in the options are the polls a load takes (1) and the polls a video holds back
  // its close button (3).
  HouseAds()
      : layer(&rec, [] { return 2.0f; }, [this](const std::string& url) { opened.push_back(url); },
              platform::HouseAdOptions{{{"Try our other rooms", "https://example.com/more"}}, 1, 3}) {
    screen.width = 1080;
    screen.height = 1920;
    screen.safe_area = {0, 80, 1080, 1760};
    screen.dpi_scale = 2.0f;
  }
  // Returns a banner that is already visible: one poll loads it, and it appears without a call to
  // banner_show. Its 400 by 60 units become 800 by 120 pixels at scale 2.
  platform::AdHandle loaded_banner(AdPosition where) {
    auto b = layer.banner_create("u/1", {400, 60}, where);
    layer.banner_load(b, {});
    layer.poll();
    return b;
  }
  // The poll has to come between load and show, since the ad is ready only after it.
  platform::AdHandle shown_interstitial() {
    auto a = layer.interstitial_create("u/2");
    layer.interstitial_on_closed(a, [this] { ++closes; });
    layer.interstitial_load(a, {});
    layer.poll();
    layer.interstitial_show(a);
    return a;
  }
  // Matches the whole text of an item, so looking for "AD" does not find "VIDEO AD".
  bool drawn_text(const platform::DrawList& list, const std::string& text) {
    return std::any_of(list.items.begin(), list.items.end(),
                       [&](const platform::DrawItem& d) { return d.kind == platform::DrawKind::Text && d.text == text; });
  }
  // The recorder and the list of opened pages are declared before the layer, which holds a pointer
  // to the one and a callback into the other. Members are built in this order and destroyed in
  // reverse, so both outlive the layer.
  platform::Recorder rec;
  std::vector<std::string> opened;
  platform::HouseAdLayer layer;
  platform::ScreenInfo screen;
  int closes = 0;
};

TEST_F(HouseAds, BannersAreMarkedStripsInsideTheSafeArea) {
  auto top = loaded_banner(AdPosition::Top);
  auto bottom = loaded_banner(AdPosition::Bottom);
  platform::Rect t = layer.banner_rect(top, screen), b = layer.banner_rect(bottom, screen);
  // Centred across the screen: (1080 - 800) / 2 = 140. The top strip starts at the safe area's
  // edge, 80; the bottom one ends at 80 + 1760 = 1840 and so starts at 1840 - 120 = 1720.
  EXPECT_EQ(t, (platform::Rect{140, 80, 800, 120}));
  EXPECT_EQ(b, (platform::Rect{140, 1720, 800, 120}));
  platform::DrawList list;
  layer.present(list, screen);
  EXPECT_TRUE(drawn_text(list, "AD"));
  EXPECT_TRUE(drawn_text(list, "Try our other rooms"));
  for (const auto& d : list.items) {
    // In screen space the rectangles are window pixels, so they can be held against the safe area
    // directly. The extra 0.01 below allows for float rounding.
    EXPECT_TRUE(d.screen_space);
    EXPECT_GE(d.dst.y, 80);
    EXPECT_LE(d.dst.y + d.dst.h, 1840.01f);
  }
  // A tap on a strip opens the promoted page; elsewhere it is the game's.
  EXPECT_TRUE(layer.tap(540, 140, screen));
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/more"});
  EXPECT_FALSE(layer.tap(540, 960, screen));
  layer.banner_hide(top);
  // A hidden banner has an empty rectangle and no longer takes the tap that opened the page above.
  EXPECT_TRUE(layer.banner_rect(top, screen).empty());
  EXPECT_FALSE(layer.tap(540, 140, screen));
}

// Wherever the window puts bars beside or around the canvas, the banners go there; else
// they keep to the bands of the canvas that the scenes leave free (170 canvas units).
TEST_F(HouseAds, BannersStayInTheBarsOrInTheCanvasBands) {
  struct Case {
    const char* name;
    int w, h;
    float scale;
    bool in_bars;
  } cases[] = {
      {"landscape window", 1280, 720, 1, true},
      {"tall phone", 1080, 2340, 2.625f, true},
      {"portrait window", 540, 960, 1, false},
      {"phone", 1080, 1920, 2.625f, false},
  };
  for (const auto& c : cases) {
    platform::ScreenInfo s;
    s.width = c.w;
    s.height = c.h;
    s.safe_area = {0, 0, static_cast<float>(c.w), static_cast<float>(c.h)};
    s.dpi_scale = c.scale;
    // The canvas is scaled to fit and centred. At 1280 by 720 the fit is 0.375, giving a canvas
    // 405 wide with bars of 437.5 at each side; at 1080 by 2340 the fit is 1, with bars of 210
    // above and below. The two other windows leave no bars.
    float fit = std::min(c.w / 1080.0f, c.h / 1920.0f);
    platform::Rect canvas{(c.w - 1080 * fit) / 2, (c.h - 1920 * fit) / 2, 1080 * fit, 1920 * fit};
    // The size the game asks for: the safe area's width in density-independent pixels.
    int dp = static_cast<int>(c.w / c.scale);
    for (auto where : {AdPosition::Top, AdPosition::Bottom}) {
      // The phone case asks for 1080 / 2.625, cut to 411, and the portrait window for 540.
      auto b = layer.banner_create("u/1", layer.anchored_adaptive_banner_size(dp), where);
      layer.banner_load(b, {});
      layer.poll();
      platform::Rect r = layer.banner_rect(b, s);
      ASSERT_FALSE(r.empty()) << c.name;
      // An intersection equal to the rectangle itself means it lies wholly inside.
      EXPECT_EQ(r.intersect(platform::Rect{0, 0, static_cast<float>(c.w), static_cast<float>(c.h)}), r)
          << c.name << ": inside the window";
      if (c.in_bars) {
        EXPECT_TRUE(r.intersect(canvas).empty()) << c.name << ": over the canvas";
      } else {
        EXPECT_EQ(r.intersect(canvas), r) << c.name;
        // In the portrait window the fit is 0.5, so a banner may be at most 170 * 0.5 = 85 pixels
        // deep.
        EXPECT_LE(r.h, 170 * fit + 0.01f) << c.name << ": deeper than the band kept for it";
        // The top banner must touch the canvas's upper edge and the bottom banner its lower edge.
        EXPECT_FLOAT_EQ(where == AdPosition::Top ? r.y : r.y + r.h, where == AdPosition::Top ? canvas.y : canvas.y + canvas.h)
            << c.name;
      }
      // The layer is shared by all the cases, so each banner is removed before the next is placed.
      layer.banner_destroy(b);
    }
  }
}

TEST_F(HouseAds, AnInterstitialCoversTheScreenUntilItsCloseButtonIsTapped) {
  shown_interstitial();
  platform::DrawList list;
  layer.present(list, screen);
  ASSERT_FALSE(list.items.empty());
  // The first item spans the whole window, including the strips outside the safe area.
  EXPECT_EQ(list.items.front().dst, (platform::Rect{0, 0, 1080, 1920}));
  EXPECT_TRUE(drawn_text(list, "X"));
  EXPECT_TRUE(layer.tap(540, 960, screen)) << "the card takes every tap";
  layer.poll();
  EXPECT_EQ(closes, 0);
  // The button's place depends on the screen, so the tap aims at the centre of the rectangle the
  // layer reports.
  platform::Rect close = layer.close_button_rect(screen);
  EXPECT_TRUE(layer.tap(close.x + close.w / 2, close.y + close.h / 2, screen));
  EXPECT_EQ(closes, 0) << "delivered on the frame loop";
  layer.poll();
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(layer.showing_interstitial(), 0);
  platform::DrawList after;
  layer.present(after, screen);
  EXPECT_TRUE(after.items.empty());
}

// The countdown runs on polls: it stands at 3 when the video opens and reaches 0 after three of
// them. Until then the X is not drawn and a tap on its place does not close the card.
TEST_F(HouseAds, TheVideoCardCanBeClosedOnlyAfterItsCountdown) {
  layer.video_start("m");
  layer.poll();
  ASSERT_TRUE(layer.video_can_show("z"));
  layer.video_show("z");
  platform::Rect close = layer.close_button_rect(screen);
  float x = close.x + close.w / 2, y = close.y + close.h / 2;
  platform::DrawList list;
  layer.present(list, screen);
  EXPECT_TRUE(drawn_text(list, "VIDEO AD"));
  EXPECT_FALSE(drawn_text(list, "X"));
  EXPECT_EQ(layer.video_countdown_left(), 3);
  // Aimed where the button will be, with the countdown still at 3.
  layer.tap(x, y, screen);
  layer.poll();
  EXPECT_TRUE(layer.video_showing());
  layer.poll();
  layer.poll();
  EXPECT_EQ(layer.video_countdown_left(), 0);
  platform::DrawList later;
  layer.present(later, screen);
  EXPECT_TRUE(drawn_text(later, "X"));
  layer.tap(x, y, screen);
  layer.poll();
  EXPECT_FALSE(layer.video_showing());
}

// The house ads speak the player's language: titles from the game's texts, in every
// language it has, picked by the platform's language.
TEST(HousePromos, TitlesComeFromTheGamesTextsInEveryLanguage) {
  // Three links, one of them without a web address, so two promos are expected.
  nlohmann::json settings = {{"links", {{"games_app", "https://example.com/games"},
                                        {"store_page", "https://example.com/store"},
                                        {"hint_video", "not a web address"}}}};
  std::ifstream in(std::string(CONTENT_DIR) + "/texts.json");
  nlohmann::json texts = nlohmann::json::parse(in);
  auto promos = game::house_promos(settings, texts);
  ASSERT_EQ(promos.size(), 2u) << "only promos with a web address";
  for (const auto& p : promos)
    for (const char* language : {"ja", "ko", "zh-Hant"}) {
      // Checked first, because at() in the next line throws for a missing language.
      ASSERT_TRUE(p.titles.count(language)) << p.url << " " << language;
      EXPECT_NE(p.titles.at(language), p.title) << p.url << " " << language;
    }
  EXPECT_EQ(promos[1].title, texts["promo_store"]["en"]);
  // Picking a language replaces the title and leaves the address as it was.
  auto ko = platform::house_ads_in(game::house_ads(settings, texts), "ko");
  EXPECT_EQ(ko.promos[1].title, texts["promo_store"]["ko"]);
  EXPECT_EQ(ko.promos[1].url, "https://example.com/store");
  EXPECT_EQ(platform::house_ads_in(game::house_ads(settings, texts), "fr").promos[1].title, promos[1].title)
      << "other languages read English";
  // Without texts the English titles stand.
  EXPECT_EQ(game::house_promos(settings)[0].title, "More rooms from the maker");
}

// The words the layer draws itself (the badges, and the promo it makes up when the
// settings link none) are the game's texts in the player's language, English elsewhere.
TEST(HousePromos, TheLayersOwnWordsAreInThePlayersLanguage) {
  std::ifstream in(std::string(CONTENT_DIR) + "/texts.json");
  nlohmann::json texts = nlohmann::json::parse(in);
  nlohmann::json no_links = nlohmann::json::object();
  struct Case {
    const char* language;
    std::string badge, video_badge, promo;
  } cases[] = {
      {"en", "AD", "VIDEO AD", "More rooms from the maker"},
      {"ja", "広告", "動画広告", "同じ作者の脱出ゲームをもっと"},
      {"ko", "광고", "동영상 광고", "같은 제작자의 방탈출 게임 더 보기"},
      {"zh-Hant", "廣告", "影片廣告", "更多同一作者的密室逃脫"},
      {"fr", "AD", "VIDEO AD", "More rooms from the maker"},
  };
  // Draws a banner and a video card in one frame, so a single draw list holds the badge, the video
  // badge and the promo title.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    platform::Recorder rec;
    platform::HouseAdOptions options = platform::house_ads_in(game::house_ads(no_links, texts), c.language);
    // Set before the layer is built, since it takes its options in the constructor.
    options.load_frames = 1;
    options.video_countdown_frames = 1;
    platform::HouseAdLayer layer(&rec, [] { return 1.0f; }, nullptr, options);
    platform::ScreenInfo screen;
    screen.width = 540;
    screen.height = 960;
    screen.dpi_scale = 1;
    auto banner = layer.banner_create("u/1", {320, 50}, AdPosition::Bottom);
    layer.banner_load(banner, {});
    layer.poll();
    layer.video_start("m");
    layer.poll();
    layer.video_show("z");
    platform::DrawList list;
    layer.present(list, screen);
    std::vector<std::string> texts_drawn;
    for (const auto& d : list.items)
      if (d.kind == platform::DrawKind::Text) texts_drawn.push_back(d.text);
    // The search compares whole strings, so the "AD" badge has to be drawn as a text of its own
    // beside "VIDEO AD".
    for (const std::string& want : {c.badge, c.video_badge, c.promo})
      EXPECT_NE(std::find(texts_drawn.begin(), texts_drawn.end(), want), texts_drawn.end()) << want;
  }
}

}  // namespace
}  // namespace ads_tests
