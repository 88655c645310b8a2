// The picture cache under a walk across many full-screen pictures: never over its cap,
// what is on screen kept, the next pictures decoded ahead at the size they are drawn,
// both PNG and WebP read.
#include <SDL.h>
#include <SDL_image.h>
#include <sys/stat.h>

#include <webp/encode.h>

#include "platform/sdl/picture_cache.h"
#include "tests/platform/sdl/sdl_fixture.h"

namespace sdl_test {
namespace {

platform::DrawList view(const std::string& picture, std::vector<std::string> next = {}) {
  platform::DrawList list;
  platform::DrawItem item;
  item.picture = picture;
  item.dst = {0, 0, 1080, 1920};
  list.items.push_back(item);
  for (auto& n : next) list.prefetch.push_back({std::move(n)});  // each covers the canvas
  return list;
}

std::string name(int i) { return "views/v" + std::to_string(i) + ".png"; }

TEST_F(SdlTest, WalkingManyPicturesStaysUnderTheCapAndShowsEach) {
  constexpr int kViews = 24;
  for (int i = 0; i < kViews; ++i)
    write_picture(art() / name(i), 1080, 1920, static_cast<std::uint8_t>(i * 10), 100, static_cast<std::uint8_t>(250 - i * 10));
  // At 540 x 960 a full-screen picture is kept at half size: 2 MB; the cap holds three.
  platform::sdl::SdlOptions o;
  o.picture_cache_bytes = 3 * 540 * 960 * 4 + 1000;
  auto p = open(540, 960, o);
  ASSERT_TRUE(p);
  const auto& stats = p->pictures().stats();
  for (int i = 0; i < kViews; ++i) {
    long loads_before = stats.loads;
    p->submit(view(name(i), {name(i + 1), name(i + 2), name(i + 3)}));
    if (i > 0) {
      EXPECT_EQ(stats.loads, loads_before) << "view " << i << " was not decoded ahead";
    }
    EXPECT_LE(stats.bytes, p->pictures().cap_bytes()) << "after view " << i;
    if (i % 6 == 0) {
      auto shot = p->capture_screen();
      ASSERT_TRUE(shot);
      EXPECT_TRUE(near(pixel_at(*shot, 270, 480), {i * 10, 100, 250 - i * 10}, 3)) << i << ": " << pixel_at(*shot, 270, 480);
    }
    p->pictures().drain();  // a real frame is 16 ms: the next decode is done by then
  }
  EXPECT_LE(stats.peak_bytes, p->pictures().cap_bytes());
  EXPECT_GT(stats.evictions, 0);
  EXPECT_GE(stats.prefetch_hits, kViews - 2);
}

TEST_F(SdlTest, PicturesAreKeptAtTheSizeDrawnAndReloadedWhenDrawnLarger) {
  write_picture(art() / "big.png", 1080, 1920, 10, 20, 30);
  auto p = open(540, 960);
  ASSERT_TRUE(p);
  p->submit(view("big.png"));
  EXPECT_EQ(p->pictures().stats().bytes, 540u * 960 * 4);
  platform::DrawList screen_sized = view("big.png");
  screen_sized.items[0].screen_space = true;  // now 1080 x 1920 output pixels
  p->submit(screen_sized);
  EXPECT_EQ(p->pictures().stats().bytes, 1080u * 1920 * 4);
  EXPECT_EQ(p->pictures().stats().entries, 1u);
}

// An overlay over the whole canvas that shows only a small block keeps only the block:
// it lands where the whole picture would put it, whole, cropped or scaled, and costs the
// cache the block's bytes, not the canvas's.
TEST_F(SdlTest, AnOverlayWithWideTransparentMarginsKeepsOnlyItsVisiblePart) {
  write_picture(art() / "bg.png", 1080, 1920, 0, 0, 255);
  {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    SDL_Rect block{400, 600, 200, 100};
    SDL_FillRect(s, &block, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    ASSERT_EQ(IMG_SavePNG(s, (art() / "overlay.png").c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
  }
  struct Case {
    const char* name;
    platform::Rect dst, uv;
    std::vector<std::pair<int, int>> red, blue;  // window pixels
  };
  // At 540 x 960 the block is window pixels (200, 300) to (300, 350).
  const Case cases[] = {
      {"whole", {0, 0, 1080, 1920}, {0, 0, 1, 1}, {{250, 325}, {202, 302}, {297, 347}}, {{150, 325}, {250, 360}, {196, 325}}},
      {"top half", {0, 0, 1080, 960}, {0, 0, 1, 0.5f}, {{250, 325}}, {{150, 325}, {250, 360}}},
      {"right half", {540, 0, 540, 1920}, {0.5f, 0, 0.5f, 1}, {{285, 325}}, {{250, 325}, {150, 325}}},
      {"bottom half, without the block", {0, 960, 1080, 960}, {0, 0.5f, 1, 0.5f}, {}, {{250, 325}, {250, 700}}},
      {"at half size", {0, 0, 540, 960}, {0, 0, 1, 1}, {{125, 162}}, {{250, 325}, {90, 162}}},
  };
  auto p = open(540, 960);
  ASSERT_TRUE(p);
  for (const auto& c : cases) {
    platform::DrawList list = view("bg.png");
    platform::DrawItem overlay;
    overlay.picture = "overlay.png";
    overlay.dst = c.dst;
    overlay.src_uv = c.uv;
    list.items.push_back(overlay);
    p->submit(list);
    auto shot = p->capture_screen();
    ASSERT_TRUE(shot);
    for (auto [x, y] : c.red) EXPECT_TRUE(near(pixel_at(*shot, x, y), {255, 0, 0}, 40)) << c.name << " at " << x << "," << y << ": " << pixel_at(*shot, x, y);
    for (auto [x, y] : c.blue) EXPECT_TRUE(near(pixel_at(*shot, x, y), {0, 0, 255}, 40)) << c.name << " at " << x << "," << y << ": " << pixel_at(*shot, x, y);
    EXPECT_LT(p->pictures().stats().bytes, 540u * 960 * 4 + 40000) << c.name << ": the background and the block only";
  }
}

TEST_F(SdlTest, WebpIsReadAndStandsInForAPngOfTheSameName) {
  std::vector<std::uint8_t> rgb(64 * 64 * 3);
  for (size_t i = 0; i < rgb.size(); i += 3) rgb[i] = 200, rgb[i + 1] = 40, rgb[i + 2] = 90;
  std::uint8_t* encoded = nullptr;
  size_t size = WebPEncodeLosslessRGB(rgb.data(), 64, 64, 64 * 3, &encoded);
  ASSERT_GT(size, 0u);
  content_.file("art/pic.webp", std::string(reinterpret_cast<char*>(encoded), size));
  WebPFree(encoded);
  write_picture(art() / "a.png", 4, 4, 1, 2, 3);

  using platform::sdl::PictureCache;
  EXPECT_EQ(PictureCache::resolve(art(), "a.png"), art() / "a.png");
  EXPECT_EQ(PictureCache::resolve(art(), "a.webp"), art() / "a.png");
  EXPECT_EQ(PictureCache::resolve(art(), "pic.png"), art() / "pic.webp");
  EXPECT_EQ(PictureCache::resolve(art(), "../secret.png"), std::filesystem::path());
  EXPECT_EQ(PictureCache::resolve(art(), "/etc/passwd"), std::filesystem::path());

  auto p = open(540, 960);
  ASSERT_TRUE(p);
  p->submit(view("pic.png"));  // the scene names a PNG; only the WebP exists
  auto shot = p->capture_screen();
  ASSERT_TRUE(shot);
  EXPECT_TRUE(near(pixel_at(*shot, 270, 480), {200, 40, 90}, 2)) << pixel_at(*shot, 270, 480);
  EXPECT_TRUE(p->recorder().all("log").empty());
}

// Whether a picture hides what lies under it, read from the start of its file only: a
// WebP's own features (lossy, lossless, with alpha or without), a PNG's colour type and
// any transparent colour before its pixels, however long the chunks before them. A
// damaged or foreign file is never taken for opaque.
TEST_F(SdlTest, APicturesOpacityComesFromTheStartOfItsFile) {
  constexpr int kW = 32, kH = 32;
  std::vector<std::uint8_t> rgba(kW * kH * 4, 90), rgb(kW * kH * 3, 90);
  for (size_t i = 3; i < rgba.size(); i += 8) rgba[i] = 255;  // every other pixel half seen
  auto webp = [&](size_t (*encode)(const std::uint8_t*, int, int, int, std::uint8_t**), bool alpha) {
    std::uint8_t* out = nullptr;
    size_t size = encode(alpha ? rgba.data() : rgb.data(), kW, kH, kW * (alpha ? 4 : 3), &out);
    std::string bytes(reinterpret_cast<char*>(out), size);
    WebPFree(out);
    return bytes;
  };
  auto lossy_rgb = [](const std::uint8_t* p, int w, int h, int stride, std::uint8_t** out) { return WebPEncodeRGB(p, w, h, stride, 80, out); };
  auto lossy_rgba = [](const std::uint8_t* p, int w, int h, int stride, std::uint8_t** out) { return WebPEncodeRGBA(p, w, h, stride, 80, out); };
  std::string lossy = webp(lossy_rgb, false);
  ASSERT_EQ(lossy.compare(12, 4, "VP8 "), 0);
  std::string lossy_alpha = webp(lossy_rgba, true);
  ASSERT_EQ(lossy_alpha.compare(12, 4, "VP8X"), 0);
  content_.file("art/lossy.webp", lossy);
  content_.file("art/lossy_alpha.webp", lossy_alpha);
  content_.file("art/lossless.webp", webp(WebPEncodeLosslessRGB, false));
  content_.file("art/lossless_alpha.webp", webp(WebPEncodeLosslessRGBA, true));
  // A lossy header whose frame is garbage, and one cut inside its header.
  std::string damaged = lossy.substr(0, 20) + std::string(40, '\x55');
  content_.file("art/damaged.webp", damaged);
  content_.file("art/cut.webp", lossy.substr(0, 24));
  content_.file("art/text.webp", "RIFF....WEBPnot a picture at all");

  write_picture(art() / "rgb.png", 4, 4, 1, 2, 3);
  write_picture(art() / "rgba.png", 4, 4, 1, 2, 3, 128);
  std::string png = read_file(art() / "rgb.png");
  ASSERT_EQ(png.compare(12, 4, "IHDR"), 0);
  // Chunks between the header and the pixels: a long text, then (or not) a transparent colour.
  auto chunk = [](const std::string& type, const std::string& data) {
    std::string c;
    for (int shift = 24; shift >= 0; shift -= 8) c.push_back(static_cast<char>(data.size() >> shift & 0xFF));
    return c + type + data + "CRC!";
  };
  std::string text = chunk("tEXt", "Comment" + std::string(1, '\0') + std::string(9000, 'x'));
  content_.file("art/long_text.png", png.substr(0, 33) + text + png.substr(33));
  content_.file("art/keyed.png", png.substr(0, 33) + text + chunk("tRNS", std::string(6, '\0')) + png.substr(33));

  auto p = open(540, 960);
  ASSERT_TRUE(p);
  const std::pair<const char*, bool> cases[] = {
      {"lossy.webp", true},      {"lossy_alpha.webp", false}, {"lossless.webp", true}, {"lossless_alpha.webp", false},
      {"damaged.webp", false},   {"cut.webp", false},         {"text.webp", false},    {"missing.webp", false},
      {"rgb.png", true},         {"rgba.png", false},         {"long_text.png", true}, {"keyed.png", false},
      {"lossy.png", true},  // the name of a PNG finds the WebP
  };
  for (const auto& [picture, opaque] : cases) EXPECT_EQ(p->pictures().opaque(picture), opaque) << picture;
}

// A WebP is decoded at the size it is drawn, channels and alpha in their places; one cut
// short draws the placeholder and says so once.
TEST_F(SdlTest, AWebpIsDecodedAtTheSizeDrawnWithItsAlpha) {
  constexpr int kW = 1080, kH = 1920;
  std::vector<std::uint8_t> rgba(static_cast<size_t>(kW) * kH * 4);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      std::uint8_t* px = &rgba[(static_cast<size_t>(y) * kW + x) * 4];
      if (x < kW / 2) px[0] = 20, px[1] = 200, px[2] = 60, px[3] = 255;
      else px[0] = 255, px[1] = 0, px[2] = 0, px[3] = 128;
    }
  std::uint8_t* encoded = nullptr;
  size_t size = WebPEncodeLosslessRGBA(rgba.data(), kW, kH, kW * 4, &encoded);
  ASSERT_GT(size, 0u);
  std::string file(reinterpret_cast<char*>(encoded), size);
  WebPFree(encoded);
  content_.file("art/half.webp", file);
  content_.file("art/short.webp", file.substr(0, file.size() / 2));
  write_picture(art() / "bg.png", 8, 8, 0, 0, 255);

  auto p = open(540, 960);
  ASSERT_TRUE(p);
  platform::DrawList list = view("bg.png");
  list.items.push_back(view("half.webp").items[0]);
  p->submit(list);
  EXPECT_EQ(p->pictures().stats().bytes, 540u * 960 * 4 + 8 * 8 * 4) << "kept at the size drawn";
  auto shot = p->capture_screen();
  ASSERT_TRUE(shot);
  EXPECT_TRUE(near(pixel_at(*shot, 100, 480), {20, 200, 60}, 3)) << pixel_at(*shot, 100, 480);
  EXPECT_TRUE(near(pixel_at(*shot, 400, 480), {128, 0, 127}, 4)) << pixel_at(*shot, 400, 480);
  EXPECT_TRUE(p->recorder().all("log").empty());

  for (int i = 0; i < 2; ++i) p->submit(view("short.webp"));
  shot = p->capture_screen();
  ASSERT_TRUE(shot);
  EXPECT_TRUE(near(pixel_at(*shot, 2, 2), {255, 0, 255}, 3)) << "the placeholder: " << pixel_at(*shot, 2, 2);
  EXPECT_EQ(p->recorder().all("log").size(), 1u);
}

// One full-screen picture at 540 x 960 output pixels, as the cache keeps it.
constexpr std::size_t kScreenBytes = 540u * 960 * 4;

TEST_F(SdlTest, WithMoreNeighboursThanFitTheViewOnScreenStaysAndNothingIsDecodedTwiceWhileIdle) {
  constexpr int kNeighbours = 6;
  for (int i = 0; i <= kNeighbours; ++i) write_picture(art() / name(i), 1080, 1920, static_cast<std::uint8_t>(i * 30), 90, 90);
  std::vector<std::string> next;
  for (int i = 1; i <= kNeighbours; ++i) next.push_back(name(i));
  platform::sdl::SdlOptions o;
  o.picture_cache_bytes = 3 * kScreenBytes + 1000;  // the view and two of its six neighbours
  auto p = open(540, 960, o);
  ASSERT_TRUE(p);
  const auto& stats = p->pictures().stats();
  for (int frame = 0; frame < 40; ++frame) {
    p->submit(view(name(0), next));
    p->pictures().drain();
    ASSERT_TRUE(p->pictures().holds(name(0))) << "the picture on screen was evicted after frame " << frame;
  }
  EXPECT_EQ(stats.loads, 1) << "the view on screen was decoded again while it stayed";
  EXPECT_EQ(stats.prefetched, 2) << "neighbours were decoded again while the view stayed";
  // The most likely neighbours are the ones kept.
  EXPECT_TRUE(p->pictures().holds(name(1)));
  EXPECT_TRUE(p->pictures().holds(name(2)));
  EXPECT_FALSE(p->pictures().holds(name(3)));
  EXPECT_LE(stats.peak_bytes, p->pictures().cap_bytes());
  for (const auto& [picture, times] : p->pictures().decode_counts()) EXPECT_EQ(times, 1) << picture;

  // A tap to a neighbour draws it from what was decoded ahead.
  p->submit(view(name(2), {name(0)}));
  EXPECT_EQ(stats.loads, 1) << "the tap frame decoded the neighbour again";
  EXPECT_TRUE(p->pictures().holds(name(0))) << "the view the last frame drew was evicted on the tap";
}

// A walk on which each view leads elsewhere: what is decoded ahead never waits beside
// the pictures it replaces, so the cache and the pictures decoded for it stay under the
// cap together, and the neighbours are still there when tapped.
TEST_F(SdlTest, PicturesDecodedAheadMakeTheirRoomBeforeTheyAreDecoded) {
  for (int i = 0; i < 8; ++i) write_picture(art() / name(i), 1080, 1920, 40, static_cast<std::uint8_t>(i * 30), 40);
  platform::sdl::SdlOptions o;
  o.picture_cache_bytes = 3 * kScreenBytes + 1000;  // the view on screen, the one left, one neighbour
  auto p = open(540, 960, o);
  ASSERT_TRUE(p);
  const auto& stats = p->pictures().stats();
  // Views 0, 2, 4, 6 in turn, each leading to the next one's neighbour.
  for (int at = 0; at < 8; at += 2) {
    for (int frame = 0; frame < 3; ++frame) {
      p->submit(view(name(at), {name(at + 1)}));
      p->pictures().drain();
    }
    EXPECT_TRUE(p->pictures().holds(name(at + 1))) << "the neighbour of view " << at << " was not decoded ahead";
    EXPECT_LE(stats.peak_bytes, p->pictures().cap_bytes()) << "over the cap on view " << at;
  }
  EXPECT_EQ(stats.loads, 4) << "a view was decoded twice";
}

// Art at any size: a picture decoded ahead is kept at the size it will be drawn (the
// canvas in the window), so the frame that shows it decodes nothing.
TEST_F(SdlTest, PicturesDecodedAheadAreKeptAtTheSizeTheyAreDrawn) {
  struct Case {
    const char* what;
    int art_w, art_h;
    std::size_t kept_bytes;
  } cases[] = {
      {"art at twice the window", 1080, 1920, kScreenBytes},
      {"art at the window's size", 540, 960, kScreenBytes},
      {"art smaller than the window", 270, 480, 270u * 480 * 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string next = std::string("sizes/") + std::to_string(c.art_w) + ".png";
    write_picture(art() / "sizes" / "here.png", c.art_w, c.art_h, 10, 10, 10);
    write_picture(art() / next, c.art_w, c.art_h, 200, 100, 50);
    auto p = open(540, 960);
    ASSERT_TRUE(p);
    p->submit(view("sizes/here.png", {next}));
    p->pictures().drain();
    p->submit(view("sizes/here.png", {next}));
    ASSERT_TRUE(p->pictures().holds(next));
    long loads = p->pictures().stats().loads;
    p->submit(view(next));
    EXPECT_EQ(p->pictures().stats().loads, loads) << "decoded again on the frame that shows it";
    EXPECT_EQ(p->pictures().stats().bytes, c.kept_bytes * 2);
    auto shot = p->capture_screen();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(near(pixel_at(*shot, 270, 480), {200, 100, 50}, 3)) << pixel_at(*shot, 270, 480);
  }
}

// Without a worker thread (the browser) one neighbour is decoded per frame, in order.
TEST_F(SdlTest, WithoutAWorkerOneNeighbourIsDecodedAheadPerFrame) {
  for (int i = 0; i <= 3; ++i) write_picture(art() / name(i), 1080, 1920, 50, 50, static_cast<std::uint8_t>(i * 60));
  platform::sdl::SdlOptions o;
  o.prefetching = platform::sdl::Prefetching::PerFrame;
  auto p = open(540, 960, o);
  ASSERT_TRUE(p);
  const auto& stats = p->pictures().stats();
  std::vector<std::string> next = {name(1), name(2), name(3)};
  p->submit(view(name(0), next));
  EXPECT_EQ(stats.prefetched, 0);
  for (int frame = 1; frame <= 3; ++frame) {
    p->submit(view(name(0), next));
    EXPECT_EQ(stats.prefetched, frame) << "after frame " << frame;
    EXPECT_TRUE(p->pictures().holds(name(frame)));
  }
  p->submit(view(name(3)));
  EXPECT_EQ(stats.loads, 1);
}

// CRC-32 of a PNG chunk's type and data, as the chunk ends with it.
std::uint32_t png_crc(const std::string& bytes) {
  std::uint32_t c = 0xffffffffu;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
  }
  return ~c;
}

std::string be32_bytes(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// Files that are cut short, claim a size they do not hold, are no pictures or no files at
// all: each draws the placeholder with one log line, and nothing waits on them.
TEST_F(SdlTest, ADamagedPictureDrawsThePlaceholderAndSaysSoOnce) {
  write_picture(art() / "good.png", 64, 64, 10, 20, 30);
  const std::string png = read_file(art() / "good.png");
  // The same header with a width and height of 60000 and a correct checksum: the pixels
  // it promises are not there.
  std::string huge = png;
  const std::string ihdr = "IHDR" + be32_bytes(60000) + be32_bytes(60000) + png.substr(24, 5);
  huge.replace(12, 17, ihdr);
  huge.replace(29, 4, be32_bytes(png_crc(ihdr)));
  const std::string webp_header_only = std::string("RIFF") + be32_bytes(0x00ffffff) + "WEBPVP8 ";
  const struct {
    const char* name;
    std::string bytes;
    const char* why;  // in the log line, where the cache itself tells it
  } cases[] = {
      {"empty.png", "", "not a PNG or WebP picture"},
      {"text.png", "not a picture at all\n", "not a PNG or WebP picture"},
      {"cut.png", png.substr(0, png.size() / 2), ""},
      {"huge.png", huge, "a PNG of 60000 x 60000 pixels"},
      {"header.webp", webp_header_only, ""},
      {"text.webp", "RIFF but no more", "not a PNG or WebP picture"},
      {"vast.png", png, "larger than 64 MB"},
      {"folder.png", "", "not a regular file"},
      {"pipe.png", "", "not a regular file"},
  };
  for (const auto& c : cases) content_.file(std::string("art/") + c.name, c.bytes);
  std::filesystem::resize_file(art() / "vast.png", (64u << 20) + 1);  // sparse: costs no disk
  std::filesystem::remove(art() / "folder.png");
  std::filesystem::create_directories(art() / "folder.png");
  std::filesystem::remove(art() / "pipe.png");
  ASSERT_EQ(::mkfifo((art() / "pipe.png").c_str(), 0600), 0);

  auto p = open(540, 960);
  ASSERT_TRUE(p);
  std::vector<std::string> names;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    names.push_back(c.name);
    const size_t logs = p->recorder().all("log").size();
    for (int i = 0; i < 2; ++i) p->submit(view(c.name));
    auto shot = p->capture_screen();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(near(pixel_at(*shot, 2, 2), {255, 0, 255}, 3)) << "the placeholder: " << pixel_at(*shot, 2, 2);
    const auto& lines = p->recorder().all("log");
    ASSERT_EQ(lines.size(), logs + 1);
    EXPECT_NE(lines.back().get<std::string>().find(c.why), std::string::npos) << lines.back();
  }
  // Named as likely next, they are passed over the same way, and a good picture still shows.
  p->submit(view("good.png", names));
  p->pictures().drain();
  auto shot = p->capture_screen();
  ASSERT_TRUE(shot);
  EXPECT_TRUE(near(pixel_at(*shot, 270, 480), {10, 20, 30}, 3)) << pixel_at(*shot, 270, 480);
}

}  // namespace
}  // namespace sdl_test
