"""Shell objects of each scene: the boot splash, the title, the room scene's windows and
the quit window of the ending scenes.

Every window starts at its closed place; the controllers open them. Objects that a
component field names carry the field's name. Labels with a TextLocalizer hold the
English text, with Japanese, Korean and Traditional Chinese beside it (content/texts.json).
"""
import renders
from common import bind, english, label, localizer, obj

CANVAS = (1080, 1920)
# The room's Menu button: its size, and its centre's offset from the canvas's top-right corner.
MENU_BUTTON_SIZE = (180, 110)
MENU_BUTTON_POS = (-110, -250)
INK = [0.16, 0.11, 0.07, 1]
LIGHT = [1, 1, 1, 1]

# Closed places of the sliding windows (x offsets; open is (0, 0)).
CLOSED = {"storywindow": -7500, "Howto": -3000, "Menuwindow": 3000, "SNSwindow": -6500,
          "HINTwindow": -9000, "TITLEBACKWINDOW": 6500, "BgmWindow": -4500, "End1": 4500, "Title1": 6500}


def text(name, key, size, pos, box, color=INK, align="center", valign="middle", extra_components=(), ja_size=0):
    """A label carrying its English text and the localizer with the other three."""
    return obj(name, size=box, pos=pos,
               label={"text": english(key), "size": size, "color": color, "align": align, "valign": valign},
               components=[localizer(key, ja_size)] + list(extra_components))


def button(name, key, pos, op, target, box=(480, 120), size=46):
    """`op` is one operation, or a list of them run in order."""
    ops = op if isinstance(op, list) else [op]
    return obj(name, size=box, pos=pos, image={"picture": "shell/button.png"},
               label={"text": english(key), "size": size, "color": LIGHT, "align": "center", "valign": "middle"},
               button=[bind(o, target) for o in ops], components=[localizer(key)])


# What the Escape key runs while a window is open (the topmost open one gets it).
ESCAPE = {"storywindow": "MovesWindowVesk.CloseStory", "Howto": "MovesWindowVesk.CloseHowtoplay",
          "Menuwindow": "MovesWindowVesk.MenuClose", "SNSwindow": "MovesWindowVesk.SNSClose",
          "HINTwindow": "MovesWindowVesk.HintClose", "TITLEBACKWINDOW": "MovesWindowVesk.TitleBackClose",
          "BgmWindow": "BgmManagerVesk.CloseBgmWindow", "End1": "Daiarogu.PushNo"}


def window(name, children, card=(900, 1400), closed=True, controller="Canvas/ShellControllers"):
    """A full-canvas panel at its closed place: a veil that takes the taps meant for the
    room, and a card in the middle."""
    return obj(name, size=CANVAS, pos=[CLOSED[name] if closed else 0, 0],
               image={"tint": [0, 0, 0, 0.55]}, escape=[bind(ESCAPE[name], controller)],
               children=[obj(name + "Card", size=card, image={"picture": "shell/window_card.png"}, children=children)])


def quit_window(controller):
    return window("End1", controller=controller, children=[
        text("QuitText", "quit", 60, [0, 120], [800, 200]),
        button("QuitYes", "yes", [-200, -120], "Daiarogu.PushYes", controller, box=(340, 120)),
        button("QuitNo", "no", [200, -120], "Daiarogu.PushNo", controller, box=(340, 120)),
    ], card=(860, 560))


def network_notice(name="NetworkWindow", y=700):
    """The no-connection notice with its blinking sign "on1"."""
    return obj(name, size=[900, 120], pos=[0, y], image={"tint": [0.1, 0.1, 0.1, 0.85], "raycast": False},
               children=[obj("on1", size=[48, 48], pos=[-390, 0], image={"picture": "shell/on1.png", "raycast": False}),
                         text("OfflineText", "offline", 40, [30, 0], [780, 100], color=LIGHT)])


def music_source(piece, volume):
    """The scene's own music: `piece` names one of the loops made by tools/audio."""
    return obj("Source_BGM", components=[{"type": "AudioSource", "fields": {
        "clip": "audio/music_%s.ogg" % piece, "loop": True, "volume": volume}}])


def splash():
    return {"canvas": [
        obj("Background", stretch=True, image={"picture": "shell/splash_bg.png"}),
        text("Logo", "game", 100, [0, 220], [1000, 200], color=LIGHT),
        text("Genre", "genre", 50, [0, 80], [1000, 100], color=[0.8, 0.8, 0.9, 1]),
        obj("LoadBar", size=[700, 24], pos=[0, -400], image={"tint": [0.2, 0.2, 0.3, 1], "raycast": False},
            components=[{"type": "FillImageScript", "fields": {"image": "Canvas/LoadBar/image"}}],
            children=[obj("image", size=[700, 24], image={"tint": [0.55, 0.6, 1, 1], "fill": 0, "raycast": False})]),
        obj("LoadIcon", size=[96, 96], pos=[0, -560], image={"picture": "shell/spinner.png", "raycast": False},
            components=[{"type": "load_icon"}]),
        obj("splashMove", components=[{"type": "splashMove"}]),
    ]}


