# Mesh building blocks for the helicopter models: vectors, a mesh with named
# material groups, and the shapes the bodies are made of. Standard library only.
#
# Everything is built in the engine's axes (left-handed, +x forward, y up,
# z away from the camera). A triangle counts as facing outwards when
# cross(b - a, c - a) points along its vertices' normals; add_tri fixes the
# order itself, so shapes only have to supply good normals.
import math

# ---------------------------------------------------------------- vectors


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def length(a):
    return math.sqrt(dot(a, a))


def normalize(a, fallback=(0.0, 1.0, 0.0)):
    n = length(a)
    return mul(a, 1.0 / n) if n > 1e-12 else fallback


def lerp(a, b, t):
    return a + (b - a) * t


def smoothstep(e0, e1, x):
    t = min(max((x - e0) / (e1 - e0), 0.0), 1.0)
    return t * t * (3.0 - 2.0 * t)


def signed_pow(v, p):
    return math.copysign(abs(v) ** p, v)


# ---------------------------------------------------------------- mesh


class Mesh:
    """Triangles in named groups; the group order is the order of first use."""

    def __init__(self):
        self.groups = {}

    def group(self, name):
        return self.groups.setdefault(name, [])

    def add_tri(self, name, a, b, c):
        """a, b, c: (position, normal, uv, colour)."""
        face = cross(sub(b[0], a[0]), sub(c[0], a[0]))
        if length(face) < 1e-12:
            return
        if dot(face, add(add(a[1], b[1]), c[1])) < 0.0:
            b, c = c, b
        self.group(name).append((a, b, c))

    def add_grid(self, name, rows):
        """rows[i][j] vertices; quads between neighbouring rows and columns."""
        for i in range(len(rows) - 1):
            for j in range(len(rows[i]) - 1):
                a, b = rows[i][j], rows[i][j + 1]
                c, d = rows[i + 1][j + 1], rows[i + 1][j]
                self.add_tri(name, a, b, c)
                self.add_tri(name, a, c, d)

    def merge(self, other):
        for name, tris in other.groups.items():
            self.group(name).extend(tris)

    def transformed(self, fn_pos, fn_dir):
        out = Mesh()
        for name, tris in self.groups.items():
            g = out.group(name)
            for tri in tris:
                g.append(tuple((fn_pos(p), normalize(fn_dir(n)), uv, col) for p, n, uv, col in tri))
        return out

    def translated(self, offset):
        return self.transformed(lambda p: add(p, offset), lambda n: n)

    def bounds(self):
        lo = [math.inf] * 3
        hi = [-math.inf] * 3
        for tris in self.groups.values():
            for tri in tris:
                for p, _, _, _ in tri:
                    for k in range(3):
                        lo[k] = min(lo[k], p[k])
                        hi[k] = max(hi[k], p[k])
        return tuple(lo), tuple(hi)


WHITE = (1.0, 1.0, 1.0)


def vert(p, n, uv=(0.0, 0.0), col=WHITE):
    return (p, n, uv, col)


# ---------------------------------------------------------------- shapes


