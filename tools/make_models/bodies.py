# The helicopter designs: each builds its cabin mesh (the part that bursts into
# the explosion) and the loose pieces that fly off at a crash. Relies on geometry.py.
#
# Sizes are in engine units: about one unit nose to tail, the cabin near the
# origin, nose towards +x, the camera looking from -z. Material groups:
#   body, window, landing (skids and dark trim), windshield, blades (mast and
#   hubs) on the cabin, in that order; rotor for the turning blades.
import math

import geometry as g

PI = math.pi
BODY_GROUPS = ["body", "window", "landing", "windshield", "blades"]


class Piece:
    """One object of the body template: a mesh with its pivot, where it hangs, and
    whether it spins (SpinBehaviour direction) or flies off (BoxCollider)."""

    def __init__(self, name, mesh, pivot, parent=None, spin=None, collider=True,
                 collider_size=None):
        self.name = name
        self.mesh = mesh
        self.pivot = pivot
        self.parent = parent
        self.spin = spin
        self.collider = collider
        self.collider_size = collider_size


class Helicopter:
    def __init__(self, name, body, pieces, trail, colours, blades):
        self.name = name
        self.body = body
        self.pieces = pieces
        self.trail = trail
        self.colours = colours
        self.blades = blades  # number of main rotor blades, for the record


def body_mesh():
    m = g.Mesh()
    for name in BODY_GROUPS:
        m.group(name)
    return m


# ---------------------------------------------------------------- shading


def paint(p, n):
    """Painted metal: full colour on top, a little darker towards the belly."""
    v = 0.74 + 0.26 * g.smoothstep(-0.9, 0.7, n[1])
    return (v, v, v)


def glass(p, n):
    """Glass catches the sky: bright above, a dark band below the horizon line."""
    up = n[1]
    v = 0.42 + 0.58 * g.smoothstep(-0.35, 0.75, up)
    streak = math.exp(-((p[0] * 3.0 + p[1] * 5.0 - 0.6) ** 2) * 60.0)
    v = min(1.0, v + 0.25 * streak)
    return (v, v, v)


def metal(p, n):
    v = 0.8 + 0.2 * g.smoothstep(-0.8, 0.8, n[1])
    return (v, v, v)


# ---------------------------------------------------------------- parts


def window(mesh, hull, group, sc, tc, hs, ht, ex=5.0, frame=True):
    """A framed window on the hull: a dark trim rim, then the glass just above it."""
    if frame:
        hull.rounded_patch(mesh, "landing", sc, tc, hs * 1.12 + 0.01, ht * 1.1 + 0.02, ex,
                           offset=0.0025, shade=paint)
    hull.rounded_patch(mesh, group, sc, tc, hs, ht, ex, offset=0.006, shade=glass)


def both_sides(t):
    """The camera-side angle t and its mirror on the far side."""
    return (t, PI - t)


def skid(x0, x1, y, z, radius, upturn=0.06):
    """A skid runner with an upturned toe, as a Mesh in the landing group."""
    m = g.Mesh()
    path = [(x0, y, z), (x1 - upturn, y, z), (x1 - upturn * 0.35, y + upturn * 0.25, z),
            (x1, y + upturn * 0.75, z)]
    g.tube(m, "landing", path, radius, 14, True, metal)
    return m


def strut(m, foot, knee, top, radius):
    g.tube(m, "landing", [foot, knee, top], radius, 12, True, metal)


def rotor(blades, radius, chord, thickness, hub_radius, twist=-8.0, droop=0.01):
    """A main rotor about its own origin, turning about y: blades then hub."""
    m = g.Mesh()
    m.group("rotor")
    m.group("blades")
    for k in range(blades):
        a = 2.0 * PI * k / blades
        d = (math.cos(a), 0.0, math.sin(a))
        root = g.mul(d, hub_radius * 0.8)
        tip = g.add(g.mul(d, radius), (0.0, -droop, 0.0))
        g.blade(m, "rotor", root, tip, chord, chord * 0.8, thickness, twist)
        # Grip: a short sleeve where the blade meets the hub.
        g.cylinder(m, "blades", g.mul(d, hub_radius * 0.5), g.mul(d, hub_radius * 1.9),
                   thickness * 0.9, 10, metal)
    g.cylinder(m, "blades", (0.0, -0.025, 0.0), (0.0, 0.012, 0.0), hub_radius, 18, metal)
    g.ellipsoid(m, "blades", (0.0, 0.012, 0.0), (hub_radius * 0.8, 0.022, hub_radius * 0.8),
                12, 16, metal)
    return m


