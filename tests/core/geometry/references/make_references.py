#!/usr/bin/env python3
"""Reference fits of lines and circles at 50 significant digits.

Writes one text file per data set next to this script: the feature, one
`fit` line per method (circle: method, centre x, y, radius, form; line:
method, point x, y, direction x, y, form) or one `refused` line (method and
why, where the feature's circle does not exist by the rules of the fits),
then the points, one "x y" a line, as the exact doubles the tests read
(Python's repr). The methods here are chosen to differ from
the program's own: the least-squares circle by Newton's method with the full
Hessian, the least-squares line by a symmetric eigen-decomposition, and the
zone, inscribed and circumscribed fits by searching the contact points among
the extreme points and solving their equations exactly; the inscribed circles
of the inspector's sets, and whether they exist, by trying every three
points. Every reference is then checked on its own terms (gradient zero; all
points inside; the contact points in balance, alternating or surrounding the
centre) and the script stops if one fails; so is every refusal (the chord's
circle holding all points; no empty circle around the least-squares centre
held by three points around its own).

Run: python3 make_references.py   (needs mpmath; the tests do not need Python)
"""

import itertools
import math
import os
import random

import mpmath
from mpmath import mp, mpf

mp.dps = 50
HERE = os.path.dirname(os.path.abspath(__file__))
TINY = mpf(10) ** -38  # what counts as zero at 50 digits, for data of size up to 1e4


# ---------------------------------------------------------------- data sets

def as_double(value, decimals):
    """The double a reading with that many decimals would give."""
    if decimals is None:
        return float(value)
    return float(round(float(value), decimals))


def circle_points(rng, centre, radius, start_deg, span_deg, count, noise, lobes=0,
                  lobe_height=0.0, decimals=5):
    points = []
    for i in range(count):
        t = math.radians(start_deg + span_deg * i / (count - 1 if span_deg < 360 else count))
        r = radius + rng.gauss(0.0, noise) + lobe_height * math.cos(lobes * t)
        points.append((as_double(centre[0] + r * math.cos(t), decimals),
                       as_double(centre[1] + r * math.sin(t), decimals)))
    return points


def line_points(rng, start, angle_deg, length, count, noise, decimals=5, step=None, bow=0.0):
    a = math.radians(angle_deg)
    d = (math.cos(a), math.sin(a))
    n = (-d[1], d[0])
    points = []
    for i in range(count):
        s = length * i / (count - 1)
        off = rng.gauss(0.0, noise) if noise else 0.0
        off += bow * (s / length) * (1 - s / length)
        if step is not None and i >= count // 2:
            off += step
        points.append((as_double(start[0] + s * d[0] + off * n[0], decimals),
                       as_double(start[1] + s * d[1] + off * n[1], decimals)))
    return points


def data_sets():
    rng = random.Random(20261217)
    all_circle = ["least-squares", "minimum-zone", "maximum-inscribed", "minimum-circumscribed"]
    line = ["least-squares", "minimum-zone"]
    return [
        ("circle_three_points", "circle",
         [(12.5 + 25 * math.cos(t), -7.25 + 25 * math.sin(t)) for t in (0.3, 2.2, 4.4)],
         all_circle),
        ("circle_short_arc_far", "circle",
         circle_points(rng, (9650.25, 2400.75), 350.0, 20.0, 20.0, 15, 0.002),
         ["least-squares", "minimum-zone"]),
        ("circle_tiny_far", "circle",
         circle_points(rng, (-7071.3, 7071.05), 0.1, 10.0, 360.0, 12, 0.0002, decimals=7),
         all_circle),
        ("circle_large_arc", "circle",
         circle_points(rng, (3.5, -20.25), 500.0, 100.0, 60.0, 40, 0.001),
         ["least-squares", "minimum-zone"]),
        ("circle_arc_200", "circle",
         circle_points(rng, (500.0, 500.0), 10.0, -10.0, 200.0, 25, 0.001),
         ["least-squares", "minimum-zone", "minimum-circumscribed"]),
        ("circle_lobed", "circle",
         circle_points(rng, (-250.125, 80.5), 5.0, 0.0, 360.0, 100, 0.0005, 3, 0.003),
         all_circle),
        ("circle_noisy_2000", "circle",
         circle_points(rng, (1234.5, -987.6), 37.5, 0.0, 360.0, 2000, 0.001, 5, 0.004,
                       decimals=4),
         all_circle),
        ("line_two_points", "line",
         [(as_double(100.0, None), 200.0),
          (100.0 + math.cos(math.radians(33)), 200.0 + math.sin(math.radians(33)))], line),
        ("line_vertical", "line",
         [(1500.25 + rng.gauss(0.0, 0.001), y) for y in range(-200, 301, 10)], line),
        ("line_step", "line",
         line_points(rng, (8000.0, -6000.0), 17.0, 1000.0, 101, 2e-8, None, step=1e-4), line),
        ("line_nearly_collinear", "line",
         line_points(rng, (-9000.0, 4000.0), 120.0, 100.0, 30, 1e-9, None), line),
        ("line_short_near_180", "line",
         line_points(rng, (2500.0, 2500.0), 179.99, 1.0, 10, 0.0001, 7), line),
        ("line_noisy_600", "line",
         line_points(rng, (-4000.0, -9000.0), 75.0, 250.0, 600, 0.001, 4, bow=0.003), line),
        ("line_exact_vertical", "line", [(2500.125, float(y)) for y in (-40, -5, 0, 12, 60)], line),
    ]


