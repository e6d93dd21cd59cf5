#!/usr/bin/env python3
# Writes the screen templates under content/Prefabs/UI from one layout description.
# Relies on the Python 3 standard library; the sprites come from make_ui_art.py, the
# labels' keys from the default string table.
import json, os
CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
OUT = os.path.join(CONTENT, "Prefabs", "UI")
# A label whose text the default table holds shows that key in the language of the moment.
with open(os.path.join(CONTENT, "Strings", "zh-Hans.json"), encoding="utf-8") as _f:
    KEYS = {}
    for _key, _text in json.load(_f).items():
        if isinstance(_text, str): KEYS.setdefault(_text, _key)
T = "Textures/UI/"
WHITE = [1, 1, 1, 1]
AMBER = [1.0, 0.78, 0.35, 1]
MINT = [0.36, 0.92, 0.68, 1]
GEMC = [0.45, 0.9, 1.0, 1]
DIM = [0.03, 0.06, 0.13, 0.78]
# The rim of the labels that float over the flight, readable over white rings and black walls.
HUD_RIM = [0.02, 0.04, 0.1, 0.9]

def rt(amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}

def stretch():
    return rt((0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0))

def img(sprite=None, color=WHITE, border=None, raycast=True, **extra):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite: c["sprite"] = T + sprite
    if border is not None:
        c["imageType"] = "Sliced"; c["border"] = border
    c.update(extra)
    return c

def text(s, size, align="MiddleCenter", color=WHITE, rich=False, outline=None):
    t = {"type": "RichText" if rich else "Text", "text": s, "fontSize": size,
         "alignment": align, "color": color, "wrap": False}
    if outline:
        t["outlineColor"] = outline; t["outlineWidth"] = max(2.0, size * 0.05)
    return t

def localized(comps):
    """Labels with a key get the component that relabels them and shrink to fit their box."""
    out = []
    for c in comps:
        out.append(c)
        key = KEYS.get(c.get("text")) if c.get("type") in ("Text", "RichText") else None
        if key:
            c["shrinkToFit"] = True
            out.append({"type": "LocalizedText", "key": key})
    return out

def obj(name, comps, children=None, active=True):
    o = {"name": name, "components": localized(comps)}
    if not active: o["active"] = False
    if children: o["children"] = children
    return o

def label(name, s, size, pos=(0, 0), box=(600, 100), color=WHITE, amin=(0.5, 0.5), pivot=(0.5, 0.5), align="MiddleCenter", rich=False):
    return obj(name, [rt(amin, None, pivot, pos, box), text(s, size, align, color, rich)])

def shadowed(name, s, size, pos, box, color=WHITE, amin=(0.5, 0.5), pivot=(0.5, 0.5)):
    return [label(name + "Shadow", s, size, (pos[0], pos[1] + size * 0.05), box, [0.02, 0.04, 0.1, 0.55], amin, pivot),
            label(name, s, size, pos, box, color, amin, pivot)]

def round_button(name, sprite, icon, pos, size=160, amin=(0.5, 0.5), pivot=(0.5, 0.5), extra=None, icon_name="Icon"):
    comps = [rt(amin, None, pivot, pos, (size, size)), img(sprite), {"type": "Button"}]
    if extra: comps[-1].update(extra)
    return obj(name, comps, [obj(icon_name, [rt((0.5, 0.5), None, (0.5, 0.5), (0, -size * 0.03), (size * 0.58, size * 0.58)), img(icon, raycast=False)])])

def pill_button(name, sprite, caption, pos, size=(360, 120), amin=(0.5, 0.5), extra=None, icon=None, fontsize=48):
    comps = [rt(amin, None, (0.5, 0.5), pos, size), img(sprite, border=[48, 48, 48, 48], borderScale=1.0), {"type": "Button"}]
    if extra: comps[-1].update(extra)
    kids = []
    if icon:
        kids.append(obj("Icon", [rt((0, 0.5), None, (0, 0.5), (34, -4), (70, 70)), img(icon, raycast=False)]))
        kids.append(obj("Label", [rt((0, 0), (1, 1), (0.5, 0.5), (40, -6), (-80, 0)), text(caption, fontsize)]))
    else:
        kids.append(obj("Label", [rt((0, 0), (1, 1), (0.5, 0.5), (0, -6), (0, 0)), text(caption, fontsize)]))
    return obj(name, comps, kids)

