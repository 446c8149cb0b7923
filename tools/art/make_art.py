#!/usr/bin/env python3
"""Draws the top-down gameplay sprites of assets/Texture/Game as SVG, and writes the character and
guard templates that animate them (assets/Prefab/Game/Actor, assets/Prefab/Game/Enemy).

Every character is seen from above with its front towards the top of the picture, which is the
object's forward (+z) once the sprite lies on the ground with Euler (90, yaw, 0). The looks are
tables below; a new look is one more row, then run this script from the repository root.
"""
import json
import math
import os

OUT = os.path.join("assets", "Texture", "Game")

NIGHT = "#141A2E"
DEEP = "#0B0F1C"
INK = "#F4F1E8"
STEEL = "#53658F"
GOLD = "#F2B33D"
PALE_GOLD = "#FFD36E"
TEAL = "#4FC3C9"
BLADE = "#DCE4F2"
ALARM = "#E8483A"

# name: cape, hood, accent (scarf, mask band, rim of the cape)
ASSASSINS = [
    ("Assassin1", "#23506A", "#1B2740", TEAL),
    ("Assassin2", "#9C2F3F", "#4E1A26", GOLD),
    ("Assassin3", "#2F7A5A", "#173D30", PALE_GOLD),
    ("Assassin4", "#6A48A8", "#30215A", "#8FE3E8"),
    ("Assassin5", "#E6E1D3", "#8E98B0", STEEL),
    ("Assassin6", "#F2B33D", "#7A4E14", NIGHT),
]


def svg(size, body, note):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" '
            f'viewBox="0 0 {size} {size}">\n  <!-- {note} -->\n{body}</svg>\n')


def write(name, text):
    path = os.path.join(OUT, name + ".svg")
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def shadow(cx, cy, rx, ry):
    return f'  <ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{DEEP}" opacity="0.5"/>\n'


def assassin(cape, hood, accent, pose):
    """pose: (hand swing -1..1, cape flare 0..1, breath 0..1, sway -1..1)."""
    swing, flare, breath, sway = pose
    s = shadow(50, 56, 30 + 4 * flare, 26 + 4 * flare)
    # The cape falls from the shoulders to a point behind, and flares and sways as the assassin runs.
    bottom = 88 + 6 * flare
    half = 26 + 5 * flare
    tip = 50 + 6 * sway
    s += (f'  <path d="M{50 - half},50 Q50,40 {50 + half},50 C{52 + half},66 {64 + 3 * sway},{bottom - 8} {tip},{bottom} '
          f'C{36 + 3 * sway},{bottom - 8} {48 - half},66 {50 - half},50 Z" fill="{cape}" '
          f'stroke="{accent}" stroke-width="3" stroke-linejoin="round"/>\n')
    # Scarf tail trailing behind the neck.
    s += (f'  <path d="M47,56 Q{44 - 8 * sway},{70 + 6 * flare} {40 - 10 * sway},{78 + 10 * flare}" '
          f'stroke="{accent}" stroke-width="5" fill="none" stroke-linecap="round"/>\n')
    # Hands: one swings forward while the other goes back; the right one holds the dagger.
    lx, ly = 28, 48 - 10 * swing
    rx, ry = 72, 48 + 10 * swing
    s += f'  <polygon points="{rx - 2.5},{ry - 4} {rx + 2.5},{ry - 4} {rx},{ry - 22}" fill="{BLADE}" stroke="{DEEP}" stroke-width="1.2"/>\n'
    s += f'  <rect x="{rx - 5}" y="{ry - 5}" width="10" height="3" rx="1.5" fill="{GOLD}"/>\n'
    for x, y in ((lx, ly), (rx, ry)):
        s += f'  <circle cx="{x}" cy="{y}" r="6" fill="{hood}" stroke="{DEEP}" stroke-width="2"/>\n'
    # Shoulders, then the hood with its peak behind and the mask band at the front.
    s += (f'  <ellipse cx="50" cy="52" rx="{21 + 1.5 * breath}" ry="{13 + breath}" fill="{hood}" '
          f'stroke="{DEEP}" stroke-width="2"/>\n')
    s += (f'  <path d="M36,47 A14,14 0 0 1 64,47 Q62,60 50,66 Q38,60 36,47 Z" fill="{cape}" '
          f'stroke="{DEEP}" stroke-width="2"/>\n')
    s += f'  <path d="M40,40 Q50,33 60,40" stroke="{accent}" stroke-width="5" fill="none" stroke-linecap="round"/>\n'
    return s