def tail_rotor(blades, radius, chord):
    """A tail rotor about its own origin, turning about z (its disc faces the camera)."""
    m = g.Mesh()
    m.group("rotor")
    m.group("blades")
    for k in range(blades):
        a = 2.0 * PI * k / blades + PI / 4
        d = (math.cos(a), math.sin(a), 0.0)
        g.blade(m, "rotor", g.mul(d, 0.01), g.mul(d, radius), chord, chord * 0.8, 0.008, 0.0,
                up=(0.0, 0.0, 1.0))
    g.cylinder(m, "blades", (0.0, 0.0, 0.012), (0.0, 0.0, -0.012), radius * 0.2, 14, metal)
    g.ellipsoid(m, "blades", (0.0, 0.0, -0.012), (radius * 0.16, radius * 0.16, 0.012), 8, 12,
                metal)
    return m


def fin(m, outline, z_half, z=0.0, group="body"):
    g.prism(m, group, outline, z - z_half, z + z_half, "xy")


def stabiliser(m, x0, x1, y, span, thick, sweep=0.02):
    outline = [(x0 + sweep, -span), (x1, -span * 0.6), (x1, span * 0.6), (x0 + sweep, span),
               (x0, 0.0)]
    g.prism(m, "body", outline, y - thick, y + thick, "xz")


def boom(m, start, end, r0, r1, steps=8):
    path = [g.add(start, g.mul(g.sub(end, start), i / steps)) for i in range(steps + 1)]
    radii = [g.lerp(r0, r1, i / steps) for i in range(steps + 1)]
    g.tube(m, "body", path, radii, 18, True, paint)


def assemble(name, body, boom_mesh, boom_pivot, tail_rotor_mesh, tail_hub, engine_mesh,
             engine_pivot, skids, rotor_mesh, hub, trail, colours, blades, rotor_radius):
    # The rotors are modelled about their own hubs; every piece mesh is in body space.
    rotor_mesh = rotor_mesh.translated(hub)
    tail_rotor_mesh = tail_rotor_mesh.translated(tail_hub)
    pieces = [
        Piece("Rotor", rotor_mesh, hub, parent="Body", spin=(0.0, 1.0, 0.0),
              collider_size=(rotor_radius * 0.9, 0.05, rotor_radius * 0.9)),
        Piece("TailBoom", boom_mesh, boom_pivot),
        Piece("TailRotor", tail_rotor_mesh, tail_hub, parent="TailBoom", spin=(0.0, 0.0, 1.6),
              collider=False),
        Piece("Engine", engine_mesh, engine_pivot),
    ]
    for side, mesh in zip(("SkidNear", "SkidFar"), skids):
        lo, hi = mesh.bounds()
        pieces.append(Piece(side, mesh, g.mul(g.add(lo, hi), 0.5)))
    return Helicopter(name, body, pieces, trail, colours, blades)


def skid_pair(x0, x1, y, z, radius, struts, upturn=0.06):
    """Two runners, each with its struts up to the belly. struts: [(x_foot, x_top, y_top, z_top)]"""
    out = []
    for sign in (-1.0, 1.0):
        m = skid(x0, x1, y, z * sign, radius, upturn)
        for xf, xt, yt, zt in struts:
            foot = (xf, y, z * sign)
            knee = (g.lerp(xf, xt, 0.5), y + (yt - y) * 0.35, z * sign * 0.97)
            strut(m, foot, knee, (xt, yt, zt * sign), radius * 0.85)
        out.append(m)
    return out


# ---------------------------------------------------------------- designs


