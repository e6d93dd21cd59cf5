# The ring and the gem that hang in the corridor, in the axes of their
# templates (the ring template turns its whole object 90 degrees about y, so a
# hoop in the template's xy plane would be seen edge-on from the camera).
# Standard library only.
import math

import geometry as g

# The ring's sizes follow its colliders: the outer parts at +-1.45 (radius
# 0.45), the centre a sphere of radius 0.95.
RING_RADIUS = 1.45
TUBE_RADIUS = 0.2
CENTRE_RADIUS = 0.95
# The hoop turns this far towards the camera, so its opening shows.
RING_TURN = math.radians(30.0)

GEM_GIRDLE = 0.27
GEM_CROWN = 0.36
GEM_PAVILION = -0.4
GEM_TABLE = 0.13
GEM_FACETS = 8


def _turned(mesh):
    # In the template the hoop's axis is local z (world x, the flight) and local x
    # is world -z; turning the axis towards local -x (world +z, where the camera
    # looks) shows its face to the camera ahead of it.
    c, s = math.cos(RING_TURN), math.sin(RING_TURN)

    def rot(p):
        return (p[0] * c - p[2] * s, p[1], p[0] * s + p[2] * c)

    return mesh.transformed(rot, rot)


def ring():
    """The hoop (group "ring") and a veil over the centre that scores (group "centre")."""
    m = g.Mesh()
    segments, sides = 48, 16
    rows = []
    for i in range(segments + 1):
        a = 2.0 * math.pi * i / segments
        d = (math.cos(a), math.sin(a), 0.0)
        row = []
        for j in range(sides + 1):
            b = 2.0 * math.pi * j / sides
            n = g.add(g.mul(d, math.cos(b)), (0.0, 0.0, math.sin(b)))
            p = g.add(g.mul(d, RING_RADIUS), g.mul(n, TUBE_RADIUS))
            row.append(g.vert(p, n, (i / segments, j / sides)))
        rows.append(row)
    m.add_grid("ring", rows)
    # Both faces of a disc: brightest at its rim, so the edge of the centre reads.
    steps = 48
    for side in (1.0, -1.0):
        n = (0.0, 0.0, side)
        centre = g.vert((0.0, 0.0, 0.0), n, (0.5, 0.5), (0.55, 0.55, 0.55))
        for k in range(steps):
            a0 = 2.0 * math.pi * k / steps
            a1 = 2.0 * math.pi * (k + 1) / steps
            p0 = (CENTRE_RADIUS * math.cos(a0), CENTRE_RADIUS * math.sin(a0), 0.0)
            p1 = (CENTRE_RADIUS * math.cos(a1), CENTRE_RADIUS * math.sin(a1), 0.0)
            m.add_tri("centre", centre, g.vert(p0, n, (0.0, 0.0)), g.vert(p1, n, (1.0, 0.0)))
    return _turned(m)


def gem():
    """A cut crystal with flat facets: a table on top, a crown, a pointed pavilion."""
    m = g.Mesh()
    top = [(GEM_TABLE * math.cos(2 * math.pi * (k + 0.5) / GEM_FACETS), GEM_CROWN,
            GEM_TABLE * math.sin(2 * math.pi * (k + 0.5) / GEM_FACETS)) for k in range(GEM_FACETS)]
    girdle = [(GEM_GIRDLE * math.cos(2 * math.pi * k / GEM_FACETS), 0.12,
               GEM_GIRDLE * math.sin(2 * math.pi * k / GEM_FACETS)) for k in range(GEM_FACETS)]
    tip = (0.0, GEM_PAVILION, 0.0)

    def face(*corners):
        a, b, c = corners[0], corners[1], corners[2]
        n = g.normalize(g.cross(g.sub(b, a), g.sub(c, a)))
        mid = tuple(sum(p[k] for p in corners) / len(corners) for k in range(3))
        if g.dot(n, mid) < 0.0:
            n = g.mul(n, -1.0)
        vs = [g.vert(p, n) for p in corners]
        for i in range(1, len(vs) - 1):
            m.add_tri("gem", vs[0], vs[i], vs[i + 1])

    face(*top)
    for k in range(GEM_FACETS):
        k1 = (k + 1) % GEM_FACETS
        face(top[k], girdle[k1], top[k1])
        face(top[k], girdle[k], girdle[k1])
        face(girdle[k], tip, girdle[k1])
    return m