def guard_body(tunic, helmet, pose):
    """The parts every guard shares: shadow, feet, shoulders, helmet with its nose guard."""
    step, breath = pose
    s = shadow(55, 60, 34, 30)
    for x, dy in ((44, -12 * step), (66, 12 * step)):
        s += f'  <ellipse cx="{x}" cy="{62 + dy}" rx="6" ry="9" fill="{DEEP}"/>\n'
    s += (f'  <ellipse cx="55" cy="60" rx="{27 + 1.5 * breath}" ry="{17 + breath}" fill="{tunic}" '
          f'stroke="{DEEP}" stroke-width="2.5"/>\n')
    s += f'  <circle cx="55" cy="57" r="14" fill="{helmet}" stroke="{DEEP}" stroke-width="2.5"/>\n'
    s += f'  <circle cx="55" cy="57" r="5" fill="{INK}" opacity="0.35"/>\n'
    # The nose guard and an arrowhead ahead of the helmet point the way the guard looks, so its facing
    # reads without its fan (and on top of it).
    s += f'  <polygon points="49,46 61,46 55,32" fill="{INK}" stroke="{DEEP}" stroke-width="2" stroke-linejoin="round"/>\n'
    s += (f'  <polygon points="41,25 55,5 69,25 55,19" fill="{INK}" stroke="{DEEP}" stroke-width="3" '
          'stroke-linejoin="round"/>\n')
    return s


def hand(x, y, colour):
    return f'  <circle cx="{x}" cy="{y}" r="6.5" fill="{colour}" stroke="{DEEP}" stroke-width="2"/>\n'


def sword(x, y, reach):
    """A blade held in the right hand, pointing forward; reach lengthens it for the thrust."""
    return (f'  <polygon points="{x - 3},{y - 4} {x + 3},{y - 4} {x + 1.5},{y - 30 - reach} {x},{y - 34 - reach} '
            f'{x - 1.5},{y - 30 - reach}" fill="{BLADE}" stroke="{DEEP}" stroke-width="1.5"/>\n'
            f'  <rect x="{x - 7}" y="{y - 7}" width="14" height="4" rx="2" fill="{GOLD}" stroke="{DEEP}" stroke-width="1"/>\n')


def shield(lift):
    """A curved plate across the guard's front: the boss and the gold rim face forward."""
    y = 38 - lift
    return (f'  <path d="M27,{y + 10} Q55,{y - 12} 83,{y + 10} L80,{y + 18} Q55,{y - 2} 30,{y + 18} Z" '
            f'fill="{STEEL}" stroke="{GOLD}" stroke-width="3.5" stroke-linejoin="round"/>\n'
            f'  <circle cx="55" cy="{y + 2}" r="5" fill="{GOLD}" stroke="{DEEP}" stroke-width="1.5"/>\n')


def sack(bob):
    """The gold sack slung on the carrier's back (behind it, towards the bottom of the picture)."""
    y = 86 + bob
    return (f'  <path d="M38,{y - 12} Q55,{y - 22} 72,{y - 12} Q80,{y + 6} 55,{y + 14} Q30,{y + 6} 38,{y - 12} Z" '
            f'fill="{GOLD}" stroke="{DEEP}" stroke-width="2.5"/>\n'
            f'  <path d="M46,{y - 14} Q55,{y - 8} 64,{y - 14}" stroke="#8A6A3A" stroke-width="3" fill="none"/>\n'
            f'  <circle cx="55" cy="{y + 1}" r="6" fill="{PALE_GOLD}" stroke="#B07A1E" stroke-width="2"/>\n')


GUARD_RED = "#C4473A"
GUARD_HELMET = "#8E9BB8"