def classic():
    """A light utility helicopter: teardrop cabin, wrap-round glass, slim boom."""
    body = body_mesh()
    hull = g.fuselage(
        -0.24, 0.30,
        top=g.Profile([(-1, 0.12), (-0.5, 0.18), (0.1, 0.2), (1, 0.17)]),
        bottom=g.Profile([(-1, 0.08), (-0.4, 0.13), (0.3, 0.14), (1, 0.12)]),
        half_width=g.Profile([(-1, 0.1), (-0.3, 0.15), (0.4, 0.15), (1, 0.13)]),
        centre_y=g.Profile([(-1, 0.05), (-0.4, 0.02), (0.3, 0.0), (1, -0.02)]),
        exponent=2.2)
    g.hull_mesh(body, "body", hull, shade=paint)
    # Wrap-round windshield down to the chin, and a window in each door.
    hull.rounded_patch(body, "landing", 0.64, PI / 2, 0.33, 2.15, 10.0, offset=0.0025,
                       shade=paint)
    hull.rounded_patch(body, "windshield", 0.645, PI / 2, 0.3, 2.05, 10.0, offset=0.006,
                       shade=glass)
    for t in both_sides(2.3):
        window(body, hull, "window", -0.02, t, 0.25, 0.5)
    g.cylinder(body, "blades", (0.03, 0.16, 0.0), (0.03, 0.31, 0.0), 0.02, 16, metal)
    hub = (0.03, 0.31, 0.0)

    engine = g.Mesh()
    g.ellipsoid(engine, "body", (-0.06, 0.2, 0.0), (0.16, 0.055, 0.085), 22, 26, paint, 3.0)
    g.tube(engine, "landing", [(-0.19, 0.205, 0.0), (-0.26, 0.215, 0.0)], 0.026, 16, True, metal)
    g.ellipsoid(engine, "landing", (0.08, 0.205, 0.0), (0.02, 0.03, 0.05), 8, 12, metal)

    tail = g.Mesh()
    boom(tail, (-0.15, 0.06, 0.0), (-0.64, 0.09, 0.0), 0.045, 0.024)
    fin(tail, [(-0.58, 0.08), (-0.62, 0.24), (-0.67, 0.26), (-0.68, 0.06)], 0.011)
    fin(tail, [(-0.6, 0.1), (-0.64, 0.01), (-0.67, 0.02), (-0.67, 0.1)], 0.009)
    stabiliser(tail, -0.52, -0.46, 0.075, 0.12, 0.007)
    g.cylinder(tail, "landing", (-0.63, 0.12, -0.006), (-0.63, 0.12, -0.03), 0.016, 12, metal)
    tr_hub = (-0.63, 0.12, -0.035)

    skids = skid_pair(-0.2, 0.27, -0.27, 0.14, 0.013,
                      [(-0.1, -0.1, -0.08, 0.07), (0.14, 0.13, -0.08, 0.07)])
    main = rotor(2, 0.56, 0.055, 0.016, 0.035)
    return assemble("Classic", body, tail, (-0.45, 0.1, 0.0), tail_rotor(2, 0.095, 0.03),
                    tr_hub, engine, (-0.06, 0.2, 0.0), skids, main, hub,
                    (-0.66, 0.09, 0.0), {
                        "bodyColor": [0.86, 0.16, 0.13, 1],
                        "windowColor": [0.56, 0.8, 0.95, 1],
                        "landingColor": [0.2, 0.21, 0.24, 1],
                        "bladeColor": [0.62, 0.64, 0.68, 1],
                        "rotorColor": [0.24, 0.25, 0.28, 1],
                        "deathColor": [1.0, 0.48, 0.16, 1],
                    }, 2, 0.56)


