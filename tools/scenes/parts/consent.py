"""The consent scene "gdpr": the country picker, the consent dialog, the quit
confirmation and the hand-over notice. Every text comes from content/texts.json; the
pictures behind them carry no words."""
import renders
from common import bind, label, localizer, obj

WHITE = [1, 1, 1, 1]
INK = [0.1, 0.1, 0.15, 1]
ROWS = 10  # DropdownPopup.kRows
SYSTEM = "Canvas/gdprSystem"


def text(s, size=48, color=WHITE, align="center"):
    """A label whose text the code sets (a country's name)."""
    return {"text": s, "size": size, "color": color, "align": align, "valign": "middle"}


def words(name, key, size, pos=None, box=None, color=WHITE, stretch=False):
    """A label of the player's language."""
    extra = {"stretch": True} if stretch else {}
    return obj(name, size=box, pos=pos, label=label(key, size, color), components=[localizer(key)], **extra)


def caption(key, size):
    return words("Text", key, size, color=INK, stretch=True)


def button(name, key, op, pos, size=(600, 130), tint=(0.95, 0.78, 0.2, 1), target=SYSTEM):
    return obj(name, size=size, pos=pos, image={"tint": list(tint)},
               button=[bind(op, target)], children=[caption(key, 48)])


def picker():
    """The drop-down: its caption shows the selected entry (KUNI holds its text)."""
    return obj("CountryList", size=[860, 120], pos=[0, 120], image={"tint": WHITE}, dropdown={},
               button=[bind("DropdownPopup.Open", "Canvas/CountryPicker")],
               children=[
                   obj("CaptionFlag", size=[120, 80], pos=[-340, 0], image={"raycast": False}),
                   obj("KUNI", size=[560, 100], pos=[10, 0], label=text("", 46, INK, "left"),
                       components=[{"type": "DropdownCaption", "fields": {
                           "dropdown": "Canvas/CountryList", "picture": "Canvas/CountryList/CaptionFlag"}}]),
                   obj("Arrow", size=[80, 100], pos=[380, 0], label=text("\u25bc", 44, INK)),
               ])


def pick_list():
    """The open list: a page of entries, with paging."""
    rows = [obj("Row%d" % r, size=[860, 110], pos=[0, 560 - 120 * r], image={"tint": [0.96, 0.96, 0.98, 1]},
                button=[bind("DropdownPopup.Pick%d" % r, "Canvas/CountryPicker")],
                children=[obj("Picture", size=[110, 74], pos=[-360, 0], image={"raycast": False}),
                          obj("Text", size=[660, 100], pos=[80, 0], label=text("", 42, INK, "left"))])
            for r in range(ROWS)]
    paging = [
        obj("PageUp", size=[260, 110], pos=[-300, -680], image={"tint": [0.8, 0.85, 0.95, 1]},
            button=[bind("DropdownPopup.PageUp", "Canvas/CountryPicker")],
            children=[caption("up", 44)]),
        obj("PageDown", size=[260, 110], pos=[0, -680], image={"tint": [0.8, 0.85, 0.95, 1]},
            button=[bind("DropdownPopup.PageDown", "Canvas/CountryPicker")],
            children=[caption("down", 44)]),
        obj("Close", size=[260, 110], pos=[300, -680], image={"tint": [0.95, 0.7, 0.7, 1]},
            button=[bind("DropdownPopup.Close", "Canvas/CountryPicker")],
            children=[caption("close", 44)]),
    ]
    return obj("CountryPicker", stretch=True,
               components=[{"type": "DropdownPopup", "fields": {
                   "dropdown": "Canvas/CountryList", "List": "Canvas/CountryPicker/List"}}],
               children=[obj("List", stretch=True, image={"tint": [0, 0, 0, 0.8]}, children=rows + paging,
                             escape=[bind("DropdownPopup.Close", "Canvas/CountryPicker")])])


def consent_dialog():
    return obj("GDAD", active=False, stretch=True, image={"tint": [0, 0, 0, 0.7]}, children=[
        obj("Card", size=[900, 1000], pos=[0, 60], image={"picture": "ads/consent_dialog.png"}),
        words("Title", "ads_title", 60, [0, 440], [800, 120]),
        words("Text", "consent_text", 44, [0, 140], [780, 420]),
        button("YesButton", "accept", "gdprSystem.YesButton", [0, -200]),
        button("NoButton", "decline", "gdprSystem.NoButton", [0, -360], tint=(0.8, 0.8, 0.85, 1)),
    ])


def quit_dialog():
    return obj("APPEND", active=False, stretch=True, image={"tint": [0, 0, 0, 0.6]},
               escape=[bind("gdprSystem.AppNo", SYSTEM)], children=[
        obj("Card", size=[900, 640], pos=[0, 0], image={"picture": "ads/quit_dialog.png"}),
        words("Text", "consent_quit", 44, [0, 90], [800, 240]),
        button("AppYes", "quit_button", "gdprSystem.AppYes", [-220, -160], size=(380, 130)),
        button("AppNo", "back", "gdprSystem.AppNo", [220, -160], size=(380, 130), tint=(0.8, 0.8, 0.85, 1)),
    ])


def handover():
    return obj("TANK", active=False, stretch=True, image={"picture": "ads/handover.png"},
               children=[words("Text", "thanks", 50, [0, -200], [900, 200])])


def build(scene):
    if scene != "gdpr":
        return {}
    return {"canvas": [
        obj("Background", stretch=True, image={"picture": renders.picture("ads/consent_bg")}),
        # Before the picker: the list is filled before its caption first reads it.
        obj("Example", components=[{"type": "Example", "fields": {
            "Flag": "Canvas/Flag", "CountryName": "Canvas/CountryName", "CountryList": "Canvas/CountryList"}}]),
        words("Heading", "consent_heading", 56, [0, 600], [960, 140]),
        obj("Flag", size=[300, 200], pos=[0, 420], image={"raycast": False}),
        obj("CountryName", size=[960, 100], pos=[0, 260], label=text("", 50)),
        picker(),
        button("SelectButton", "ok", "gdprSystem.Selectbutton", [0, -120]),
        button("PrivacyPolicy", "privacy", "gdprSystem.PrivacyPolicyPUSH", [0, -620], size=(520, 100),
               tint=(0.75, 0.8, 0.9, 1)),
        obj("gdprSystem", components=[{"type": "gdprSystem", "fields": {
            "KUNI": "Canvas/CountryList/KUNI", "TANK": "Canvas/TANK", "APPEND": "Canvas/APPEND",
            "GDAD": "Canvas/GDAD"}}]),
        pick_list(),
        consent_dialog(),
        quit_dialog(),
        handover(),
    ]}
