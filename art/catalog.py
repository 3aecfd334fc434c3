"""Every image of the bundle: name, phone size in points, what it is, where the
game uses it, and how to draw it.  Tablet images are twice the phone size,
except the full-screen images, which have their own tablet drawing."""

from collections import namedtuple

import goods
import interface as ui
import scenery
import trucks
import vehicles

Image = namedtuple("Image", "name size what where draw tablet")

PHONE_SCREEN = (568, 320)      # covers the 480- and 568-point-wide phone screens
TABLET_SCREEN = (1024, 768)

# The garage window, in points measured from the screen centre (x) and bottom (y).
SHOP_WINDOW = {"phone": (150, 78, 200), "tablet": (310, 170, 430)}
COIN_SIGN_HEIGHT = {"phone": 30, "tablet": 60}
# The buttons of the pause and level-end columns: five of them, 0.03 of the
# screen height apart and centred at 0.35 of it, stay below the big stars
# (36 points high on phones, 72 on tablets) centred at 0.6 of it.
# Their outline is 1.5 points on the slim phone plate.
COLUMN_BUTTON = {"phone": (120, 17, 1.5), "tablet": (256, 43, 2.0)}


def _shop(device):
    w, h = PHONE_SCREEN if device == "phone" else TABLET_SCREEN
    half, bottom, top = SHOP_WINDOW[device]
    pin_y = h - (0.92 * h + COIN_SIGN_HEIGHT[device] / 2.0)
    return scenery.background_shop(w, h, (w / 2.0 - half, h - top, w / 2.0 + half, h - bottom), pin_y)


def _screen(draw):
    """A full-screen image: its own drawing at phone and at tablet size."""
    return dict(draw=lambda: draw(*PHONE_SCREEN), tablet=lambda: draw(*TABLET_SCREEN))


def _column_button(draw):
    """A button of the pause and level-end columns: its own drawing at phone and at tablet size."""
    return dict(draw=lambda: draw(*COLUMN_BUTTON["phone"]), tablet=lambda: draw(*COLUMN_BUTTON["tablet"]))


def image(name, what, where, draw, tablet=None):
    svg = draw()
    return Image(name, (svg.width, svg.height), what, where, draw, tablet)