# ---------------------------------------------------------------- helpers

def dist(p, c):
    return mp.sqrt((p[0] - c[0]) ** 2 + (p[1] - c[1]) ** 2)


def circumcentre(a, b, c):
    bx, by = b[0] - a[0], b[1] - a[1]
    cx, cy = c[0] - a[0], c[1] - a[1]
    d = 2 * (bx * cy - by * cx)
    if d == 0:
        return None
    b2, c2 = bx * bx + by * by, cx * cx + cy * cy
    return (a[0] + (cy * b2 - by * c2) / d, a[1] + (bx * c2 - cx * b2) / d)


def bisector_meet(a, b, c, d):
    """The point equally far from a and b and equally far from c and d."""
    # 2 (b - a)·x = |b|^2 - |a|^2 and the same for c, d.
    m = mp.matrix([[2 * (b[0] - a[0]), 2 * (b[1] - a[1])], [2 * (d[0] - c[0]), 2 * (d[1] - c[1])]])
    if mp.det(m) == 0:
        return None
    rhs = mp.matrix([b[0] ** 2 + b[1] ** 2 - a[0] ** 2 - a[1] ** 2,
                     d[0] ** 2 + d[1] ** 2 - c[0] ** 2 - c[1] ** 2])
    x = mp.lu_solve(m, rhs)
    return (x[0], x[1])


def nelder_mead(f, start, step, iterations=400):
    """A plain downhill simplex in floats, for a rough centre only."""
    simplex = [start, (start[0] + step, start[1]), (start[0], start[1] + step)]
    for _ in range(iterations):
        simplex.sort(key=f)
        best, mid, worst = simplex
        cx, cy = (best[0] + mid[0]) / 2, (best[1] + mid[1]) / 2
        refl = (2 * cx - worst[0], 2 * cy - worst[1])
        if f(refl) < f(best):
            exp = (3 * cx - 2 * worst[0], 3 * cy - 2 * worst[1])
            simplex[2] = exp if f(exp) < f(refl) else refl
        elif f(refl) < f(mid):
            simplex[2] = refl
        else:
            con = ((cx + worst[0]) / 2, (cy + worst[1]) / 2)
            if f(con) < f(worst):
                simplex[2] = con
            else:
                simplex = [best] + [((best[0] + p[0]) / 2, (best[1] + p[1]) / 2)
                                    for p in simplex[1:]]
    return min(simplex, key=f)


def fdist(p, c):
    return math.hypot(p[0] - c[0], p[1] - c[1])


def angle_of(p, c):
    return mp.atan2(p[1] - c[1], p[0] - c[0])


def inside_triangle(c, tri):
    s = []
    for i in range(3):
        a, b = tri[i], tri[(i + 1) % 3]
        s.append((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]))
    return all(v > 0 for v in s) or all(v < 0 for v in s)


# ---------------------------------------------------------------- circles

