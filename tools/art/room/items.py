"""The ten items, modelled where they lie in the room."""


def build():
    pass