def panel(name, pos, size, amin=(0.5, 0.5), pivot=(0.5, 0.5), children=None, raycast=False, extra_comps=None, amax=None):
    comps = [rt(amin, amax, pivot, pos, size), img("Panel", border=[40, 40, 40, 40], raycast=raycast)]
    if extra_comps: comps += extra_comps
    return obj(name, comps, children)

def portrait(pos, size, amin=(0.5, 0.5), pivot=(0.5, 0.5), scale=1.0, amax=None):
    """Where an element goes instead while the canvas is taller than wide."""
    return {"type": "PortraitLayout", "portrait": {
        "anchorMin": list(amin), "anchorMax": list(amax or amin), "pivot": list(pivot),
        "anchoredPosition": list(pos), "sizeDelta": list(size), "localScale": [scale, scale, 1]}}

def with_portrait(o, placement):
    o["components"].append(placement)
    return o

def pulse(duration=1.0):
    return {"type": "PulseText", "animationTime": duration,
            "opacityCurve": {"keys": [[0, 0.25, 0, 0], [1, 1, 0, 0]]}}

def save(name, tree):
    with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as f:
        json.dump(tree, f, ensure_ascii=False, indent=1)
        f.write("\n")

# ---- Global overlay ----
save("Global", obj("Global", [stretch()], [
    obj("GemCounter", [rt((1, 0), None, (1, 0), (-28, 24), (300, 90))], [
        obj("GemIcon", [rt((1, 0.5), None, (1, 0.5), (0, 0), (84, 84)), img("Gem", raycast=False)]),
        obj("GemTotal", [rt((0, 0), (1, 1), (0, 0.5), (0, -4), (-100, 0)), text("20", 58, "MiddleRight", WHITE, rich=True, outline=HUD_RIM)]),
    ]),
    obj("GemAdded", [rt((1, 0), None, (0.5, 0.5), (-130, 230), (260, 90)),
                     {"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": False, "interactable": False},
                     text("+ 1", 60, "MiddleCenter", GEMC, rich=True, outline=HUD_RIM)]),
    # The crash's flash over the whole screen; the screen manager flashes it on and fades it out.
    obj("ImpactFlash", [stretch(), img(color=[1.0, 0.9, 0.72, 0.0], raycast=False)]),
]))