def ls_circle(P, start):
    """Newton's method with the exact Hessian of sum (d_i - r)^2."""
    a, b = start
    r = sum(dist(p, (a, b)) for p in P) / len(P)
    for _ in range(200):
        g = [mpf(0)] * 3
        H = mp.matrix(3, 3)
        for p in P:
            d = dist(p, (a, b))
            u, v, e = (p[0] - a) / d, (p[1] - b) / d, d - r
            g[0] += -2 * e * u
            g[1] += -2 * e * v
            g[2] += -2 * e
            H[0, 0] += 2 * (u * u + e * v * v / d)
            H[0, 1] += 2 * (u * v - e * u * v / d)
            H[1, 1] += 2 * (v * v + e * u * u / d)
            H[0, 2] += 2 * u
            H[1, 2] += 2 * v
            H[2, 2] += 2
        H[1, 0], H[2, 0], H[2, 1] = H[0, 1], H[0, 2], H[1, 2]
        step = mp.lu_solve(H, mp.matrix(g))
        a, b, r = a - step[0], b - step[1], r - step[2]
        if max(abs(s) for s in step) < mpf(10) ** -45:
            break
    # Check: the gradient vanishes and the Hessian is positive definite.
    grad = [sum(-2 * (dist(p, (a, b)) - r) * (p[k] - (a, b)[k]) / dist(p, (a, b)) for p in P)
            for k in range(2)] + [sum(-2 * (dist(p, (a, b)) - r) for p in P)]
    assert max(abs(x) for x in grad) < TINY, grad
    mp.cholesky(H)
    return (a, b), r


def zone_multipliers(centre, outer, inner):
    """Non-negative weights balancing the contacts (first-order optimality of
    the minimum zone): sum w_o u_o - sum w_i u_i = 0, sum w_o = sum w_i = 1/2."""
    us = [((p[0] - centre[0]) / dist(p, centre), (p[1] - centre[1]) / dist(p, centre))
          for p in outer]
    vs = [((p[0] - centre[0]) / dist(p, centre), (p[1] - centre[1]) / dist(p, centre))
          for p in inner]
    cols = [(u[0], u[1], 1, 1) for u in us] + [(-v[0], -v[1], -1, 1) for v in vs]
    m = mp.matrix([[c[k] for c in cols] for k in range(4)])
    w = mp.lu_solve(m, mp.matrix([0, 0, 0, 1]))
    return [w[k] for k in range(4)]


def mz_circle(P, ls_centre):
    width = lambda c: max(fdist(p, c) for p in P) - min(fdist(p, c) for p in P)
    approx = nelder_mead(width, (float(ls_centre[0]), float(ls_centre[1])),
                         1e-3 * max(fdist(p, ls_centre) for p in P))
    order = sorted(range(len(P)), key=lambda i: fdist(P[i], approx))
    far, near = order[::-1][:8], order[:8]
    best = None
    candidates = []
    for o in itertools.combinations(far, 2):
        for i in itertools.combinations(near, 2):
            candidates.append((o, i))
    for o in itertools.combinations(far, 3):
        for i in near:
            candidates.append((o, (i,)))
    for o in far:
        for i in itertools.combinations(near, 3):
            candidates.append(((o,), i))
    fP = [(float(p[0]), float(p[1])) for p in P]
    for o, i in candidates:
        c = centre_of(fP, o, i)
        if c is None:
            continue
        w = width(c)
        if best is None or w < best[0]:
            best = (w, o, i)
    _, o, i = best
    mP = [(mpf(p[0]), mpf(p[1])) for p in P]
    c = centre_of(mP, o, i)
    ds = [dist(p, c) for p in mP]
    R, r = max(ds), min(ds)
    # Check: every point inside, the contacts on the zone's circles, and in balance.
    assert all(abs(ds[k] - R) < TINY for k in o) and all(abs(ds[k] - r) < TINY for k in i)
    w = zone_multipliers(c, [mP[k] for k in o], [mP[k] for k in i])
    assert all(x > 0 for x in w), w
    if len(o) == 2:  # two and two: outer and inner alternate around the centre
        kinds = sorted([(angle_of(mP[k], c), "o") for k in o] + [(angle_of(mP[k], c), "i") for k in i])
        assert kinds[0][1] != kinds[1][1] != kinds[2][1] != kinds[3][1]
    return c, (R + r) / 2, R - r


def centre_of(P, outer, inner):
    if len(outer) == 3:
        return circumcentre(*[P[k] for k in outer])
    if len(inner) == 3:
        return circumcentre(*[P[k] for k in inner])
    return bisector_meet(P[outer[0]], P[outer[1]], P[inner[0]], P[inner[1]])