def racer():
    """A sleek racer: long pointed hull, tandem canopy, racing stripe, swept fin, four blades."""
    body = body_mesh()
    hull = g.fuselage(
        -0.34, 0.4,
        top=g.Profile([(-1, 0.07), (-0.4, 0.13), (0.2, 0.14), (0.8, 0.1), (1, 0.08)]),
        bottom=g.Profile([(-1, 0.05), (-0.3, 0.1), (0.3, 0.1), (1, 0.05)]),
        half_width=g.Profile([(-1, 0.06), (-0.3, 0.11), (0.3, 0.1), (1, 0.06)]),
        centre_y=g.Profile([(-1, 0.05), (-0.4, 0.02), (0.4, 0.0), (1, -0.04)]),
        exponent=2.0, ends=1.6)
    g.hull_mesh(body, "body", hull, shade=paint)
    # Racing stripe along both flanks, under the canopy.
    for t in both_sides(PI - 0.35):
        hull.rounded_patch(body, "landing", 0.0, t, 0.85, 0.16, 12.0, offset=0.002, shade=paint)
    # Tandem canopy: the front seat behind the windshield, the rear seat under the window.
    hull.rounded_patch(body, "landing", 0.33, PI / 2, 0.5, 0.78, 8.0, offset=0.0025,
                       shade=paint)
    hull.rounded_patch(body, "windshield", 0.57, PI / 2, 0.24, 0.7, 8.0, offset=0.006,
                       shade=glass)
    hull.rounded_patch(body, "window", 0.08, PI / 2, 0.22, 0.72, 8.0, offset=0.006, shade=glass)
    # Stub wings with little pods.
    g.prism(body, "body", [(-0.08, -0.2), (0.0, -0.2), (0.06, -0.06), (0.06, 0.06), (0.0, 0.2),
                           (-0.08, 0.2), (-0.1, 0.0)], -0.035, -0.02, "xz")
    for z in (-0.19, 0.19):
        g.ellipsoid(body, "landing", (-0.03, -0.04, z), (0.08, 0.022, 0.022), 12, 12, metal)
    g.cylinder(body, "blades", (0.02, 0.1, 0.0), (0.02, 0.24, 0.0), 0.016, 16, metal)
    hub = (0.02, 0.24, 0.0)

    engine = g.Mesh()
    g.ellipsoid(engine, "body", (-0.1, 0.13, 0.0), (0.2, 0.05, 0.07), 22, 26, paint, 2.6)
    for z in (-0.04, 0.04):
        g.tube(engine, "landing", [(-0.22, 0.14, z), (-0.3, 0.15, z * 1.3)], 0.018, 14, True,
               metal)

    tail = g.Mesh()
    boom(tail, (-0.25, 0.05, 0.0), (-0.7, 0.1, 0.0), 0.04, 0.022)
    fin(tail, [(-0.6, 0.08), (-0.71, 0.27), (-0.76, 0.27), (-0.74, 0.08)], 0.01)
    stabiliser(tail, -0.78, -0.7, 0.265, 0.11, 0.006, 0.03)  # T-tail on top of the fin
    fin(tail, [(-0.66, 0.1), (-0.72, 0.0), (-0.75, 0.0), (-0.74, 0.1)], 0.008)
    g.cylinder(tail, "landing", (-0.7, 0.13, -0.006), (-0.7, 0.13, -0.028), 0.015, 12, metal)
    tr_hub = (-0.7, 0.13, -0.033)

    skids = skid_pair(-0.22, 0.22, -0.2, 0.11, 0.011,
                      [(-0.12, -0.11, -0.06, 0.05), (0.1, 0.1, -0.06, 0.05)], 0.05)
    main = rotor(4, 0.54, 0.045, 0.013, 0.032, twist=-10.0)
    return assemble("Racer", body, tail, (-0.5, 0.12, 0.0), tail_rotor(3, 0.085, 0.026),
                    tr_hub, engine, (-0.1, 0.13, 0.0), skids, main, hub,
                    (-0.74, 0.1, 0.0), {
                        "bodyColor": [1.0, 0.78, 0.1, 1],
                        "windowColor": [0.3, 0.42, 0.62, 1],
                        "landingColor": [0.11, 0.11, 0.13, 1],
                        "bladeColor": [0.75, 0.76, 0.8, 1],
                        "rotorColor": [0.15, 0.15, 0.17, 1],
                        "deathColor": [1.0, 0.75, 0.15, 1],
                    }, 4, 0.54)


