"""Clue objects drawn from the lock answers."""


def build(locks):
    pass