class Surface:
    """A parametric surface p(s, t) with numerical normals pointing away from centre(s, t)."""

    def __init__(self, point, centre):
        self.point = point
        self.centre = centre

    def normal(self, s, t, ds=1e-4, dt=1e-4):
        p = self.point(s, t)
        du = sub(self.point(s + ds, t), self.point(s - ds, t))
        dv = sub(self.point(s, t + dt), self.point(s, t - dt))
        n = cross(du, dv)
        out = sub(p, self.centre(s, t))
        if length(n) < 1e-10:
            return normalize(out)  # a pole: straight out from the inside
        n = normalize(n)
        return n if dot(n, out) >= 0.0 else mul(n, -1.0)

    def sample(self, s, t, offset=0.0, shade=None):
        n = self.normal(s, t)
        p = add(self.point(s, t), mul(n, offset))
        col = shade(p, n) if shade else WHITE
        return vert(p, n, (s, t), col)

    def patch(self, mesh, name, s0, s1, t0, t1, ns, nt, offset=0.0, shade=None):
        rows = []
        for i in range(ns + 1):
            s = lerp(s0, s1, i / ns)
            rows.append([self.sample(s, lerp(t0, t1, j / nt), offset, shade) for j in range(nt + 1)])
        mesh.add_grid(name, rows)

    def rounded_patch(self, mesh, name, sc, tc, hs, ht, ex=6.0, rings=None, steps=None,
                      offset=0.0, shade=None):
        """A rounded rectangle (superellipse of exponent ex) centred on (sc, tc) in (s, t).
        Big patches get more rings so their flat triangles do not sink into the curved hull."""
        size = max(hs, ht * 0.5)
        rings = rings or max(5, int(size * 16))
        steps = steps or max(32, int(size * 64))
        centre = self.sample(sc, tc, offset, shade)
        prev = None
        for r in range(1, rings + 1):
            f = r / rings
            ring = []
            for k in range(steps + 1):
                a = 2.0 * math.pi * k / steps
                s = sc + hs * f * signed_pow(math.cos(a), 2.0 / ex)
                t = tc + ht * f * signed_pow(math.sin(a), 2.0 / ex)
                ring.append(self.sample(s, t, offset, shade))
            if prev is None:
                for k in range(steps):
                    mesh.add_tri(name, centre, ring[k], ring[k + 1])
            else:
                mesh.add_grid(name, [prev, ring])
            prev = ring


class Profile:
    """A smooth function through (x, value) keys (Catmull-Rom, clamped at the ends)."""

    def __init__(self, keys):
        self.keys = sorted(keys)

    def __call__(self, x):
        k = self.keys
        if x <= k[0][0]:
            return k[0][1]
        if x >= k[-1][0]:
            return k[-1][1]
        i = 0
        while k[i + 1][0] < x:
            i += 1
        x0, y0 = k[i]
        x1, y1 = k[i + 1]
        ym = k[i - 1][1] if i > 0 else y0
        yp = k[i + 2][1] if i + 2 < len(k) else y1
        u = (x - x0) / (x1 - x0)
        m0 = (y1 - ym) * 0.5
        m1 = (yp - y0) * 0.5
        u2, u3 = u * u, u * u * u
        return ((2 * u3 - 3 * u2 + 1) * y0 + (u3 - 2 * u2 + u) * m0 + (-2 * u3 + 3 * u2) * y1 +
                (u3 - u2) * m1)


def fuselage(x_back, x_front, top, bottom, half_width, centre_y, exponent=2.0, ends=2.0):
    """A closed lofted hull along x. s in [-1, 1] runs from the back to the nose, t is the
    angle around the x axis (0 at +z, pi/2 on top, pi at -z, the camera side).
    top/bottom/half_width/centre_y/exponent are functions of s; the radii end at 0 at the
    poles through the envelope (1 - |s|^ends)^(1/ends) the caller's profiles are multiplied
    by: 2 gives round ends, larger values blunter, boxier ones."""
    ex = exponent if callable(exponent) else (lambda s: exponent)

    def envelope(s):
        return max(0.0, 1.0 - abs(s) ** ends) ** (1.0 / ends)

    def x_of(s):
        return lerp(x_back, x_front, (s + 1.0) * 0.5)

    def point(s, t):
        s = min(max(s, -1.0), 1.0)
        e = envelope(s)
        p = 2.0 / ex(s)
        c, sn = math.cos(t), math.sin(t)
        z = half_width(s) * e * signed_pow(c, p)
        r = top(s) if sn >= 0.0 else bottom(s)
        y = centre_y(s) + r * e * signed_pow(sn, p)
        return (x_of(s), y, z)

    def centre(s, t):
        # Pulled towards the middle so the tips still have an inside to point away from.
        s = min(max(s, -1.0), 1.0) * 0.9
        return (x_of(s), centre_y(s), 0.0)

    return Surface(point, centre)