def enemy1(step, breath, thrust):
    s = guard_body(GUARD_RED, GUARD_HELMET, (step, breath))
    rx, ry = 80, 50 - 8 * step - 14 * thrust
    s += sword(rx, ry, 12 * thrust)
    s += hand(rx, ry, GUARD_RED) + hand(30, 56 + 8 * step, GUARD_RED)
    return s


def enemy2(step, breath, thrust):
    s = guard_body("#8E3A30", GUARD_HELMET, (step, breath))
    rx, ry = 82, 56 - 6 * step - 12 * thrust
    s += sword(rx, ry, 8 * thrust)
    s += hand(rx, ry, "#8E3A30")
    s += shield(6 * thrust)
    return s


def enemy3(step, breath, panic):
    s = sack(3 * step)
    s += guard_body("#D0694A", "#7A5A2E", (step, breath))
    # Empty hands, raised when it panics.
    s += hand(30, 52 - 8 * step - 12 * panic, "#D0694A") + hand(80, 52 + 8 * step - 12 * panic, "#D0694A")
    return s


GUARDS = [("Enemy1", enemy1), ("Enemy2", enemy2), ("Enemy3", enemy3)]
WALK = [(1, 0), (0, 0.3), (-1, 0), (0, 0.3)]


def draw_assassins():
    for name, cape, hood, accent in ASSASSINS:
        for i, breath in enumerate((0, 1)):
            write(f"{name}_Idle{i + 1}", svg(100, assassin(cape, hood, accent, (0, 0, breath, 0)),
                                              f"{name} standing, seen from above, front at the top."))
        for i, (swing, sway) in enumerate(((1, 1), (0, 0), (-1, -1), (0, 0))):
            write(f"{name}_Run{i + 1}", svg(100, assassin(cape, hood, accent, (swing, 1, 0, sway)),
                                             f"{name} running, frame {i + 1}: hands and cape swing."))


def draw_guards():
    for name, draw in GUARDS:
        for i, breath in enumerate((0, 1)):
            write(f"{name}_Idle{i + 1}", svg(110, draw(0, breath, 0), f"{name} standing, front at the top."))
        for i, (step, breath) in enumerate(WALK):
            write(f"{name}_Walk{i + 1}", svg(110, draw(step, breath, 0), f"{name} walking, frame {i + 1}."))
        for i, thrust in enumerate((-0.6, 1, 0.4)):
            write(f"{name}_Attack{i + 1}", svg(110, draw(0, 0, thrust),
                                                f"{name} striking, frame {i + 1}: wind-up, hit, recovery."))


def draw_icons():
    badge = ('  <path d="M32,4 C50,4 60,14 60,30 C60,46 48,54 38,56 L32,64 L26,56 C16,54 4,46 4,30 '
             'C4,14 14,4 32,4 Z" fill="{fill}" stroke="{edge}" stroke-width="4" stroke-linejoin="round"/>\n')
    write("Exclamatory", svg(64, badge.format(fill=ALARM, edge=INK)
                             + f'  <rect x="27" y="12" width="10" height="24" rx="5" fill="{INK}"/>\n'
                             f'  <circle cx="32" cy="45" r="5.5" fill="{INK}"/>\n',
                             "Over a guard that has seen the assassin: the alarm colour of its fan."))
    write("Question", svg(64, badge.format(fill=PALE_GOLD, edge=NIGHT)
                          + f'  <path d="M22,22 C22,10 42,10 42,22 C42,30 32,30 32,38" stroke="{NIGHT}" '
                          'stroke-width="8" fill="none" stroke-linecap="round"/>\n'
                          f'  <circle cx="32" cy="47" r="5" fill="{NIGHT}"/>\n',
                          "Over a guard that heard something and is looking around."))