# ---- Main menu ----
M = "Main Menu/"
save("Main Menu", obj("Main Menu", [stretch(), {
    "type": "MainMenuController",
    "screenButton": M + "ScreenButton", "settingsButton": M + "Buttons/Settings",
    "customizeButton": M + "Buttons/Customize", "leaderboards": M + "Buttons/Leaderboards",
    "highscore": M + "Best/Value", "muteImage": M + "Buttons/Settings/Icon",
    "sound": T + "SoundOn", "muted": T + "SoundOff",
    "ringB": M + "Panel/RingToggle/On", "noRingB": M + "Panel/RingToggle/Off",
    "debugPanel": M + "Panel", "languageButton": M + "Language"}], [
    # The square picture across the whole width, cut to the screen's shape and
    # shifted so the helicopter swings between the best score and the tap hint.
    # The preview beside the title column (above it when upright), clear of every control;
    # PreviewImage crops the square preview picture to the box's shape.
    # Upright, it fills the height between the best score (its top 580 down) and the debug
    # panel (570 up from the bottom) on every shape from a 3:4 tablet to the tallest phone.
    obj("Preview", [rt((0, 0.5), None, (0, 0.5), (52, 0), (410, 520)),
                    {"type": "RawImage", "raycastTarget": False}, {"type": "PreviewImage", "zoom": 2.0},
                    portrait((0, 5), (900, -1150), (0.5, 0), amax=(0.5, 1))], [
        # The menu's frame around the picture: the panels' navy and edge, an amber line.
        obj("Frame", [rt((0, 0), (1, 1), (0.5, 0.5), (0, 0), (24, 24)),
                      img("Frame", border=[40, 40, 40, 40], raycast=False)]),
    ]),
    obj("ScreenButton", [stretch(), img(color=[0, 0, 0, 0]), {"type": "Button", "pressedColor": [1, 1, 1, 1]}]),
    obj("TitleGlow", [rt((0.5, 0), None, (0.5, 0), (0, 40), (1000, 420)), img("Glow", color=[0.42, 0.78, 1.0, 0.30], raycast=False)]),
    *shadowed("Title", "AEROLUNE", 150, (0, 160), (860, 180), WHITE, (0.5, 0), (0.5, 0)),
    obj("TitleBar", [rt((0.5, 0), None, (0.5, 0), (0, 352), (320, 10)), img(color=AMBER, raycast=False)]),
    panel("Best", (0, 392), (400, 160), (0.5, 0), (0.5, 0), [
        label("Caption", "最高分", 36, (0, 22), (400, 50), AMBER, (0.5, 0), (0.5, 0)),
        label("Value", "0", 72, (0, -10), (400, 90), WHITE, (0.5, 1), (0.5, 1), rich=True),
    ]),
    obj("TapToStart", [rt((0.5, 1), None, (0.5, 1), (0, -236), (600, 120)), text("点击开始", 88), pulse(1.0)]),
    # Names the language shown; a tap moves to the next one.
    pill_button("Language", "ButtonGrey", "中文", (152, 110), (240, 96), amin=(0, 0), fontsize=40),
    obj("Buttons", [rt((1, 1), None, (1, 1), (-32, -32), (510, 160))], [
        round_button("Leaderboards", "RoundSky", "Leaderboard", (0, 0), size=150, amin=(0, 0.5), pivot=(0, 0.5)),
        round_button("Customize", "RoundAmber", "Customize", (0, 0), size=150, amin=(0.5, 0.5)),
        round_button("Settings", "RoundMint", "SoundOn", (0, 0), size=150, amin=(1, 0.5), pivot=(1, 0.5)),
    ]),
    # On the narrowest phones held upright the debug panel rises above the round buttons.
    panel("Panel", (32, -32), (420, 170), (0, 1), (0, 1), extra_comps=[portrait((32, -380), (420, 170), (0, 1), (0, 1))], children=[
        label("Caption", "DEV", 26, (24, 12), (200, 36), [0.7, 0.85, 1, 0.8], (0, 0), (0, 0), "UpperLeft"),
        obj("RingToggle", [rt((0, 1), None, (0, 1), (20, -22), (184, 92)), img("ButtonGrey", border=[48, 48, 48, 48]),
                           {"type": "Button", "onClick": [{"target": "Main Menu", "method": "ToggleRings", "argument": ""}]}], [
            obj("On", [rt((0, 0.5), None, (0, 0.5), (18, -4), (48, 48)), img("Check", color=MINT, raycast=False)]),
            obj("Off", [rt((0, 0.5), None, (0, 0.5), (18, -4), (48, 48)), img("Cross", color=[1, 0.45, 0.45, 1], raycast=False)], active=False),
            label("Label", "Rings", 32, (72, -6), (100, 60), WHITE, (0, 0.5), (0, 0.5), "MiddleLeft"),
        ]),
        obj("StartTimeDisplay", [rt((1, 1), None, (1, 1), (-20, -22), (184, 92)),
                                 img("ButtonGrey", color=[0.35, 0.4, 0.52, 1], border=[48, 48, 48, 48]),
                                 {"type": "InputField", "text": "", "contentType": "DecimalNumber", "characterLimit": 5,
                                  "textComponent": M + "Panel/StartTimeDisplay/Text",
                                  "placeholder": M + "Panel/StartTimeDisplay/Placeholder",
                                  "onEndEdit": [{"target": "Main Menu", "method": "ChangeStartTime", "useValue": True}]}], [
            obj("Text", [rt((0, 0), (1, 1), (0.5, 0.5), (0, -4), (-40, 0)), text("", 40)]),
            obj("Placeholder", [rt((0, 0), (1, 1), (0.5, 0.5), (0, -4), (-40, 0)), text("0 min", 32, color=[1, 1, 1, 0.5])]),
        ]),
        obj("Showroom", [rt((1, 0), None, (1, 0), (-20, 10), (190, 44)), img("ButtonGrey", border=[48, 48, 48, 48], borderScale=0.45),
                         {"type": "Button"}], [
            obj("Label", [rt((0, 0), (1, 1), (0.5, 0.5), (0, -2), (0, 0)), text("Showroom", 26)]),
        ]),
    ]),
]))

