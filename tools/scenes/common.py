"""Pieces every scene shares: the four process-wide managers, and small object helpers."""

SOUND_EFFECTS = 28


def managers():
    """Placed in every scene so that any scene can be started directly; a later copy
    removes itself at its creation."""
    return [
        {"name": "veskFlagManager", "components": [{"type": "veskFlagManager"}]},
        {"name": "GdManager", "components": [{"type": "GdManager"}]},
        {"name": "veskAudioManager",
         "children": [{"name": "Source_SE", "components": [{"type": "AudioSource"}]}],
         "components": [{"type": "veskAudioManager", "fields": {
             "Source_SE": "veskAudioManager/Source_SE",
             "clip": ["audio/se%02d.ogg" % n for n in range(SOUND_EFFECTS)]}}]},
        {"name": "FadeManager", "components": [{"type": "FadeManager"}]},
    ]


def obj(name, size=None, pos=None, image=None, label=None, button=None, components=None, children=None, **extra):
    """One scene object; only the keys given are written."""
    o = {"name": name}
    if size is not None:
        o["size"] = list(size)
    if pos is not None:
        o["pos"] = list(pos)
    if image is not None:
        o["image"] = image
    if label is not None:
        o["label"] = label
    if button is not None:
        o["button"] = button
    if components is not None:
        o["components"] = components
    if children is not None:
        o["children"] = children
    o.update(extra)
    return o


def bind(op, target=None, arg=None):
    """A button binding: op is "Type.Operation"; target the object carrying the component."""
    b = {"op": op}
    if target is not None:
        b["object"] = target
    if arg is not None:
        b["arg"] = arg
    return b