def draw_effects():
    write("ShieldFlash", svg(128, f'  <path d="M14,70 Q64,10 114,70" stroke="{PALE_GOLD}" stroke-width="14" '
                             'fill="none" stroke-linecap="round" opacity="0.9"/>\n'
                             f'  <path d="M30,66 Q64,28 98,66" stroke="{INK}" stroke-width="6" fill="none" '
                             'stroke-linecap="round"/>\n'
                             + "".join(f'  <line x1="{64 + 40 * math.cos(a)}" y1="{62 - 40 * math.sin(a)}" '
                                       f'x2="{64 + 58 * math.cos(a)}" y2="{62 - 58 * math.sin(a)}" stroke="{GOLD}" '
                                       'stroke-width="5" stroke-linecap="round"/>\n'
                                       for a in (math.radians(d) for d in (30, 60, 90, 120, 150))),
                             "The shield blocking a blow: a bright arc and sparks in front of the plate."))
    write("Slash", svg(128, f'  <path d="M20,96 Q40,24 112,16 Q56,40 30,104 Z" fill="{INK}" opacity="0.95"/>\n'
                       f'  <path d="M34,100 Q50,46 104,26" stroke="{ALARM}" stroke-width="5" fill="none" '
                       'stroke-linecap="round"/>\n',
                       "A guard's strike: a crescent swept in front of it."))
    # The route crosses both the night floor and the lantern-yellow fans: a white chevron reads on the
    # floor, a wide dark rim under it reads on the fan.
    chevron = "6,48 32,12 58,48 44,54 32,36 20,54"
    write("RouteDot", svg(64, f'  <polygon points="{chevron}" fill="{DEEP}" stroke="{DEEP}" stroke-width="10" '
                          'stroke-linejoin="round"/>\n'
                          f'  <polygon points="{chevron}" fill="{INK}"/>\n',
                          "One route marker lying on the ground, pointing the way the route goes."))
    arrow = "64,14 100,62 78,62 78,98 50,98 50,62 28,62"
    write("EndArrow", svg(128, f'  <circle cx="64" cy="64" r="56" fill="{TEAL}" opacity="0.25"/>\n'
                          f'  <circle cx="64" cy="64" r="50" fill="none" stroke="{DEEP}" stroke-width="12"/>\n'
                          f'  <circle cx="64" cy="64" r="50" fill="none" stroke="{TEAL}" stroke-width="6"/>\n'
                          f'  <polygon points="{arrow}" fill="{DEEP}" stroke="{DEEP}" stroke-width="12" '
                          'stroke-linejoin="round"/>\n'
                          f'  <polygon points="{arrow}" fill="{INK}"/>\n',
                          "Where the route ends: a ring and an arrow pointing on along the last leg."))
    write("HitFlash", svg(128, f'  <circle cx="64" cy="64" r="40" fill="none" stroke="{ALARM}" stroke-width="10" '
                          'opacity="0.9"/>\n'
                          + "".join(f'  <line x1="{64 + 46 * math.cos(a)}" y1="{64 - 46 * math.sin(a)}" '
                                    f'x2="{64 + 62 * math.cos(a)}" y2="{64 - 62 * math.sin(a)}" stroke="{INK}" '
                                    'stroke-width="6" stroke-linecap="round"/>\n'
                                    for a in (math.radians(d) for d in range(0, 360, 45))),
                          "The assassin struck: an alarm-red ring with white sparks around the body."))
    write("Puff", svg(64, f'  <circle cx="32" cy="32" r="28" fill="{INK}" opacity="0.35"/>\n'
                      f'  <circle cx="32" cy="32" r="18" fill="{INK}" opacity="0.8"/>\n',
                      "One soft puff of the death burst; the particles tint it."))
    write("Halo", svg(128, f'  <circle cx="64" cy="64" r="60" fill="{TEAL}" opacity="0.18"/>\n'
                      f'  <circle cx="64" cy="64" r="46" fill="none" stroke="{TEAL}" stroke-width="5" opacity="0.8"/>\n',
                      "The ring under the assassin that finds it on a busy floor."))
    write("Tile", svg(64, '  <rect width="64" height="64" fill="#1A2440"/>\n'
                      '  <rect x="2" y="2" width="60" height="60" rx="3" fill="#222E4E"/>\n'
                      '  <path d="M2,32 H62 M32,2 V62" stroke="#1A2440" stroke-width="2"/>\n',
                      "Four flagstones of the night floor; the joints along two edges make tiles repeat."))