# ---- Game screen ----
save("Game Screen", obj("Game Screen", [stretch(), {"type": "View"}], [
    obj("ScoreGlow", [rt((0.5, 0), None, (0.5, 0), (0, -40), (480, 240)), img("Glow", color=[0.02, 0.05, 0.12, 0.45], raycast=False)]),
    obj("Score", [rt((0.5, 0), None, (0.5, 0), (0, 30), (300, 140)), text("0", 110, rich=True, outline=HUD_RIM)]),
    round_button("PauseButton", "RoundSky", "Pause", (36, 28), size=120, amin=(0, 0), pivot=(0, 0)),
    obj("RingMessage", [rt((0.5, 0.5), None, (0.5, 0.5), (0, -140), (900, 230)),
                        {"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": False, "interactable": False}], [
        obj("Word", [rt((0.5, 0), None, (0.5, 0), (0, 0), (900, 120)), text("完美", 96, color=AMBER, rich=True, outline=HUD_RIM)]),
        obj("Number", [rt((0.5, 1), None, (0.5, 1), (0, 0), (900, 100)), text("+5", 72, rich=True, outline=HUD_RIM)]),
    ]),
]))

# ---- Game over ----
G = "Game Over/"
save("Game Over", obj("Game Over", [stretch(), img(color=DIM), {"type": "Gameover", "sideBySideX": 235}], [
    *shadowed("Title", "游戏结束", 96, (0, 120), (800, 120), WHITE, (0.5, 0), (0.5, 0)),
    # Upright, the score card grows by a fifth and rises, and the offers move down, so a
    # tall screen holds no empty third.
    panel("Card", (0, -100), (680, 280), extra_comps=[portrait((0, -220), (680, 280), scale=1.2)]),
    with_portrait(label("ScoreCaption", "得分", 38, (0, -205), (600, 52), AMBER), portrait((0, -346), (600, 52), scale=1.2)),
    with_portrait(label("Score", "0", 130, (0, -110), (640, 140)), portrait((0, -232), (640, 140), scale=1.2)),
    with_portrait(label("Best Score", "最佳: 0", 44, (0, -10), (640, 60), [0.8, 0.9, 1, 1]), portrait((0, -112), (640, 60), scale=1.2)),
    obj("Revive", [rt((0.5, 0.5), None, (0.5, 0.5), (-235, 215), (440, 250)),
                   {"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": False},
                   img("Panel", border=[40, 40, 40, 40]), portrait((-235, 330), (440, 250))], [
        obj("Track", [rt((0.5, 0), None, (0.5, 0), (0, 14), (170, 170)), img("ReviveRing", color=[0.02, 0.05, 0.12, 0.55], raycast=False)]),
        obj("Timer", [rt((0.5, 0), None, (0.5, 0), (0, 14), (170, 170)),
                      img("ReviveRing", color=MINT, raycast=False, imageType="Filled", fillMethod="Radial360",
                          fillOrigin="Top", fillClockwise=True, fillAmount=1)]),
        round_button("Button", "RoundMint", "Video", (0, 34), size=120, amin=(0.5, 0), pivot=(0.5, 0),
                     extra={"onClick": [{"target": "Game Over", "method": "WatchReviveAd", "argument": ""}]}),
        label("Label", "复活", 44, (0, -8), (400, 56), WHITE, (0.5, 1), (0.5, 1)),
    ]),
    # Centred, as it stands while no revive is offered; Gameover moves the two apart
    # (by its sideBySideX) while both show.
    obj("DoubleGems", [rt((0.5, 0.5), None, (0.5, 0.5), (0, 215), (440, 250)), img("Panel", border=[40, 40, 40, 40], raycast=False),
                       portrait((0, 330), (440, 250))], [
        label("Caption", "双倍宝石", 38, (0, 18), (400, 52), AMBER, (0.5, 0), (0.5, 0)),
        obj("Gem", [rt((0.5, 0), None, (1, 0), (-10, 76), (72, 72)), img("Gem", raycast=False)]),
        label("GemsCollected", "0", 60, (10, 72), (200, 80), WHITE, (0.5, 0), (0, 0), "MiddleLeft"),
        pill_button("Button", "ButtonAmber", "观看视频", (0, -66), (360, 92), amin=(0.5, 1), icon="Video", fontsize=38),
    ]),
    obj("TapHint", [rt((0.5, 1), None, (0.5, 1), (0, -28), (600, 70)), text("点击继续", 46, color=[1, 1, 1, 0.9]), pulse(1.2)]),
]))

