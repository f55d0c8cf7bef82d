#!/usr/bin/env python3
"""Independent computation of the wheel-rim strength check for the reference tables: the case
"reference" is the table kReferenceStrength of tests/common/reference_figures.h, the case "shifted"
the table of test_strength_reference.cpp. Written from the formulas, not from the C++ code; run it
by hand and paste its lines into those tables (the tests do not need Python).

Cases:
  reference  Z1 = 2, Z2 = 40, m = 5, q = 10, no shift, half wrap angle 50 deg, 500 N*m at
             1500 rev/min, worm accuracy 7, group 1, allowable stresses 200 / 70 MPa, 45 HRC.
  shifted    Z1 = 1, Z2 = 31, m = 6.3, q = 8, shift x = +0.5 (dw1 = m (q + 2x)), half wrap
             angle 48.5 deg, 800 N*m at 960 rev/min, worm accuracy 8, group 3, allowable
             stresses 180 / 60 MPa, hardness 300 HB.
"""
import math

# HRC 67 .. 20 against HB
HB = [700, 685, 670, 655, 643, 630, 617, 605, 592, 580, 565, 553, 541, 530, 518, 504, 493, 482,
      470, 460, 447, 434, 423, 413, 402, 392, 382, 373, 363, 353, 343, 333, 324, 315, 306, 298,
      290, 285, 276, 269, 262, 255, 250, 243, 236, 230, 225, 220]
HRC = list(range(67, 19, -1))
assert len(HB) == 48 and len(HRC) == 48

# Load factor: rows worm degree 6..9, columns Vs < 1.5, < 3, < 7.5, < 12, < 18, >= 18 m/s
KV = {6: [1.0, 1.0, 1.0, 1.1, 1.3, 1.4],
      7: [1.0, 1.0, 1.1, 1.2, 1.2, 1.2],
      8: [1.0, 1.15, 1.3, 1.3, 1.3, 1.3],
      9: [1.25] * 6}
KV_BOUNDS = [1.5, 3.0, 7.5, 12.0, 18.0]


def hrc_of(v):
    if v <= 100:
        return v
    if v >= HB[0]:
        return HRC[0]
    for i in range(1, 47):  # rows 2..47
        if HB[i] < v:
            mid = (HB[i - 1] + HB[i]) / 2.0
            return HRC[i] if v < mid else HRC[i - 1]
    return HRC[47]


def kv_of(degree, vs):
    band = sum(1 for b in KV_BOUNDS if vs >= b)
    return KV[max(degree, 6)][band]


def yf2_of(zv2):
    if zv2 < 20:
        return 2.0
    if zv2 <= 37:
        return math.exp(-0.012297 * zv2 + 0.93098)
    if zv2 <= 150:
        return 1.0 / (-0.047053 * math.log(zv2) - 11.156 / zv2 + 1.0961)
    return 1.25


def cosd(a):
    return math.cos(math.radians(a))


def strength(z1, z2, m, q, x, fi2, th, nved, degree, group, shd, sfd, hrchb):
    d2 = m * z2
    dw1 = m * (q + 2 * x)
    v = math.degrees(math.atan(z1 / q))
    vw = math.degrees(math.atan(z1 / (q + 2 * x)))
    vs = math.pi * dw1 * nved / (60000.0 * cosd(vw))
    zsigma = 410.0 if group == 3 else 380.0
    ft2 = 2000.0 * th / d2
    lc = 2 * fi2 / (85 * cosd(vw))
    kv = kv_of(degree, vs)
    sigma_h = zsigma * math.sqrt(ft2 * kv / (dw1 * d2 * lc))
    zv2 = z2 / cosd(v) ** 3
    yf2 = yf2_of(zv2)
    # Lc*q*m is the total length of the contact lines (mm); the bending stress needs m once more
    sigma_f = yf2 * ft2 * kv / (lc * q * m * m)
    return dict(D2=d2, Dw1=dw1, V=v, Vw=vw, Hrc=hrc_of(hrchb), Vs=vs, ZSigma=zsigma, Ft2=ft2,
                Kv=kv, Lc=lc, Sigma_H=sigma_h, KHSave=shd / sigma_h, Zv2=zv2, YF2=yf2,
                Sigma_F=sigma_f, KFSave=sfd / sigma_f)


CASES = [
    ("reference", strength(2, 40, 5, 10, 0, 50, 500, 1500, 7, 1, 200, 70, 45)),
    ("shifted", strength(1, 31, 6.3, 8, 0.5, 48.5, 800, 960, 8, 3, 180, 60, 300)),
]

if __name__ == "__main__":
    for name, r in CASES:
        print(name)
        for key, value in r.items():
            print(f"  {key} = {value!r}")