PREFAB = os.path.join("assets", "Prefab", "Game")
# Drawing order on the floor: fans, route, obstacles (order 3, written by the level compiler), the
# assassin's ring, guards, the assassin, icons and effects. A fan sets its own order to 1 every time it is
# rebuilt, so everything that must show over a fan starts above 1; obstacles draw over the fans they cut.
ORDER_FAN, ORDER_ROUTE, ORDER_RING, ORDER_GUARD, ORDER_ASSASSIN, ORDER_ICON, ORDER_EFFECT = 1, 2, 4, 5, 6, 7, 8
FLAT = [90, 0, 0]
# A guard's picture is drawn larger than its 0.4 collider so that a phone shows the figure and its
# arrowhead at a glance; the collider and the agent keep the gameplay size.
GUARD_SCALE = 1.7


def frames(name, state, count):
    return [f"Texture/Game/{name}_{state}{i + 1}" for i in range(count)]


def looping(name, frame_list, rate, sprite_path):
    return {"name": name, "loop": True, "frames": frame_list, "frameRate": rate, "spritePath": sprite_path}


def flat_sprite(name, sprite, order, position, scale=1, **extra):
    obj = {"name": name, "position": position, "rotation": FLAT, "scale": [scale, scale, scale],
           "components": [{"type": "SpriteRenderer", "sortingOrder": order, "sprite": sprite}]}
    obj.update(extra)
    return obj


def fade_out(name, seconds, grow_from, grow_to):
    """A one-shot flash of the object's own sprite: it appears at full strength, grows and fades."""
    return {"name": name, "duration": seconds,
            "tracks": [{"path": "", "property": "alpha", "keys": [[0, 1], [seconds, 0]]},
                       {"path": "", "property": "localScale",
                        "keys": [[0, [grow_from] * 3], [seconds, [grow_to] * 3]]}]}


def to_json(value, indent=0):
    """Indented JSON that keeps short lists (positions, colours, keys) on one line."""
    pad, inner = "  " * indent, "  " * (indent + 1)
    flat = json.dumps(value)
    if not isinstance(value, (dict, list)) or (isinstance(value, list) and len(flat) <= 80
                                                and not any(isinstance(v, dict) for v in value)):
        return flat
    if isinstance(value, list):
        return "[\n" + ",\n".join(inner + to_json(v, indent + 1) for v in value) + "\n" + pad + "]"
    return ("{\n" + ",\n".join(f"{inner}{json.dumps(k)}: {to_json(v, indent + 1)}" for k, v in value.items())
            + "\n" + pad + "}")