def cargo():
    """A chunky cargo lifter: boxy hull, big glass nose, a row of windows, fat boom, five blades."""
    body = body_mesh()
    hull = g.fuselage(
        -0.3, 0.32,
        top=g.Profile([(-1, 0.16), (-0.4, 0.21), (0.4, 0.22), (1, 0.17)]),
        bottom=g.Profile([(-1, 0.13), (-0.4, 0.17), (0.4, 0.17), (1, 0.12)]),
        half_width=g.Profile([(-1, 0.14), (-0.4, 0.17), (0.4, 0.17), (1, 0.14)]),
        centre_y=g.Profile([(-1, 0.04), (0.0, 0.0), (1, -0.01)]),
        exponent=3.6, ends=3.0)
    g.hull_mesh(body, "body", hull, 52, 48, shade=paint)
    # A grid patch holds the boxy nose's curvature better than a round one.
    hull.patch(body, "landing", 0.58, 0.97, -0.32, PI + 0.32, 24, 56, offset=0.0025, shade=paint)
    hull.patch(body, "windshield", 0.61, 0.97, -0.25, PI + 0.25, 24, 56, offset=0.006,
               shade=glass)
    for t in both_sides(2.35):
        for sc in (-0.5, -0.15, 0.2):
            window(body, hull, "window", sc, t, 0.12, 0.28, 6.0)
    # A sliding cargo door outline and a belly stripe in the trim colour.
    for t in both_sides(PI + 0.55):
        hull.rounded_patch(body, "landing", -0.1, t, 0.8, 0.1, 12.0, offset=0.002, shade=paint)
    g.cylinder(body, "blades", (0.0, 0.18, 0.0), (0.0, 0.34, 0.0), 0.026, 16, metal)
    hub = (0.0, 0.34, 0.0)

    engine = g.Mesh()
    g.ellipsoid(engine, "body", (-0.05, 0.24, 0.0), (0.2, 0.07, 0.12), 22, 26, paint, 4.0)
    for z in (-0.07, 0.07):
        g.tube(engine, "landing", [(-0.22, 0.25, z), (-0.3, 0.27, z * 1.2)], 0.03, 16, True,
               metal)
        g.ellipsoid(engine, "landing", (0.14, 0.24, z), (0.02, 0.035, 0.035), 8, 12, metal)

    tail = g.Mesh()
    boom(tail, (-0.2, 0.08, 0.0), (-0.7, 0.15, 0.0), 0.075, 0.04)
    fin(tail, [(-0.6, 0.12), (-0.66, 0.33), (-0.74, 0.34), (-0.75, 0.12)], 0.016)
    stabiliser(tail, -0.58, -0.5, 0.13, 0.16, 0.01)
    for z in (-0.16, 0.16):  # end plates on the stabiliser tips
        fin(tail, [(-0.59, 0.09), (-0.52, 0.1), (-0.53, 0.17), (-0.59, 0.18)], 0.006, z)
    g.cylinder(tail, "landing", (-0.7, 0.22, -0.01), (-0.7, 0.22, -0.04), 0.022, 12, metal)
    tr_hub = (-0.7, 0.22, -0.045)

    skids = skid_pair(-0.24, 0.3, -0.31, 0.17, 0.02,
                      [(-0.14, -0.14, -0.12, 0.1), (0.16, 0.15, -0.12, 0.1)], 0.07)
    main = rotor(5, 0.62, 0.06, 0.018, 0.05, twist=-6.0)
    return assemble("Cargo", body, tail, (-0.48, 0.14, 0.0), tail_rotor(4, 0.12, 0.035),
                    tr_hub, engine, (-0.05, 0.24, 0.0), skids, main, hub,
                    (-0.74, 0.15, 0.0), {
                        "bodyColor": [0.38, 0.47, 0.24, 1],
                        "windowColor": [0.62, 0.74, 0.7, 1],
                        "landingColor": [0.16, 0.17, 0.14, 1],
                        "bladeColor": [0.45, 0.46, 0.42, 1],
                        "rotorColor": [0.18, 0.19, 0.17, 1],
                        "deathColor": [0.95, 0.85, 0.35, 1],
                    }, 5, 0.62)


