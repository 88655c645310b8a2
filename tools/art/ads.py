#!/usr/bin/python3
"""Placeholder art of the consent screen and the ad placements (content/art/ads/).

The pictures carry no words: the scenes' labels say everything, in the player's language."""
from art import picture


def main():
    picture("ads/consent_bg.png", (270, 480), (38, 52, 84))
    picture("ads/consent_dialog.png", (430, 450), (52, 70, 112), border=(240, 200, 60))
    picture("ads/quit_dialog.png", (430, 300), (96, 44, 44), border=(240, 240, 240))
    picture("ads/handover.png", (270, 480), (20, 28, 44))
    picture("ads/load_cover.png", (270, 480), (12, 12, 16))


if __name__ == "__main__":
    main()