def save_template(folder, tree):
    path = os.path.join(PREFAB, folder, tree["name"] + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(to_json(tree) + "\n")


def assassin_template(name):
    # The game finds the body by the child name "assassin1" and tints it by hit points.
    body = "assassin1"
    return {"name": name,
            "components": [{"type": "Animator", "defaultState": "Idle", "states": [
                looping("Idle", frames(name, "Idle", 2), 2, body),
                looping("Run", frames(name, "Run", 4), 10, body)]}],
            "children": [flat_sprite("Halo", "Texture/Game/Halo", ORDER_RING, [0, 0.01, 0], 1.3),
                         flat_sprite(body, f"Texture/Game/{name}_Idle1", ORDER_ASSASSIN, [0, 0.03, 0], 1.3)]}


def icon(name):
    # High over the head so that it clears the body in the tilted view; hidden until the guard's state shows it.
    # It keeps lying flat with its top away from the camera whichever way the guard turns, or a "!" would
    # read sideways or upside down.
    mark = flat_sprite(name, f"Texture/Game/{name}", ORDER_ICON, [0, 1.3, 0], 1.1, active=False)
    mark["components"].append({"type": "WorldRotationLock", "rotation": FLAT})
    return mark


def guard_behaviour():
    """The guard's gameplay component: now and then a turn, or a pause of one to two seconds."""
    turn, idle = 3, 2
    return {"type": "EnemyBase",
            "listRandomBehaviors": [{"EnemyBehavior": turn},
                                    {"EnemyBehavior": idle, "paramsValue1": 1, "paramsValue2": 2}],
            "sheildShan": {"ref": "SheildShan"}, "Exclamatory": {"ref": "Exclamatory"},
            "Question": {"ref": "Question"}, "objAttackEffect": [{"ref": "AttackEffect"}]}


def guard_template(name):
    body = "Body"
    # The strike lands 0.3 s into the attack, on the second picture.
    wind_up, hit, recover = frames(name, "Attack", 3)
    attack = {"name": "Attack", "frames": [wind_up] * 3 + [hit] * 2 + [recover], "frameRate": 10,
              "spritePath": body}
    shield_flash = flat_sprite("SheildShan", "Texture/Game/ShieldFlash", ORDER_EFFECT,
                               [0, 0.05, 0.55], 1.2)
    shield_flash["components"][0]["color"] = [1, 1, 1, 0]
    shield_flash["components"].append({"type": "Animator", "states": [fade_out("SheildShan", 0.35, 0.8, 1.3)]})
    strike = flat_sprite("AttackEffect", "Texture/Game/Slash", ORDER_EFFECT, [0, 0.05, 1.0], 1.2, active=False)
    # It switches itself off once played: a pooled guard wakes with its children as they were, and a
    # strike left on would flash again at the next level's start.
    strike["components"] += [{"type": "Animator", "defaultState": "Strike",
                              "states": [fade_out("Strike", 0.3, 0.7, 1.15)]},
                             {"type": "AutoDisable", "time": 0.3}]
    return {"name": name, "tag": "Enemy",
            "components": [
                # A standing capsule from the floor to head height: level rays at the floor, at 0.1 and at
                # body height all meet it.
                {"type": "CapsuleCollider", "center": [0, 0.8, 0], "radius": 0.4, "height": 1.6},
                {"type": "NavMeshAgent", "radius": 0.4, "height": 1.6, "angularSpeed": 720},
                {"type": "Animator", "defaultState": "Idle", "states": [
                    looping("Idle", frames(name, "Idle", 2), 2, body),
                    looping("Walk", frames(name, "Walk", 4), 8, body), attack]},
                guard_behaviour()],
            "children": [flat_sprite(body, f"Texture/Game/{name}_Idle1", ORDER_GUARD, [0, 0.02, 0], GUARD_SCALE),
                         icon("Exclamatory"), icon("Question"), shield_flash, strike]}


def guide_player_template():
    # The tutorial's stand-in wears the first assassin's look, so the lesson shows the character the player
    # then plays; its walking state is called "Player". The route line object is hidden on arrival.
    look, body = "Assassin1", "assassin1"
    return {"name": "GuidePlayer",
            "components": [
                {"type": "Animator", "defaultState": "Idle", "states": [
                    looping("Idle", frames(look, "Idle", 2), 2, body),
                    looping("Player", frames(look, "Run", 4), 10, body)]},
                {"type": "GuidePlayerControl", "AgentLine": {"ref": "AgentLine"}, "Animator": {"ref": ""}}],
            "children": [flat_sprite("Halo", "Texture/Game/Halo", ORDER_RING, [0, 0.01, 0], 1.3),
                         flat_sprite(body, f"Texture/Game/{look}_Idle1", ORDER_ASSASSIN, [0, 0.03, 0], 1.3),
                         {"name": "AgentLine", "components": [
                             {"type": "LineRenderer", "sortingOrder": ORDER_ROUTE, "width": 0.12,
                              "color": [1, 1, 1, 0.8]}]}]}


def guide_enemy_template():
    # A figure only: the tutorial's guards neither move, see nor strike, so it carries no collider,
    # agent or behaviour, just the normal guard's look breathing in place.
    look, body = "Enemy1", "Body"
    return {"name": "GuideEnemy",
            "components": [{"type": "Animator", "defaultState": "Idle",
                            "states": [looping("Idle", frames(look, "Idle", 2), 2, body)]}],
            "children": [flat_sprite(body, f"Texture/Game/{look}_Idle1", ORDER_GUARD, [0, 0.02, 0], GUARD_SCALE)]}


def write_templates():
    for name, *_ in ASSASSINS:
        save_template("Actor", assassin_template(name))
    for name, _ in GUARDS:
        save_template("Enemy", guard_template(name))
    save_template("Actor", guide_player_template())
    save_template("Enemy", guide_enemy_template())


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    draw_assassins()
    draw_guards()
    draw_icons()
    draw_effects()
    write_templates()