def title():
    c = "Canvas/TitleController"
    return {"canvas": [
        obj("Background", stretch=True, image={"picture": renders.picture("shell/title_bg")}),
        text("TitleLogo", "game", 96, [0, 540], [1000, 200], color=[1, 0.93, 0.8, 1]),
        text("TitleGenre", "genre", 48, [0, 400], [1000, 90], color=[0.9, 0.85, 0.75, 1]),
        button("NewGame", "new", [0, -160], "MovesTitleVesk.NewScene", c),
        button("Continue", "continue", [0, -330], "MovesTitleVesk.LoadScene", c),
        button("PrivacyPolicy", "privacy", [0, -700], "MovesTitleVesk.PrivacyPolicyPUSH", c, box=(520, 90), size=36),
        network_notice(),
        obj("NowLoading", stretch=True, image={"tint": [0, 0, 0, 0.7], "raycast": False}, children=[
            text("NowLoadingText", "loading", 56, [0, 0], [900, 120], color=LIGHT),
            obj("NowLoadingIcon", size=[96, 96], pos=[0, -140], image={"picture": "shell/spinner.png", "raycast": False},
                components=[{"type": "load_icon"}]),
        ]),
        quit_window(c),
        obj("TitleController", children=[music_source("title", 0.7)], components=[
            {"type": "MovesTitleVesk", "fields": {"NetworkWindow": "Canvas/NetworkWindow"}},
            {"type": "ContinueButtonView", "fields": {"Continue": "Canvas/Continue"}},
            {"type": "Daiarogu", "fields": {"End1": "Canvas/End1"}},
            {"type": "NowNetwork", "fields": {"interval": 0.5}},
            {"type": "nowload", "fields": {"Del_time": 1.0}},
            {"type": "BgmManagerVesk", "fields": {"Source_BGM": "Canvas/TitleController/Source_BGM"}},
        ]),
    ]}


