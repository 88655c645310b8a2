"""Where things stand in the study: its size and the placing of a piece on a wall.

Room space: x east, y north, z up, metres. A piece on a wall is placed by
`at(wall, along, z, off)`: ALONG runs left to right as seen by someone facing that wall,
OFF is the distance out from it; the piece's front (its local -y) faces the room.
"""
from lib import group

W, D, H = 4.6, 4.2, 2.6
HALF_W, HALF_D = W / 2, D / 2
WALL_ROT = {"north": 0, "east": -90, "south": 180, "west": 90}


def at(wall, along, z=0.0, off=0.0):
    pos = {"north": (along, HALF_D - off), "east": (HALF_W - off, -along),
           "south": (-along, -HALF_D + off), "west": (-HALF_W + off, along)}[wall]
    return (pos[0], pos[1], z), (0, 0, WALL_ROT[wall])


def placed(name, wall, along, z=0.0, off=0.0, default=None, spot=True):
    loc, rot = at(wall, along, z, off)
    return group(name, None, loc, rot, default=default, spot=spot)