def hull_mesh(mesh, name, surf, ns=48, nt=44, shade=None):
    """The whole hull, with cosine spacing so the rounded ends get more rings."""
    rows = []
    for i in range(ns + 1):
        s = -math.cos(math.pi * i / ns)
        rows.append([surf.sample(s, 2.0 * math.pi * j / nt, 0.0, shade) for j in range(nt + 1)])
    mesh.add_grid(name, rows)


def frame_along(direction):
    d = normalize(direction)
    helper = (0.0, 1.0, 0.0) if abs(d[1]) < 0.9 else (1.0, 0.0, 0.0)
    u = normalize(cross(helper, d))
    v = cross(d, u)
    return d, u, v


def tube(mesh, name, path, radius, sides=16, caps=True, shade=None):
    """A round tube swept along a polyline; radius may be a number or a list per point."""
    radii = radius if isinstance(radius, list) else [radius] * len(path)
    _, u, v = frame_along(sub(path[1], path[0]))
    rings = []
    for i, p in enumerate(path):
        if i == 0:
            d = sub(path[1], path[0])
        elif i == len(path) - 1:
            d = sub(path[-1], path[-2])
        else:
            d = add(normalize(sub(path[i + 1], p)), normalize(sub(p, path[i - 1])))
        d = normalize(d)
        # Parallel transport keeps the rings from twisting round the bends.
        u = normalize(sub(u, mul(d, dot(u, d))))
        v = cross(d, u)
        ring = []
        for k in range(sides + 1):
            a = 2.0 * math.pi * k / sides
            n = add(mul(u, math.cos(a)), mul(v, math.sin(a)))
            q = add(p, mul(n, radii[i]))
            ring.append(vert(q, n, (i / (len(path) - 1), k / sides), shade(q, n) if shade else WHITE))
        rings.append(ring)
    mesh.add_grid(name, rings)
    if caps:
        for end, sign in ((0, -1.0), (len(path) - 1, 1.0)):
            j = 1 if end == 0 else len(path) - 2
            axis = normalize(mul(sub(path[end], path[j]), 1.0))
            c = vert(path[end], axis)
            ring = [vert(q, axis, uv, col) for q, _, uv, col in rings[end]]
            for k in range(sides):
                mesh.add_tri(name, c, ring[k], ring[k + 1])


def ellipsoid(mesh, name, centre, radii, ns=20, nt=24, shade=None, exponent=2.0):
    """A (super)ellipsoid; s in [0, 1] runs from -x to +x, t around the x axis."""
    cx, cy, cz = centre
    rx, ry, rz = radii
    p = 2.0 / exponent

    def point(s, t):
        phi = min(max(s, 0.0), 1.0) * math.pi
        x = -signed_pow(math.cos(phi), p)
        r = abs(math.sin(phi)) ** p
        return (cx + rx * x, cy + ry * r * signed_pow(math.sin(t), p),
                cz + rz * r * signed_pow(math.cos(t), p))

    def inner(s, t):
        return (cx + rx * 0.8 * -math.cos(min(max(s, 0.0), 1.0) * math.pi), cy, cz)

    surf = Surface(point, inner)
    rows = []
    for i in range(ns + 1):
        rows.append([surf.sample(i / ns, 2.0 * math.pi * j / nt, 0.0, shade) for j in range(nt + 1)])
    mesh.add_grid(name, rows)
    return surf


def cylinder(mesh, name, a, b, radius, sides=20, shade=None):
    tube(mesh, name, [a, b], radius, sides, True, shade)