def mi_circle(P, ls_centre):
    fP = [(float(p[0]), float(p[1])) for p in P]
    approx = nelder_mead(lambda c: -min(fdist(p, c) for p in fP),
                         (float(ls_centre[0]), float(ls_centre[1])),
                         1e-3 * max(fdist(p, ls_centre) for p in fP))
    near = sorted(range(len(P)), key=lambda i: fdist(fP[i], approx))[:10]
    best = None
    for t in itertools.combinations(near, 3):
        c = circumcentre(*[fP[k] for k in t])
        if c is None or not inside_triangle(c, [fP[k] for k in t]):
            continue
        r = fdist(fP[t[0]], c)
        if min(fdist(p, c) for p in fP) >= r * (1 - 1e-9) and (best is None or r > best[0]):
            best = (r, t)
    mP = [(mpf(p[0]), mpf(p[1])) for p in P]
    t = best[1]
    c = circumcentre(*[mP[k] for k in t])
    r = dist(mP[t[0]], c)
    ds = [dist(p, c) for p in mP]
    # Check: no point inside, and the three contacts surround the centre.
    assert min(ds) > r - TINY
    assert inside_triangle(c, [mP[k] for k in t])
    return c, r, max(ds) - min(ds)


def mc_circle(P):
    fP = [(float(p[0]), float(p[1])) for p in P]
    g = (sum(p[0] for p in fP) / len(fP), sum(p[1] for p in fP) / len(fP))
    approx = nelder_mead(lambda c: max(fdist(p, c) for p in fP), g,
                         1e-2 * max(fdist(p, g) for p in fP))
    far = sorted(range(len(P)), key=lambda i: -fdist(fP[i], approx))[:10]
    best = None
    for k in (2, 3):
        for t in itertools.combinations(far, k):
            pts = [fP[j] for j in t]
            c = ((pts[0][0] + pts[1][0]) / 2, (pts[0][1] + pts[1][1]) / 2) if k == 2 \
                else circumcentre(*pts)
            if c is None:
                continue
            r = fdist(pts[0], c)
            if max(fdist(p, c) for p in fP) <= r * (1 + 1e-9) and (best is None or r < best[0]):
                best = (r, t)
    mP = [(mpf(p[0]), mpf(p[1])) for p in P]
    t = best[1]
    pts = [mP[j] for j in t]
    c = ((pts[0][0] + pts[1][0]) / 2, (pts[0][1] + pts[1][1]) / 2) if len(t) == 2 \
        else circumcentre(*pts)
    r = dist(pts[0], c)
    ds = [dist(p, c) for p in mP]
    # Check: no point outside, and the contacts hold the centre in their hull.
    assert max(ds) < r + TINY
    assert len(t) == 2 or inside_triangle(c, pts)
    return c, r, max(ds) - min(ds)


def circle_fits(P, methods):
    mP = [(mpf(p[0]), mpf(p[1])) for p in P]
    if len(P) == 3:
        return three_point_fits(mP, methods)
    fP = [(float(p[0]), float(p[1])) for p in P]
    g = (sum(p[0] for p in fP) / len(fP), sum(p[1] for p in fP) / len(fP))
    start = nelder_mead(lambda c: _fast_ls_objective(fP, c), g,
                        1e-2 * max(fdist(p, g) for p in fP), 300)
    ls_centre, ls_radius = ls_circle(mP, (mpf(start[0]), mpf(start[1])))
    out = []
    for m in methods:
        if m == "least-squares":
            ds = [dist(p, ls_centre) for p in mP]
            out.append((m, ls_centre, ls_radius, max(ds) - min(ds)))
        elif m == "minimum-zone":
            out.append((m,) + mz_circle(P, ls_centre))
        elif m == "maximum-inscribed":
            out.append((m,) + mi_circle(P, ls_centre))
        else:
            out.append((m,) + mc_circle(P))
    return out


def three_point_fits(mP, methods):
    """Three points of an acute triangle: every method gives their circumcircle."""
    c = circumcentre(*mP)
    assert inside_triangle(c, mP)  # acute: the circumcircle is also the smallest enclosing one
    r = dist(mP[0], c)
    ls_circle(mP, c)  # checks the gradient there
    return [(m, c, r, max(dist(p, c) for p in mP) - min(dist(p, c) for p in mP)) for m in methods]


def _fast_ls_objective(fP, c):
    ds = [fdist(p, c) for p in fP]
    m = sum(ds) / len(ds)
    return sum((d - m) ** 2 for d in ds)


