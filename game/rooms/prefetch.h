// Which views a tap on the current view can lead to, so their pictures are decoded ahead.
#pragma once

#include <string>
#include <vector>

#include "engine/object.h"
#include "platform/draw_list.h"

namespace engine {
class Engine;
}

namespace game::rooms {

// The view shown by the strip's position, or 0 between views.
int shown_view(const engine::Object& strip);

// The views that the buttons on `view_object` can show next: STAGEnnn bindings directly,
// and every view an effect of the room's rule tables may show for the other operations.
std::vector<int> views_reachable_from(const engine::Object& view_object);
// The close-up page slots that the room's rule tables may open from the buttons on
// `view_object` (a pickup shows the item's page).
std::vector<int> pages_reachable_from(const engine::Object& view_object);

// Every picture that `view_object` draws when it is shown as it stands now: its own
// and those of its shown children (overlays, props, items lying there), parents first,
// each with the size it is drawn at.
void pictures_drawn_by(const engine::Engine& engine, const engine::Object& view_object,
                       std::vector<platform::PrefetchPicture>& out);

}  // namespace game::rooms