def catalogue():
    items = []
    add = items.append

    for i in range(10):
        add(image("truck.png" if i == 0 else "truck%d.png" % (i + 1),
                  "truck body %d, chassis type %d, centre = body origin; open bed drawn below the edge chain"
                  % (i, trucks.TYPES[i]),
                  "level and title truck; garage product", lambda i=i: trucks.truck(i),
                  tablet=lambda i=i: trucks.truck(i, "tablet")))
    for i in range(9):
        add(image("wheel.png" if i == 0 else "wheel%d.png" % (i + 1),
                  "wheel %d; physics radius = half the width" % i, "truck wheels; garage product",
                  lambda i=i: vehicles.wheel(i)))
    add(image("rearlight.png", "red brake glow", "truck rear light, child of the truck", vehicles.rear_light))
    for t in range(1, 21):
        item = goods.GOODS[t - 1]
        add(image("goods%d.png" % t, "goods type %d: %s (%s)" % (t, item.what, item.shape), "cargo dropped on the shelf",
                  lambda t=t: goods.goods(t),
                  tablet=(lambda t=t: goods.goods(t, "tablet")) if goods.has_tablet_drawing(t) else None))
    add(image("blocks.png", "plain crate, box shape", "plain goods (no caller)", goods.blocks))
    add(image("reward.png", "coin, circle sensor r = w/2", "2-coin pick-up on the track",
              lambda: vehicles.reward(20, False)))
    add(image("reward2.png", "star coin, circle sensor r = w/2", "5-coin pick-up on the track",
              lambda: vehicles.reward(28, True)))
    add(image("shelf.png", "sloping plank on legs; plank = physics polygon", "goods shelf at the track start",
              vehicles.shelf))

    add(image("terrain1.png", "grass edge in the top 10/64 rows; repeats (power of two)",
              "hill border strip and module road", scenery.terrain_stripes))
    add(image("terrain2.png", "soil fill; repeats both ways (power of two)", "hill and module fill",
              scenery.terrain_fill))
    for n in range(1, 25):
        add(image("tree%d.png" % n, "tree, anchor (0.5, 0.1) at the trunk base", "track decoration",
                  lambda n=n: scenery.tree(n)))
    for n in range(1, 6):
        add(image("sign%d.png" % n, "roadside sign, anchor (0.5, 0.2) at the post foot", "track decoration",
                  lambda n=n: scenery.sign(n)))
    add(image("go.png", "start sign 'GO', anchor (0, 0)", "track start", scenery.go_sign))
    add(image("stop.png", "stop sign, anchor (1, 0)", "track end", scenery.stop_sign))
    add(image("dest_bg.png", "depot building, anchor (1, 0)", "destination at the track end",
              scenery.destination))
    add(image("background_game.png", "sky and far hills (full screen, anchor (0, 0))", "level backdrop",
              **_screen(scenery.background_game)))
    add(image("foreground_game_0.png", "hills strip; repeats in x (power of two)", "level parallax strip",
              scenery.foreground_strip))

    add(image("board1.png", "slim dark button plate under a white label", "pause, level-end and alert buttons",
              **_column_button(lambda w, h, stroke: ui.plate(w, h, ui.LABEL_PLATE, radius=h * 0.4,
                                                             stroke_w=stroke))))
    add(image("board2.png", "dark board plate under a white label", "HUD boards; garage and mute buttons",
              lambda: ui.plate(88, 26, ui.LABEL_PLATE)))
    add(image("board2_disabled.png", "the board plate switched off, near-black under grey text",
              "garage choose/buy button while disabled", lambda: ui.disabled_plate(88, 26)))
    add(image("board3.png", "small dark plate under a white label", "HUD pause button ('II')",
              lambda: ui.plate(28, 26, ui.LABEL_PLATE)))
    for kind in ("coins", "cargo", "clock", "clockvip"):
        add(image("%s.png" % kind, "%s icon" % kind, "HUD board icon, at the board's left edge",
                  lambda kind=kind: ui.hud_icon(kind)))
    add(image("progress_board.png", "route board, route width 250 + marker width", "HUD route mini-map",
              ui.progress_board))
    add(image("progress_truck.png", "tiny truck", "HUD route marker", ui.progress_truck))
    add(image("accelerate.png", "round go button, arrow", "button steering: accelerate",
              lambda: ui.round_button(ui.GO, ui.icon_arrow)))
    add(image("brake.png", "round stop button, bar", "button steering: brake",
              lambda: ui.round_button(ui.STOP, ui.icon_brake)))
    add(image("clockwise.png", "round button, clockwise arrow", "button steering: rotate clockwise",
              lambda: ui.round_button(ui.WHITE, lambda s, x, y, r: ui.icon_rotate(s, x, y, r, True))))
    add(image("counterclockwise.png", "round button, counter-clockwise arrow",
              "button steering: rotate counter-clockwise",
              lambda: ui.round_button(ui.WHITE, lambda s, x, y, r: ui.icon_rotate(s, x, y, r, False))))
    add(image("gasnotice.png", "hint 'Touch here to go'", "level 1 tilt steering, bottom right",
              lambda: ui.hint("to go")))
    add(image("brakenotice.png", "hint 'Touch here to brake'", "level 1 tilt steering, bottom left",
              lambda: ui.hint("to brake")))

    add(image("background_menu.png", "sky, hills and the title road (full screen)", "title screen",
              draw=lambda: scenery.background_menu(*PHONE_SCREEN, "phone"),
              tablet=lambda: scenery.background_menu(*TABLET_SCREEN, "tablet")))
    add(image("kest_rova_title.png", "game title 'KESTROVA'", "title screen", ui.title))
    add(image("play.png", "button 'PLAY' (anchor (0, 0.5))", "title: play",
              lambda: ui.text_plate(150, 30, ui.GO, "PLAY", 14, ui.icon_play)))
    add(image("highscores.png", "button 'SCORES'", "title: leaderboard",
              lambda: ui.text_plate(150, 30, "#2A9D8F", "SCORES", 14, ui.icon_trophy)))
    add(image("garage.png", "button 'GARAGE'", "title: garage",
              lambda: ui.text_plate(150, 30, "#FB5607", "GARAGE", 14, ui.icon_wrench)))
    add(image("facebookNormal.png", "round 'like' button (heart)", "title: social link 1",
              lambda: ui.icon_button(ui.GO, ui.icon_heart, 32)))
    add(image("twitterNormal.png", "round 'share' button (speech bubble)", "title: social link 2",
              lambda: ui.icon_button("#2A9D8F", ui.icon_bubble, 32)))
    add(image("effectOnNormal.png", "speaker with waves", "title: sound switch on",
              lambda: ui.icon_button(ui.GO, lambda s, x, y, r: ui.icon_speaker(s, x, y, r, True), 32)))
    add(image("effectOffNormal.png", "speaker crossed", "title: sound switch off",
              lambda: ui.icon_button(ui.GREY, lambda s, x, y, r: ui.icon_speaker(s, x, y, r, False), 32)))
    add(image("adbanner.png", "vertical tab", "cross-promotion panel banner (kept hidden)", ui.promo_banner))
    add(image("adbg.png", "plate behind a panel button", "cross-promotion panel",
              lambda: ui.plate(38, 38, ui.WHITE, radius=10.0)))
    add(image("more_games.png", "'more games' button (four tiles)", "cross-promotion panel, slot 6",
              lambda: ui.icon_button("#8338EC", ui.icon_grid, 32)))
    for n in range(1, len(ui.PROMO_TILES) + 1):
        add(image("promo_app%d.png" % n, "placeholder app tile %d" % n, "cross-promotion panel, slot %d rows" % n,
                  lambda n=n: ui.promo_tile(n)))

    add(image("background_level.png", "sky and hills (full screen)", "level list and steering choice",
              **_screen(scenery.background_level)))
    add(image("menu.png", "home button", "level list: back to title", lambda: ui.icon_button(ui.GO, ui.icon_home)))
    add(image("clearscores.png", "bin button", "level list: clear progress",
              lambda: ui.icon_button(ui.STOP, ui.icon_trash)))
    add(image("big_dot.png", "page dot", "level list page dots", lambda: ui.dot(16, ui.WHITE)))
    add(image("small_dot.png", "current page marker", "level list, over the current dot",
              lambda: ui.dot(10, ui.GO)))
    add(image("levelboard1.png", "open level plate (number at 0.65 h, stars at 0.2 h)", "level list",
              lambda: ui.level_board(True)))
    add(image("levelboard2.png", "locked level plate", "level list", lambda: ui.level_board(False)))
    add(image("lock.png", "padlock", "level list locks; garage padlock", ui.padlock))
    add(image("yellowstar.png", "small earned star", "level buttons", lambda: ui.star(14, True)))
    add(image("greystar.png", "small missing star", "level buttons", lambda: ui.star(14, False)))
    add(image("yellowstarbig.png", "big earned star", "chapter totals; level end", lambda: ui.star(36, True)))
    add(image("greystarbig.png", "big missing star", "level end", lambda: ui.star(36, False)))
    add(image("choose_steer.png", "panel 'How do you steer?'", "steering choice", ui.steer_panel))
    add(image("choose_steer_tilt.png", "button: tilting phone, 'TILT'", "steering choice",
              lambda: ui.steer_choice(True)))
    add(image("choose_steer_touch.png", "button: four buttons, 'BUTTONS'", "steering choice",
              lambda: ui.steer_choice(False)))

    add(image("congratulations.png", "notice 'CONGRATULATIONS!'", "level end: passed",
              lambda: ui.notice("CONGRATULATIONS!", "#06D6A0")))
    add(image("gameover_crash.png", "notice 'TRUCK WRECKED!'", "level end: truck destroyed",
              lambda: ui.notice("TRUCK WRECKED!", ui.STOP)))
    add(image("gameover_less_item.png", "notice 'NOT ENOUGH CARGO'", "level end: goods or time",
              lambda: ui.notice("NOT ENOUGH CARGO", "#FB5607")))
    add(image("goodjob.png", "notice 'GOOD JOB!'", "level end: last level passed",
              lambda: ui.notice("GOOD JOB!", "#8338EC")))
    add(image("mission_completed.png", "stamp 'MISSION COMPLETED'", "level end: last level passed",
              ui.stamp))
    add(image("paused.png", "notice 'PAUSED'", "pause screen", lambda: ui.notice("PAUSED", ui.GO, 160, 44)))
    add(image("play_video.png", "button: play sign, 'FREE COINS'", "level end: rewarded video",
              **_column_button(lambda w, h, stroke: ui.text_plate(w, h, "#FB5607", "FREE COINS", h * 0.55,
                                                                  ui.icon_play, stroke_w=stroke))))

    add(image("background_wall.png", "garage wall behind the products", "garage, at (W/2, 0.38 H)",
              draw=lambda: scenery.background_wall(320, 170), tablet=lambda: scenery.background_wall(640, 340)))
    add(image("background_shop.png", "garage frame, transparent window over the products (full screen)",
              "garage", draw=lambda: _shop("phone"), tablet=lambda: _shop("tablet")))
    add(image("shop_current.png", "coin sign plate, coin at left", "garage coin balance", ui.coin_sign))
    add(image("shop_left.png", "left arrow", "garage: previous product", lambda: ui.arrow_button(-1)))
    add(image("shop_right.png", "right arrow", "garage: next product", lambda: ui.arrow_button(1)))
    for kind in ("truck", "wheel", "coins"):
        add(image("shop_%s.png" % kind, "%s category tab" % kind, "garage categories",
                  lambda kind=kind: ui.category(kind)))
    add(image("vipcard.png", "time card '+30 s'", "garage product 32", lambda: ui.vip_card(30)))
    add(image("vipcard2.png", "time card '+60 s'", "garage product 33", lambda: ui.vip_card(60)))
    for n in range(1, 7):
        add(image("coins%d.png" % n, "coin pile %d" % n, "garage coin pack", lambda n=n: ui.coin_pack(n)))

    add(image("fire.png", "soft white puff (tinted by particles)", "explosions, exhaust smoke, dirt", ui.fire))
    add(image("stars.png", "white sparkle star", "reward star burst", ui.sparkle))
    return items


# Non-image files of the bundle: (name, what, where).
OTHER_FILES = [
    ("dirty.plist", "particle description, texture fire.png", "truck dirt spray"),
    ("fonts/Moire.ttf", "font family 'Moire' (Comfortaa Bold renamed, SIL OFL 1.1)", "every label"),
    ("fonts/Moire-OFL.txt", "licence of the font", "-"),
]

SUFFIXES = ["", "-hd", "-ipad", "-ipadhd"]
