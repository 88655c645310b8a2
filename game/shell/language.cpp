// Locale tags to the languages the labels carry.
#include "game/shell/language.h"

#include <string>
#include <vector>

namespace game {

namespace {

std::vector<std::string> subtags(std::string_view tag) {
  // The encoding and modifier of a POSIX locale ("zh_TW.UTF-8@x") say nothing here.
  size_t cut = tag.find_first_of(".@");
  tag = tag.substr(0, cut);
  std::vector<std::string> out(1);
  for (char c : tag) {
    if (c == '-' || c == '_') {
      out.emplace_back();
      continue;
    }
    out.back() += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return out;
}

}  // namespace

LabelLanguage classify_language(std::string_view tag) {
  auto parts = subtags(tag);
  const std::string& lang = parts.front();
  if (lang == "ja") return LabelLanguage::Japanese;
  if (lang == "ko") return LabelLanguage::Korean;
  if (lang != "zh") return LabelLanguage::Other;
  for (size_t i = 1; i < parts.size(); ++i) {
    if (parts[i] == "hant") return LabelLanguage::TraditionalChinese;
    if (parts[i] == "hans") return LabelLanguage::OtherChinese;
  }
  for (size_t i = 1; i < parts.size(); ++i)
    if (parts[i] == "tw" || parts[i] == "hk" || parts[i] == "mo") return LabelLanguage::TraditionalChinese;
  return LabelLanguage::OtherChinese;
}

}  // namespace game