# ---- Pause and continue ----
def overlay_screen(name, title, caption):
    return obj(name, [stretch(), img(color=DIM), {"type": "View"}], [
        *shadowed("Title", title, 120, (0, -230), (900, 150)),
        round_button("Resume", "RoundMint", "Play", (0, 10), size=240),
        label("Caption", caption, 52, (0, 200), (900, 80), [0.85, 0.92, 1, 1]),
    ])
save("Pause", overlay_screen("Pause", "暂停", "继续"))
save("Continue", overlay_screen("Continue", "复活!", "点击继续"))

# ---- Confirmation ----
save("Confirmation", obj("Confirmation", [stretch(), img(color=[0.02, 0.04, 0.1, 0.6]), {"type": "Confirmation"}], [
    # The item on offer as the shop card shows it, then its name and price; the screen fills them.
    panel("Panel", (0, 0), (820, 650), raycast=True, children=[
        label("Message", "确定购买吗？", 56, (0, 30), (740, 80), WHITE, (0.5, 0), (0.5, 0)),
        obj("Item", [rt((0.5, 0), None, (0.5, 0), (0, 120), (232, 232)), img("Panel", color=[0.72, 0.84, 1, 1], border=[40, 40, 40, 40], raycast=False)], [
            obj("Icon", [rt((0, 0), (1, 1), (0.5, 0.5), (0, 0), (-36, -36)), img(raycast=False, preserveAspect=True)]),
        ]),
        label("Name", "", 52, (0, 364), (740, 66), WHITE, (0.5, 0), (0.5, 0)),
        obj("Price", [rt((0.5, 0), None, (0.5, 0), (0, 434), (320, 72))], [
            obj("Gem", [rt((0, 0.5), None, (0, 0.5), (40, 0), (68, 68)), img("Gem", raycast=False)]),
            obj("Value", [rt((0, 0), (1, 1), (0.5, 0.5), (64, -2), (-128, 0)), text("0", 56, "MiddleLeft", AMBER)]),
        ]),
        pill_button("Cancel", "ButtonGrey", "取消", (-180, -78), (320, 112), amin=(0.5, 1)),
        pill_button("Confirm", "ButtonMint", "确定", (180, -78), (320, 112), amin=(0.5, 1)),
    ]),
]))
# ---- Rate us ----
save("Rate Us", obj("Rate Us", [stretch(), img(color=[0.02, 0.04, 0.1, 0.6]), {"type": "RateUs"}], [
    panel("Dialog", (0, 0), (860, 560), raycast=True, children=[
        obj("Stars", [rt((0.5, 0), None, (0.5, 0), (0, 40), (600, 110))], [
            obj(f"Star{i}", [rt((0, 0.5), None, (0, 0.5), (i * 122, 0), (110, 110)), img("Star", raycast=False)]) for i in range(5)
        ]),
        label("Title", "喜欢这个游戏吗？", 64, (0, 176), (800, 90), WHITE, (0.5, 0), (0.5, 0)),
        label("Body", "请给我们评分！", 44, (0, 270), (800, 70), [0.8, 0.9, 1, 1], (0.5, 0), (0.5, 0)),
        obj("Buttons", [rt((0.5, 1), None, (0.5, 1), (0, -40), (760, 120))], [
            pill_button("Decline", "ButtonGrey", "稍后", (-190, 0), (340, 116)),
            pill_button("Accept", "ButtonAmber", "评分", (190, 0), (340, 116)),
        ]),
    ]),
]))