# ---------------------------------------------------------------- lines

def oriented(d, P):
    first, last = P[0], P[-1]
    if d[0] * (last[0] - first[0]) + d[1] * (last[1] - first[1]) < 0:
        return (-d[0], -d[1])
    return d


def ls_line(P):
    n = len(P)
    g = (sum(p[0] for p in P) / n, sum(p[1] for p in P) / n)
    sxx = sum((p[0] - g[0]) ** 2 for p in P)
    syy = sum((p[1] - g[1]) ** 2 for p in P)
    sxy = sum((p[0] - g[0]) * (p[1] - g[1]) for p in P)
    values, vectors = mp.eigsy(mp.matrix([[sxx, sxy], [sxy, syy]]))
    k = 0 if values[0] > values[1] else 1
    d = oriented((vectors[0, k], vectors[1, k]), P)
    norm = mp.sqrt(d[0] ** 2 + d[1] ** 2)
    d = (d[0] / norm, d[1] / norm)
    offsets = [d[0] * (p[1] - g[1]) - d[1] * (p[0] - g[0]) for p in P]
    # Check: the sum of squared distances is stationary in the line's angle and offset.
    dtheta = sum(2 * o * (-(d[0] * (p[0] - g[0]) + d[1] * (p[1] - g[1])))
                 for o, p in zip(offsets, P))
    assert abs(dtheta) < TINY and abs(sum(offsets)) < TINY, (dtheta, sum(offsets))
    return g, d, max(offsets) - min(offsets)


def mz_line(P):
    fP = [(float(p[0]), float(p[1])) for p in P]
    g0, d0, _ = ls_line([(mpf(p[0]), mpf(p[1])) for p in P])
    theta0 = float(mp.atan2(d0[1], d0[0]))

    def width(t):
        c, s = math.cos(t), math.sin(t)
        o = [c * p[1] - s * p[0] for p in fP]
        return max(o) - min(o)

    lo, hi = theta0 - 0.05, theta0 + 0.05
    for _ in range(40):  # zoom in on the narrowest direction
        t = min((lo + (hi - lo) * k / 40 for k in range(41)), key=width)
        lo, hi = t - (hi - lo) / 20, t + (hi - lo) / 20
    c, s = math.cos(t), math.sin(t)
    order = sorted(range(len(P)), key=lambda i: c * fP[i][1] - s * fP[i][0])
    low, high = order[:12], order[::-1][:12]
    mP = [(mpf(p[0]), mpf(p[1])) for p in P]
    best = None
    for pair_side in (low, high):
        for i, j in itertools.combinations(pair_side, 2):
            e = (mP[j][0] - mP[i][0], mP[j][1] - mP[i][1])
            le = mp.sqrt(e[0] ** 2 + e[1] ** 2)
            if le == 0:
                continue
            d = (e[0] / le, e[1] / le)
            offs = [d[0] * (p[1] - mP[i][1]) - d[1] * (p[0] - mP[i][0]) for p in mP]
            w = max(offs) - min(offs)
            if best is None or w < best[0]:
                best = (w, i, j, d, offs)
    w, i, j, d, offs = best
    # Check: every point inside; two contacts on one side, one on the other,
    # the lone one between the pair along the line.
    side = 0 if abs(min(offs)) < TINY else 1
    assert abs(offs[i]) < TINY and abs(offs[j]) < TINY
    other = [k for k in range(len(P)) if abs(offs[k] - (max(offs) if side == 0 else min(offs))) < TINY]
    along = lambda k: d[0] * (mP[k][0] - mP[i][0]) + d[1] * (mP[k][1] - mP[i][1])
    lo_a, hi_a = sorted((along(i), along(j)))
    assert w == 0 or any(lo_a < along(k) < hi_a for k in other), "no contact between the pair"
    mid_offset = (max(offs) + min(offs)) / 2
    n = (-d[1], d[0])
    base = (mP[i][0] + mid_offset * n[0], mP[i][1] + mid_offset * n[1])
    g = (sum(p[0] for p in mP) / len(mP), sum(p[1] for p in mP) / len(mP))
    s_ = d[0] * (g[0] - base[0]) + d[1] * (g[1] - base[1])
    point = (base[0] + s_ * d[0], base[1] + s_ * d[1])
    return point, oriented(d, mP), w


