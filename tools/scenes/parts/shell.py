"""Shell objects of each scene (boot splash, title, windows). A placeholder splash until the
shell is built."""
from common import obj


def build(scene):
    if scene == "splash":
        return {"canvas": [obj("Background", stretch=True, image={"tint": [1, 1, 1, 1]}),
                           obj("Logo", size=[800, 200], label={"text": "escape room", "size": 90, "align": "center",
                                                               "valign": "middle"})]}
    return {}