def room():
    c = "Canvas/ShellControllers"
    w = "MovesWindowVesk."
    menu_rows = [("MenuSave", "save", w + "Save"), ("MenuShare", "share", "Share.GoShare"),
                 ("MenuMusic", "music", "BgmManagerVesk.OpenBgmWindow"), ("MenuSNS", "follow", w + "SNSOpen"),
                 ("MenuHint", "hints", [w + "HintOpen", "HintView.Show"]), ("MenuHowto", "howto", w + "OpenHowtoplay"),
                 ("MenuTitle", "totitle", w + "TitleBackOpen"), ("MenuClose", "close", w + "MenuClose")]
    menu = window("Menuwindow", [text("MenuTitleText", "menu", 64, [0, 600], [800, 120])] +
                  [button(name, key, [0, 440 - 140 * i], op, c) for i, (name, key, op) in enumerate(menu_rows)] +
                  [obj("seikou", size=[500, 90], pos=[0, -635], image={"tint": [0.2, 0.5, 0.2, 1], "raycast": False},
                       label={"text": english("saved"), "size": 44, "color": LIGHT, "align": "center",
                              "valign": "middle"},
                       components=[localizer("saved")])])
    sns = window("SNSwindow", [
        text("SNSTitle", "follow", 64, [0, 560], [800, 120]),
        obj("SNSTwitter", size=[480, 120], pos=[0, 300], image={"picture": "shell/button.png"},
            label={"text": "Twitter", "size": 46, "color": LIGHT, "align": "center", "valign": "middle"},
            button=[bind(w + "FollowTwitter", c)]),
        obj("SNSFacebook", size=[480, 120], pos=[0, 150], image={"picture": "shell/button.png"},
            label={"text": "Facebook", "size": 46, "color": LIGHT, "align": "center", "valign": "middle"},
            button=[bind(w + "FollowFacebook", c)]),
        obj("SNSYouTube", size=[480, 120], pos=[0, 0], image={"picture": "shell/button.png"},
            label={"text": "YouTube", "size": 46, "color": LIGHT, "align": "center", "valign": "middle"},
            button=[bind(w + "FollowYouTube", c)]),
        button("SNSGames", "moregames", [0, -150], w + "GamesApp", c),
        button("SNSClose", "close", [0, -450], w + "SNSClose", c),
    ])
    # The next step for the player's progress (HintView fills HintStep in the player's
    # language), a level at a time; below it the video and the forum, as before.
    hints = window("HINTwindow", [
        text("HintTitle", "hints", 64, [0, 580], [800, 120]),
        obj("HintStep", size=[780, 380], pos=[0, 310],
            label={"text": "", "size": 44, "color": INK, "align": "center", "valign": "middle"}),
        button("HintMore", "hintmore", [0, 50], "HintView.More", c),
        text("HintText", "hinttext", 36, [0, -110], [780, 160]),
        button("HintVideo", "hintvideo", [0, -260], w + "HintYoutube", c),
        button("HintForum", "forum", [0, -400], w + "OnBBSgoto", c),
        button("HintClose", "close", [0, -580], w + "HintClose", c),
    ])
    music = window("BgmWindow", [
        text("BgmTitle", "music", 64, [0, 560], [800, 120]),
        button("BgmOn", "on", [-200, 300], "BgmManagerVesk.BgmPlay", c, box=(340, 120)),
        button("BgmOff", "off", [200, 300], "BgmManagerVesk.BgmStop", c, box=(340, 120)),
        text("VolumeText", "volume", 44, [0, 120], [700, 80]),
        obj("slider3", size=[700, 60], pos=[0, 20], image={"tint": [0.55, 0.45, 0.35, 1]},
            slider={"value": 1, "min": 0, "max": 1, "on_value_changed": [bind("BgmManagerVesk.click_slider", c)]}),
        button("BgmClose", "close", [0, -450], "BgmManagerVesk.CloseBgmWindow", c),
    ])
    titleback = window("TITLEBACKWINDOW", [
        text("TitleBackText", "titleback", 48, [0, 120], [780, 260]),
        button("TitleBackYes", "yes", [-200, -160], "TitleDaiarogu.PushYesBot", c, box=(340, 120)),
        button("TitleBackNo", "no", [200, -160], w + "TitleBackClose", c, box=(340, 120)),
    ], card=(860, 700))
    howto = window("Howto", [
        text("HowtoTitle", "howto", 64, [0, 560], [800, 120]),
        text("HowtoText", "howtotext", 44, [0, 100], [780, 760], align="left", valign="top"),
        button("HowtoClose", "close", [0, -520], w + "CloseHowtoplay", c),
    ])
    story = window("storywindow", [
        text("StoryTitle", "story", 64, [0, 560], [800, 120]),
        text("StoryText", "storytext", 48, [0, 100], [780, 760], align="left", valign="top",
             extra_components=[{"type": "TextFader", "fields": {"CharFadeDuration": 0.05}}]),
        button("StoryClose", "begin", [0, -520], w + "CloseStory", c),
    ])
    return {"canvas": [
        obj("MenuButton", size=list(MENU_BUTTON_SIZE), pos=list(MENU_BUTTON_POS), anchor=[1, 1], image={"picture": "shell/menu_button.png"},
            label={"text": english("menu"), "size": 40, "color": LIGHT, "align": "center", "valign": "middle"},
            button=[bind(w + "MenuOpen", c)], components=[localizer("menu")]),
        # Just above the item bar: the top of the room holds the view's heading and the Menu button.
        network_notice(y=-650),
        menu, sns, hints, music, titleback, howto, story,
        quit_window(c),
        # Before the controllers, so that its label is in the player's language when Share starts.
        obj("ShareNote", size=[960, 160], pos=[0, -520], image={"tint": [0.1, 0.1, 0.1, 0.85], "raycast": False},
            label={"text": english("shared"), "size": 36, "color": LIGHT, "align": "center", "valign": "middle"},
            components=[localizer("shared")]),
        obj("ShellControllers", children=[music_source("room", 0.8)], components=[
            {"type": "MovesWindowVesk", "fields": {
                "storywindow": "Canvas/storywindow", "seikou": "Canvas/Menuwindow/MenuwindowCard/seikou",
                "Howto": "Canvas/Howto", "Menuwindow": "Canvas/Menuwindow", "NetworkWindow": "Canvas/NetworkWindow",
                "SNSwindow": "Canvas/SNSwindow", "HINTwindow": "Canvas/HINTwindow",
                "TITLEBACKWINDOW": "Canvas/TITLEBACKWINDOW"}},
            {"type": "BgmManagerVesk", "fields": {"BgmWindow": "Canvas/BgmWindow",
                                                  "Source_BGM": "Canvas/ShellControllers/Source_BGM",
                                                  "slider3": "Canvas/BgmWindow/BgmWindowCard/slider3"}},
            {"type": "BgmSwitchView", "fields": {"BgmOn": "Canvas/BgmWindow/BgmWindowCard/BgmOn",
                                                 "BgmOff": "Canvas/BgmWindow/BgmWindowCard/BgmOff"}},
            {"type": "Share", "fields": {"Menuwindow": "Canvas/Menuwindow", "ShareNote": "Canvas/ShareNote"}},
            {"type": "TitleDaiarogu", "fields": {"Title1": "Canvas/TITLEBACKWINDOW"}},
            {"type": "Daiarogu", "fields": {"End1": "Canvas/End1"}},
            {"type": "NowNetwork", "fields": {"interval": 0.5}},
            {"type": "HintView", "fields": {"HintStep": "Canvas/HINTwindow/HINTwindowCard/HintStep",
                                            "HintMore": "Canvas/HINTwindow/HINTwindowCard/HintMore"}},
        ]),
    ]}


def ending():
    c = "Canvas/ShellControllers"
    return {"canvas": [
        quit_window(c),
        obj("ShellControllers", components=[{"type": "Daiarogu", "fields": {"End1": "Canvas/End1"}}]),
    ]}


def build(scene):
    if scene == "splash":
        return splash()
    if scene == "vesktitle":
        return title()
    if scene == "veskroom1":
        return room()
    if scene.startswith("veskending"):
        return ending()
    return {}