# ---- Customize screen ----
# The controller builds a tab, a page and the item buttons per kind from the three
# inactive templates below, then removes them; pages slot in just before "Exit".
C = "Customize Screen/"
GREYTEXT = [0.8, 0.88, 1, 1]

def tab_template():
    return obj("TabTemplate", [rt(size=(300, 104)), img("Pill", border=[44, 44, 44, 44]),
                               {"type": "Button", "disabledColor": [1, 1, 1, 1]}], [
        obj("Label", [rt((0, 0), (1, 1), (0.5, 0.5), (0, -4), (0, 0)), text("", 44), {"type": "SetTex"}]),
    ], active=False)

def page_template():
    P = C + "PageTemplate/"
    # Sized to fit between the title and the tabs on a 20:9 phone held sideways.
    return panel("PageTemplate", (420, 30), (840, 540), children=[
        obj("Content", [rt((0, 0), (1, 1), (0.5, 0.5), (0, 6), (-40, -60)),
                        {"type": "ItemGrid", "cellSize": [230, 232], "spacing": [26, 16], "columns": 3, "rows": 2,
                         "previous": P + "Prev", "next": P + "Next", "pageLabel": P + "PageLabel"}]),
        round_button("Prev", "RoundSky", "Play", (24, -12), size=84, amin=(0, 1), pivot=(0, 1),
                     extra={"disabledColor": [0.6, 0.6, 0.6, 0.4]}),
        round_button("Next", "RoundSky", "Play", (-24, -12), size=84, amin=(1, 1), pivot=(1, 1),
                     extra={"disabledColor": [0.6, 0.6, 0.6, 0.4]}),
        label("PageLabel", "1 / 1", 34, (0, -36), (200, 50), GREYTEXT, (0.5, 1), (0.5, 1)),
    ], extra_comps=[portrait((0, 300), (840, 540))]) | {"active": False}

def item_template():
    return obj("ItemTemplate", [rt(size=(230, 232)), img("Panel", color=[0.72, 0.84, 1, 1], border=[40, 40, 40, 40]),
                                {"type": "Button", "pressedColor": [0.85, 0.9, 1, 1]}], [
        obj("Selected", [rt((0, 1), (1, 1), (0.5, 1), (0, -12), (-60, 14)), img(color=[1, 1, 1, 0.18], raycast=False)]),
        obj("Icon", [rt((0.5, 0.5), None, (0.5, 0.5), (0, -28), (140, 140)), img(raycast=False, preserveAspect=True)]),
        obj("Name", [rt((0.5, 0), None, (0.5, 0), (0, 8), (220, 36)), text("", 28)]),
        obj("Info", [rt((0.5, 1), None, (0.5, 1), (0, -30), (200, 46))], [
            obj("Gem", [rt((0, 0.5), None, (0, 0.5), (18, 0), (44, 44)), img("Gem", raycast=False)]),
            obj("Price", [rt((0, 0), (1, 1), (0.5, 0.5), (26, -2), (-60, 0)), text("0", 38, color=AMBER)]),
        ]),
    ], active=False)

save("Customize Screen", obj("Customize Screen", [stretch(), {
    "type": "CustomizeController", "tabsParent": C + "Tabs", "tabTemplate": C + "Tabs/TabTemplate",
    "tabGroupParent": C + "PageTemplate", "tabItemTemplate": C + "ItemTemplate"}], [
    # Beside the pages, clear of the title and the tabs on 16:9 and 20:9.
    obj("Preview", [rt((0.5, 0.5), None, (0.5, 0.5), (-540, -10), (600, 600)),
                    {"type": "RawImage", "raycastTarget": False}, {"type": "PreviewImage"},
                    # Held upright, the preview fills the height between the title (260 down)
                    # and the item pages (just above the middle) instead of standing beside them.
                    portrait((0, 125), (760, -270), (0.5, 0), amax=(0.5, 0.5))]),
    *shadowed("Title", "自定义", 96, (0, 120), (440, 120), WHITE, (0.5, 0), (0.5, 0)),
    page_template(),
    item_template(),
    panel("Tabs", (0, -28), (1040, 150), (0.5, 1), (0.5, 1), [
        tab_template(),
        pill_button("EarnGems", "ButtonAmber", "+10", (0, 0), (300, 104), icon="Video", fontsize=48),
    ], extra_comps=[{"type": "ItemGrid", "cellSize": [300, 104], "spacing": [30, 0], "columns": 3, "rows": 0},
                    # Narrow enough for the tallest phones held upright.
                    portrait((0, -28), (1040, 150), (0.5, 1), (0.5, 1), scale=0.88)]),
    round_button("Exit", "RoundSky", "Cross", (36, 28), size=120, amin=(0, 0), pivot=(0, 0)),
]))
# ---- Leaderboard ----
# The controller fills the list from its inactive row template, as many rows a page as the
# list's height holds, and pages with the footer's buttons.
L = "Leaderboard/"
NAVYTEXT = [0.06, 0.1, 0.2, 1]