def prism(mesh, name, outline, axis_lo, axis_hi, plane, bevel=0.0, shade=None):
    """A flat plate: the polygon `outline` (2D, counter-clockwise) in `plane` ("xy", "xz")
    extruded between axis_lo and axis_hi along the remaining axis."""

    def to3(q, w):
        if plane == "xy":
            return (q[0], q[1], w)
        return (q[0], w, q[1])

    def axis_dir(sign):
        return (0.0, 0.0, sign) if plane == "xy" else (0.0, sign, 0.0)

    n = len(outline)
    cx = sum(q[0] for q in outline) / n
    cy = sum(q[1] for q in outline) / n
    for w, sign in ((axis_lo, -1.0), (axis_hi, 1.0)):
        nrm = axis_dir(sign)
        c = vert(to3((cx, cy), w), nrm)
        for k in range(n):
            q0, q1 = outline[k], outline[(k + 1) % n]
            mesh.add_tri(name, c, vert(to3(q0, w), nrm), vert(to3(q1, w), nrm))
    for k in range(n):
        q0, q1 = outline[k], outline[(k + 1) % n]
        e = (q1[0] - q0[0], q1[1] - q0[1])
        side = normalize(to3((e[1], -e[0]), 0.0))
        # Outward: away from the outline's centre.
        mid = ((q0[0] + q1[0]) * 0.5 - cx, (q0[1] + q1[1]) * 0.5 - cy)
        if dot(side, to3(mid, 0.0)) < 0.0:
            side = mul(side, -1.0)
        a, b = vert(to3(q0, axis_lo), side), vert(to3(q1, axis_lo), side)
        c, d = vert(to3(q1, axis_hi), side), vert(to3(q0, axis_hi), side)
        mesh.add_tri(name, a, b, c)
        mesh.add_tri(name, a, c, d)


def box(mesh, name, lo, hi, shade=None):
    corners = [(x, y, z) for x in (lo[0], hi[0]) for y in (lo[1], hi[1]) for z in (lo[2], hi[2])]
    faces = [
        ((1, 0, 0), [4, 5, 7, 6]), ((-1, 0, 0), [0, 1, 3, 2]),
        ((0, 1, 0), [2, 3, 7, 6]), ((0, -1, 0), [0, 1, 5, 4]),
        ((0, 0, 1), [1, 3, 7, 5]), ((0, 0, -1), [0, 2, 6, 4]),
    ]
    for n, idx in faces:
        q = [vert(corners[i], n, (0.0, 0.0), shade(corners[i], n) if shade else WHITE) for i in idx]
        mesh.add_tri(name, q[0], q[1], q[2])
        mesh.add_tri(name, q[0], q[2], q[3])


def blade(mesh, name, root, tip, chord_root, chord_tip, thickness, twist_deg=0.0, up=(0, 1, 0)):
    """A rotor blade: a thin tapered slab from root to tip, with a rounded tip."""
    d = normalize(sub(tip, root))
    up = normalize(up)
    side = normalize(cross(up, d))
    segs = 6
    rows = []
    for i in range(segs + 1):
        f = i / segs
        centre = add(root, mul(sub(tip, root), f))
        chord = lerp(chord_root, chord_tip, f)
        tw = math.radians(twist_deg * f)
        s_dir = add(mul(side, math.cos(tw)), mul(up, math.sin(tw)))
        u_dir = add(mul(up, math.cos(tw)), mul(side, -math.sin(tw)))
        ring = []
        # An aerofoil-ish lens: round leading edge, thin trailing edge.
        for k in range(13):
            a = 2.0 * math.pi * k / 12
            cs, sn = math.cos(a), math.sin(a)
            q = add(centre, add(mul(s_dir, 0.5 * chord * cs), mul(u_dir, 0.5 * thickness * sn *
                                                                  (1.0 - 0.35 * cs))))
            n = normalize(add(mul(s_dir, cs / chord), mul(u_dir, sn / thickness)))
            ring.append(vert(q, n))
        rows.append(ring)
    mesh.add_grid(name, rows)
    # Close both ends with fans.
    for i, sign in ((0, -1.0), (segs, 1.0)):
        ring = rows[i]
        c = mul(add(ring[0][0], ring[6][0]), 0.5)
        nrm = mul(d, sign)
        cv = vert(c, nrm)
        for k in range(12):
            mesh.add_tri(name, cv, vert(ring[k][0], nrm), vert(ring[k + 1][0], nrm))
