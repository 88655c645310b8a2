// The system language as the game's labels and links tell languages apart.
#pragma once

#include <string_view>

namespace game {

enum class LabelLanguage {
  Japanese,
  Korean,
  TraditionalChinese,
  OtherChinese,  // simplified or unspecified Chinese: the scene's own text
  Other,
};

// From a locale tag as platforms report it: "ja", "ko-KR", "zh-TW", "zh_Hant_HK",
// "zh-CN", "zh", "en_US.UTF-8". Script subtags decide before regions; Taiwan, Hong
// Kong and Macao write the traditional script.
LabelLanguage classify_language(std::string_view tag);

}  // namespace game