def board_tab(name, caption, x):
    return obj(name, [rt(pos=(x, 0), size=(300, 96)), img("Pill", border=[44, 44, 44, 44]),
                      {"type": "Button", "disabledColor": [1, 1, 1, 1]}], [
        obj("Label", [rt((0, 0), (1, 1), (0.5, 0.5), (0, -4), (0, 0)), text(caption, 44)]),
    ])

def board_row():
    # Rank, then the name in the room left between it and the score; a long name shrinks.
    name = text("", 40, "MiddleLeft")
    name["shrinkToFit"] = True
    score = text("0", 40, "MiddleRight")
    score["shrinkToFit"] = True
    return obj("RowTemplate", [rt((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 58)),
                               img("RowBar", color=[1, 1, 1, 0.07], border=[24, 24, 24, 24], raycast=False)], [
        obj("Rank", [rt((0, 0), (0, 1), (0, 0.5), (24, -2), (150, 0)), text("1", 40, "MiddleLeft", AMBER)]),
        obj("Checking", [rt((0, 0), (0, 1), (0, 0.5), (16, -2), (166, 0)), text("验证中", 30, "MiddleLeft", AMBER)], active=False),
        obj("Name", [rt((0, 0), (1, 1), (0, 0.5), (190, -2), (-490, 0)), name]),
        obj("Score", [rt((1, 0), (1, 1), (1, 0.5), (-24, -2), (270, 0)), score]),
    ], active=False)

def player_bar():
    # The player's board name across the top of the board, the pencil that changes it at its end;
    # the whole line takes the tap, a target wide enough on the smallest phone.
    name = text("", 40, "MiddleLeft", AMBER)
    name["shrinkToFit"] = True
    return obj("Player", [rt((0, 0), (1, 0), (0.5, 0), (0, 20), (-48, 72)),
                          img("RowBar", color=[1, 1, 1, 0.12], border=[24, 24, 24, 24]),
                          {"type": "Button", "disabledColor": [1, 1, 1, 0.5]}], [
        obj("Name", [rt((0, 0), (1, 1), (0, 0.5), (24, -2), (-120, 0)), name]),
        obj("Edit", [rt((1, 0.5), None, (1, 0.5), (-20, 0), (56, 56)), img("Edit", color=AMBER, raycast=False)]),
    ])

def name_editor():
    # Over the whole screen, so the board behind takes no taps; upright, the window sits high,
    # clear of a phone's keyboard.
    E = L + "NameEditor/Window/"
    field_text = text("", 52, "MiddleLeft")
    field_text["shrinkToFit"] = True
    reason = text("", 36, "MiddleCenter", AMBER)
    reason["shrinkToFit"] = True
    return obj("NameEditor", [stretch(), img(color=DIM),
                              {"type": "LeaderboardNameEditor", "field": E + "Field", "reason": E + "Reason",
                               "ok": E + "OK", "cancel": E + "Cancel"}], [
        panel("Window", (0, -40), (1000, 520), raycast=True, extra_comps=[
            portrait((0, 260), (920, 560), (0.5, 0), (0.5, 0))], children=[
            label("Title", "你在排行榜上的名字", 54, (0, 30), (900, 80), WHITE, (0.5, 0), (0.5, 0)),
            obj("Field", [rt((0.5, 0), None, (0.5, 0), (0, 130), (800, 104)),
                          img("RowBar", color=[0.03, 0.06, 0.13, 0.9], border=[24, 24, 24, 24]),
                          {"type": "InputField", "text": "", "textComponent": E + "Field/Text",
                           "placeholder": E + "Field/Placeholder"}], [
                obj("Text", [rt((0, 0), (1, 1), (0.5, 0.5), (0, -4), (-64, 0)), field_text]),
                obj("Placeholder", [rt((0, 0), (1, 1), (0.5, 0.5), (0, -4), (-64, 0)),
                                    text("1到12个字符", 44, "MiddleLeft", GREYTEXT)]),
            ]),
            obj("Reason", [rt((0.5, 0), None, (0.5, 0), (0, 252), (900, 72)), reason], active=False),
            pill_button("Cancel", "ButtonGrey", "取消", (-210, -96), (360, 112), amin=(0.5, 1),
                        extra={"disabledColor": [0.6, 0.6, 0.6, 0.5]}),
            pill_button("OK", "ButtonMint", "确定", (210, -96), (360, 112), amin=(0.5, 1),
                        extra={"disabledColor": [0.6, 0.6, 0.6, 0.5]}),
        ]),
    ], active=False)