def bubble():
    """A little bubble-canopy trainer: a round glass cab, an open engine, a thin boom, tall skids."""
    body = body_mesh()
    hull = g.fuselage(
        -0.16, 0.2,
        top=g.Profile([(-1, 0.15), (0.0, 0.17), (1, 0.16)]),
        bottom=g.Profile([(-1, 0.12), (0.0, 0.14), (1, 0.13)]),
        half_width=g.Profile([(-1, 0.14), (0.0, 0.16), (1, 0.15)]),
        centre_y=g.Profile([(-1, 0.02), (1, 0.0)]),
        exponent=2.0)
    g.hull_mesh(body, "body", hull, shade=paint)
    # The bubble: glass over the whole front and roof, a trim ring round its edge.
    hull.patch(body, "landing", -0.2, 1.0, -0.55, PI + 0.55, 30, 40, offset=0.0025, shade=paint)
    hull.patch(body, "windshield", -0.12, 1.0, -0.45, PI + 0.45, 30, 40, offset=0.006,
               shade=glass)
    for t in both_sides(2.5):
        window(body, hull, "window", -0.55, t, 0.13, 0.3, 5.0)
    g.cylinder(body, "blades", (-0.02, 0.12, 0.0), (-0.02, 0.27, 0.0), 0.015, 16, metal)
    g.cylinder(body, "blades", (-0.02, 0.13, 0.0), (-0.02, 0.175, 0.0), 0.03, 16, metal)
    hub = (-0.02, 0.27, 0.0)

    engine = g.Mesh()
    g.box(engine, "body", (-0.2, 0.03, -0.06), (-0.06, 0.13, 0.06), paint)
    for k in range(4):
        x = -0.18 + 0.035 * k
        g.cylinder(engine, "landing", (x, 0.135, -0.05), (x, 0.135, 0.05), 0.012, 10, metal)
    g.tube(engine, "landing", [(-0.2, 0.06, -0.04), (-0.26, 0.05, -0.05)], 0.016, 12, True, metal)

    tail = g.Mesh()
    boom(tail, (-0.14, 0.06, 0.0), (-0.58, 0.08, 0.0), 0.03, 0.018)
    g.tube(tail, "landing", [(-0.18, 0.0, 0.0), (-0.36, 0.06, 0.0)], 0.01, 10, True, metal)
    fin(tail, [(-0.53, 0.07), (-0.57, 0.18), (-0.61, 0.19), (-0.61, 0.07)], 0.009)
    fin(tail, [(-0.55, 0.08), (-0.58, 0.0), (-0.61, 0.0), (-0.61, 0.08)], 0.008)
    stabiliser(tail, -0.47, -0.42, 0.07, 0.09, 0.006)
    g.cylinder(tail, "landing", (-0.575, 0.1, -0.005), (-0.575, 0.1, -0.026), 0.013, 12, metal)
    tr_hub = (-0.575, 0.1, -0.03)

    skids = skid_pair(-0.22, 0.24, -0.29, 0.15, 0.011,
                      [(-0.1, -0.08, -0.1, 0.09), (0.12, 0.1, -0.1, 0.09)], 0.06)
    main = rotor(2, 0.46, 0.045, 0.013, 0.028)
    return assemble("Bubble", body, tail, (-0.38, 0.08, 0.0), tail_rotor(2, 0.08, 0.025),
                    tr_hub, engine, (-0.13, 0.08, 0.0), skids, main, hub,
                    (-0.6, 0.08, 0.0), {
                        "bodyColor": [1.0, 0.55, 0.72, 1],
                        "windowColor": [0.7, 0.9, 1.0, 1],
                        "landingColor": [0.93, 0.93, 0.96, 1],
                        "bladeColor": [0.85, 0.86, 0.9, 1],
                        "rotorColor": [0.96, 0.96, 0.98, 1],
                        "deathColor": [1.0, 0.6, 0.85, 1],
                    }, 2, 0.46)


DESIGNS = [classic, racer, cargo, bubble]
