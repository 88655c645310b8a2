// The ending scene's links: one definition of a web address serves every link.
#include "game/puzzles/ending_links.h"

#include "engine/ready_widgets.h"

namespace game::puzzles {

std::string check_web_link(const std::string& url) {
  if (engine::is_web_address(url)) return "";
  return "\"" + url + "\" is not an http or https address with a plain host";
}

}  // namespace game::puzzles
