"""Ad placements of the title, the room and the ending scenes. The banners and full-screen
ads are drawn by the platform's ad layer; the scene holds the placements, the cover shown
while a returning interstitial comes up, and the buttons of the ending."""
from common import bind, label, localizer, obj

INK = [0.1, 0.1, 0.15, 1]

# Scene -> placements it carries.
PLACEMENTS = {
    "vesktitle": ["AdFooter", "AdBG"],
    "veskroom1": ["AdHeader", "AdBG"],
    "veskending1": ["AdFooter", "AdBG", "AdEndScreen", "AdMovie"],
    "veskending2": ["AdFooter", "AdBG", "AdEndScreen", "AdMovie"],
    "veskending3": ["AdFooter", "AdBG", "AdEndScreen", "AdMovie"],
}


def placement(kind):
    fields = {"Load1": "Canvas/Load1"} if kind == "AdBG" else None
    row = {"type": kind}
    if fields:
        row["fields"] = fields
    return obj(kind, components=[row])


def ad_button(name, key, op, target, pos):
    return obj(name, size=[560, 110], pos=pos, image={"tint": [0.95, 0.78, 0.2, 1]}, button=[bind(op, target)],
               children=[obj("Text", stretch=True, label=label(key, 44, INK), components=[localizer(key)])])


def build(scene):
    kinds = PLACEMENTS.get(scene)
    if not kinds:
        return {}
    canvas = [placement(k) for k in kinds]
    if "AdEndScreen" in kinds:
        canvas.append(ad_button("AdTitleButton", "totitle", "AdEndScreen.AdTitle", "Canvas/AdEndScreen",
                                [0, -620]))
    if "AdMovie" in kinds:
        canvas.append(ad_button("MovieButton", "watch_video", "AdMovie.MoviePlay", "Canvas/AdMovie", [0, -750]))
    if "AdBG" in kinds:
        # Over everything, and blocking taps, from the return until the ad is closed.
        canvas.append(obj("Load1", active=False, stretch=True, image={"picture": "ads/load_cover.png"}, children=[
            obj("Text", size=[900, 140], label=label("ad_loading", 52, [1, 1, 1, 1]),
                components=[localizer("ad_loading")])]))
    return {"canvas": canvas}