save("Leaderboard", obj("Leaderboard", [stretch(), {
    "type": "LeaderboardController", "list": L + "Board/List", "rowTemplate": L + "Board/List/RowTemplate",
    "message": L + "Board/Message", "offlineMark": L + "Board/Footer/Offline",
    "previous": L + "Board/Footer/Pager/Prev", "next": L + "Board/Footer/Pager/Next",
    "pageLabel": L + "Board/Footer/Pager/PageLabel", "playerName": L + "Board/Player/Name",
    "editName": L + "Board/Player", "nameEditor": L + "NameEditor"}], [
    round_button("Back", "RoundSky", "Back", (36, 28), size=120, amin=(0, 0), pivot=(0, 0)),
    # Upright, the title drops below the gem counter, which would cover its end on a narrow phone.
    *[with_portrait(o, portrait((0, 130 + (96 * 0.05 if o["name"] == "TitleShadow" else 0)), (520, 120), (0.5, 0), (0.5, 0)))
      for o in shadowed("Title", "排行榜", 96, (0, 28), (520, 120), WHITE, (0.5, 0), (0.5, 0))],
    obj("Tabs", [rt((0.5, 0), None, (0.5, 0), (0, 166), (960, 96)),
                 portrait((0, 268), (960, 96), (0.5, 0), (0.5, 0), scale=0.94)], [
        board_tab("AllTime", "总榜", -330),
        board_tab("Week", "本周", 0),
        board_tab("Day", "今日", 330),
    ]),
    # From below the tabs to the bottom edge; upright, nearly the full width.
    panel("Board", (0, 286), (1240, -314), (0.5, 0), (0.5, 0), amax=(0.5, 1), extra_comps=[
        portrait((0, 380), (-56, -408), (0, 0), (0.5, 0), amax=(1, 1))], children=[
        player_bar(),
        obj("List", [rt((0, 0), (1, 1), (0.5, 0), (0, 104), (-48, -204))], [board_row()]),
        label("Message", "正在加载…", 52, (0, -40), (900, 80), GREYTEXT),
        obj("Footer", [rt((0, 1), (1, 1), (0.5, 1), (0, -14), (-48, 80))], [
            obj("Offline", [rt((0, 0), (1, 1), (0, 0.5), (8, -2), (-360, 0)),
                            text("离线：显示上次的成绩", 34, "MiddleLeft", AMBER)], active=False),
            obj("Pager", [rt((1, 0.5), None, (1, 0.5), (0, 0), (330, 80))], [
                round_button("Prev", "RoundSky", "Back", (0, 0), size=76, amin=(0, 0.5), pivot=(0, 0.5),
                             extra={"disabledColor": [0.6, 0.6, 0.6, 0.4]}),
                label("PageLabel", "1 / 1", 34, (0, -2), (170, 50), GREYTEXT),
                round_button("Next", "RoundSky", "Forward", (0, 0), size=76, amin=(1, 0.5), pivot=(1, 0.5),
                             extra={"disabledColor": [0.6, 0.6, 0.6, 0.4]}),
            ]),
        ]),
    ]),
    name_editor(),
]))
print("templates written to", os.path.normpath(OUT))
