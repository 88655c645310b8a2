#!/usr/bin/python3
"""Placeholder art of the consent screen and the ad placements (content/art/ads/)."""
from art import picture


def main():
    # The heading of the scene says the rest, just below the title.
    picture("ads/consent_bg.png", (270, 480), (38, 52, 84), "Welcome")
    picture("ads/consent_dialog.png", (430, 450), (52, 70, 112), "Advertising", "Your choice", border=(240, 200, 60))
    picture("ads/quit_dialog.png", (430, 300), (96, 44, 44), "Quit?", border=(240, 240, 240))
    picture("ads/handover.png", (270, 480), (20, 28, 44), "Thank you", "The game starts")
    picture("ads/load_cover.png", (270, 480), (12, 12, 16), "Advertisement", "loading")


if __name__ == "__main__":
    main()