def line_fits(P, methods):
    mP = [(mpf(p[0]), mpf(p[1])) for p in P]
    out = []
    for m in methods:
        if len(P) == 2:  # both methods: the line through the two points
            d = (mP[1][0] - mP[0][0], mP[1][1] - mP[0][1])
            le = mp.sqrt(d[0] ** 2 + d[1] ** 2)
            out.append((m, ((mP[0][0] + mP[1][0]) / 2, (mP[0][1] + mP[1][1]) / 2),
                        (d[0] / le, d[1] / le), mpf(0)))
        elif m == "least-squares":
            out.append((m,) + ls_line(mP))
        else:
            out.append((m,) + mz_line(P))
    return out


# ---------------------------------------------------------------- inspector's sets

def inspector_sets():
    """Circles and arcs as an inspector meets them: noise of 5 and 10 % of the
    radius, 3 and 5 lobes, arcs of 30, 90, 179 and 181 degrees, bores of 0.5 and
    500 mm far from the origin, read to 4 decimals."""
    rng = random.Random(20270115)
    every = ["least-squares", "minimum-zone", "maximum-inscribed", "minimum-circumscribed"]
    return [
        ("circle_noise5_far", "circle",
         circle_points(rng, (-3000.5, 7000.25), 20.0, 0.0, 360.0, 60, 1.0, decimals=4), every),
        ("circle_noise10_tiny", "circle",
         circle_points(rng, (4321.0, -1234.5), 0.5, 15.0, 360.0, 40, 0.05, decimals=4), every),
        ("circle_lobes3_large", "circle",
         circle_points(rng, (-8000.0, -2500.0), 500.0, 0.0, 360.0, 90, 0.002, 3, 0.05,
                       decimals=4), every),
        ("circle_lobes5_tiny", "circle",
         circle_points(rng, (2500.25, 6000.75), 0.5, 0.0, 360.0, 50, 0.0005, 5, 0.05,
                       decimals=4), every),
        ("arc_30_lobed_tiny", "circle",
         circle_points(rng, (7000.0, 3000.0), 0.5, 200.0, 30.0, 40, 0.0, 3, 0.05, decimals=4),
         every),
        ("arc_30_large", "circle",
         circle_points(rng, (-5000.0, 1500.0), 250.0, 40.0, 30.0, 40, 0.0005, 5, 0.006,
                       decimals=4), every),
        ("arc_90_noise5", "circle",
         circle_points(rng, (1000.0, -9000.0), 500.0, 100.0, 90.0, 60, 25.0, decimals=4), every),
        ("arc_179_noise5", "circle",
         circle_points(rng, (-600.0, -700.0), 40.0, 10.0, 179.0, 60, 2.0, decimals=4), every),
        ("arc_181_lobed", "circle",
         circle_points(rng, (8000.0, 8000.0), 40.0, 250.0, 181.0, 60, 0.0005, 5, 0.02,
                       decimals=4), every),
        ("arc_181_noise10", "circle",
         circle_points(rng, (-9000.0, 200.0), 0.5, 45.0, 181.0, 40, 0.05, decimals=4), every),
    ]


def held_inscribed(P, ls_centre):
    """The largest empty circle through three points that surround its centre
    and holding the least-squares centre, trying every three points (floats,
    then the best at 50 digits); None when there is none."""
    fP = [(float(p[0]), float(p[1])) for p in P]
    g = (float(ls_centre[0]), float(ls_centre[1]))
    order = sorted(range(len(P)), key=lambda i: fdist(fP[i], g))
    best = None
    for a, b, c in itertools.combinations(order, 3):
        tri = [fP[a], fP[b], fP[c]]
        centre = circumcentre(*tri)
        if centre is None:
            continue
        r = fdist(tri[0], centre)
        if (best is not None and r <= best[0]) or fdist(g, centre) >= r:
            continue
        if not inside_triangle(centre, tri):
            continue
        if min(fdist(p, centre) for p in fP) >= r * (1 - 1e-12):
            best = (r, (a, b, c))
    if best is None:
        return None
    t = best[1]
    mP = [(mpf(p[0]), mpf(p[1])) for p in P]
    c = circumcentre(*[mP[k] for k in t])
    r = dist(mP[t[0]], c)
    ds = [dist(p, c) for p in mP]
    # Check: no point inside, the three surround the centre, the circle holds
    # the least-squares centre.
    assert min(ds) > r - TINY
    assert inside_triangle(c, [mP[k] for k in t])
    assert dist(ls_centre, c) < r
    return c, r, max(ds) - min(ds)


def no_held_inscribed(P, ls_centre):
    """Check of a refusal: no three points make an empty circle around their
    centre that holds the least-squares centre."""
    return held_inscribed(P, ls_centre) is None


def chord_circle(P):
    """The circle on the chord of the two points farthest apart, if it holds
    all points (at 50 digits) and the points keep to one side of the chord
    (none on the other side farther from it than sin 10 degrees of the
    radius): then it is the smallest enclosing circle, and the points span no
    more than half a circle."""
    mP = [(mpf(p[0]), mpf(p[1])) for p in P]
    a, b = max(itertools.combinations(mP, 2), key=lambda ab: dist(ab[0], ab[1]))
    m = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
    r = dist(a, m)
    if not all(dist(p, m) <= r + TINY for p in mP):
        return False
    sides = [((b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0])) / (2 * r)
             for p in mP]
    margin = mpmath.sin(mpmath.radians(10)) * r
    return max(sides) <= margin or -min(sides) <= margin


def zone_alternates(P, c):
    """Check of a minimum zone: the contacts alternate outer, inner at least
    twice going round the centre."""
    mP = [(mpf(p[0]), mpf(p[1])) for p in P]
    ds = [dist(p, c) for p in mP]
    R, r = max(ds), min(ds)
    kinds = sorted((angle_of(p, c), "o" if abs(d - R) < TINY else "i")
                   for p, d in zip(mP, ds) if abs(d - R) < TINY or abs(d - r) < TINY)
    changes = sum(kinds[k][1] != kinds[(k + 1) % len(kinds)][1] for k in range(len(kinds)))
    return changes >= 4


def inspector_fits(P, methods):
    """Fits or refusals, each checked: (method, centre, radius, form) or
    (method, reason)."""
    mP = [(mpf(p[0]), mpf(p[1])) for p in P]
    fP = [(float(p[0]), float(p[1])) for p in P]
    g = (sum(p[0] for p in fP) / len(fP), sum(p[1] for p in fP) / len(fP))
    start = nelder_mead(lambda c: _fast_ls_objective(fP, c), g,
                        1e-2 * max(fdist(p, g) for p in fP), 600)
    ls_centre, ls_radius = ls_circle(mP, (mpf(start[0]), mpf(start[1])))
    out = []
    for m in methods:
        if m == "least-squares":
            ds = [dist(p, ls_centre) for p in mP]
            out.append((m, ls_centre, ls_radius, max(ds) - min(ds)))
        elif m == "minimum-zone":
            fit = mz_circle(P, ls_centre)
            assert zone_alternates(P, fit[0])
            out.append((m,) + fit)
        elif m == "maximum-inscribed":
            fit = held_inscribed(P, ls_centre)
            out.append((m, "open-arc") if fit is None else (m,) + fit)
        else:
            if chord_circle(P):
                out.append((m, "under-half-circle"))
            else:
                fit = mc_circle(P)
                out.append((m,) + fit)
    return out


# ---------------------------------------------------------------- output

def num(x):
    return mp.nstr(x, 20, strip_zeros=False, min_fixed=-30, max_fixed=30)


def main():
    sets = [s + (circle_fits,) for s in data_sets()]
    sets += [s + (inspector_fits,) for s in inspector_sets()]
    for name, feature, points, methods, fits in sets:
        points = [(float(x), float(y)) for x, y in points]
        lines = ["# Reference fits at 50 digits, written by make_references.py; do not edit.",
                 f"feature {feature}"]
        if feature == "circle":
            for fit in fits(points, methods):
                if len(fit) == 2:
                    lines.append(f"refused {fit[0]} {fit[1]}")
                    continue
                m, c, r, form = fit
                lines.append(f"fit {m} {num(c[0])} {num(c[1])} {num(r)} {num(form)}")
        else:
            for m, p, d, form in line_fits(points, methods):
                lines.append(f"fit {m} {num(p[0])} {num(p[1])} {num(d[0])} {num(d[1])} {num(form)}")
        lines += [f"{x!r} {y!r}" for x, y in points]
        with open(os.path.join(HERE, name + ".txt"), "w") as f:
            f.write("\n".join(lines) + "\n")
        print(name, len(points), "points:", ", ".join(methods))


if __name__ == "__main__":
    main()
