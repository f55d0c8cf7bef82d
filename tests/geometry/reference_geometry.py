#!/usr/bin/env python3
"""Independent check of the worm-pair geometry.

Computes the geometric calculation of a cylindrical worm gear pair straight from the design
formulas (written out here anew, not taken from the C++ code) for a few pairs and prints the
results as rows for the tables of tests/geometry/test_geometry_reference.cpp (the case "reference"
for the table kReferenceGeometry of tests/common/reference_figures.h).  The test holds the
printed figures; nothing runs this script at build or test time.

Run:  python3 tests/geometry/reference_geometry.py
"""

import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def sind(a):
    return math.sin(math.radians(a))


def cosd(a):
    return math.cos(math.radians(a))


def tand(a):
    return math.tan(math.radians(a))


def asind(v):
    # A quotient beyond +-1 gives +-90 degrees.
    return 90.0 if v >= 1 else -90.0 if v <= -1 else math.degrees(math.asin(v))


def acosd(v):
    return 90.0 - asind(v)


def atand(v):
    return math.degrees(math.atan(v))


def round_half_even(v):
    return float(round(v))  # Python rounds halves to the even neighbour


def field3(v):
    """The value a numeric field of 3 decimals shows (half away from zero)."""
    from decimal import Decimal, ROUND_HALF_UP
    return float(Decimal(repr(v)).quantize(Decimal("0.001"), rounding=ROUND_HALF_UP))


def roller_series():
    path = os.path.join(HERE, "..", "..", "catalogues", "rollers.csv")
    out = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#") or ":" in line:
                continue
            out.append(float(line))
    return out


def geometry(p):
    z1, z2, m, q = p["Z1"], p["Z2"], p["M"], p["Q"]
    alfx, ha, s, c2, rof1 = p["Alfx"], p["Ha"], p["S"], p["C2"], p["Rof1"]
    worm = p["TypeWorm"]  # "ZA", "ZI", "ZN1", ...
    r = {}
    r["U"] = z2 / z1
    if p["variant"] == "vcAw":
        aw = p["Aw"]
        x = aw / m - (z2 + q) * 0.5
        assert abs(x) <= 1
    else:
        x = p["X"]
        aw = (z2 + q + 2 * x) * 0.5 * m
    r["X"], r["Aw"] = x, aw
    r["D1"] = q * m
    r["D2"] = m * z2
    r["Dw1"] = m * (q + 2 * x)
    r["V"] = atand(z1 / q)
    r["Vw"] = atand(z1 * m / r["Dw1"])
    r["Vb"] = acosd(cosd(alfx) * cosd(r["V"]))
    r["Db"] = z1 * m / tand(r["Vb"])
    r["C1"] = 0.2 * cosd(r["V"]) if (r["V"] > 26.5667 or worm == "ZI") else 0.2
    c1 = r["C1"]
    r["H1"] = (2 + c1) * m
    r["Ha1"] = ha * m
    r["Da1"] = 2 * ha * m + r["D1"]
    r["Da2"] = 2 * (ha + x) * m + r["D2"]
    r["Df1"] = m * (q - 2 * (1 + c1))
    r["Dam2"] = 6 * m / (z1 + 2) + r["Da2"]
    r["Ra2"] = 0.5 * r["Df1"] + c1 * m
    r["Rf2"] = 0.5 * r["Da1"] + c2 * m
    r["Rf1"] = rof1 * m
    r["B1 unrounded"] = 2 * math.sqrt((r["Dam2"] / 2) ** 2 - (aw - r["Da1"] / 2) ** 2 + math.pi * m / 2)
    b1 = round_half_even(r["B1 unrounded"])
    b2 = (0.75 if z1 in (1, 2, 3) else 0.67) * r["Da1"]
    dialog = p["dialog"]  # "cancel" or "fields" (OK with the values the 3-decimal fields show)
    if dialog == "fields":
        b1, b2 = field3(b1), field3(b2)
    r["B1"], r["B2"] = b1, b2
    r["P1"] = math.pi * m
    r["Pz1"] = z1 * r["P1"]
    r["Sa1"] = cosd(r["V"]) * (s * m)
    r["Ha1_"] = 0.5 * r["Sa1"] * tand(0.5 * asind(r["Sa1"] * sind(r["V"]) ** 2 / r["D1"])) + ha * m
    dr = 1.67 * m
    if p["rollers"]:
        series = roller_series()
        dr = next((d for d in series if d >= dr), series[-1])
    r["Dr"] = dr
    r["AlfR"] = asind(sind(20) * cosd(r["V"])) if worm == "ZA" else 20.0
    r["Mr"] = r["D1"] - cosd(r["V"]) * (r["P1"] - s * m) / tand(r["AlfR"]) + (1 / sind(r["AlfR"]) + 1) * dr
    r["AlfT"] = atand(tand(alfx) / cosd(r["V"]))
    at = r["AlfT"]
    r["E"] = (math.sqrt(r["Da2"] ** 2 - (r["D2"] * cosd(at)) ** 2) - sind(at) * r["D2"]
              + 2 * m * (ha - x) / sind(at)) / (cosd(at) * 2 * math.pi * m)
    r["Fi2"] = asind(b2 / (r["Da1"] - 0.5 * m))
    r["Xmin"] = (1 + c2) - z2 * sind(alfx) ** 2 / 2
    r["AwMax"] = (0.55 * z2 - 0.64 - 0.024 * math.radians(alfx)) * m + 0.5 * r["Da1"]
    r["Lmin"] = 1.2 * r["D1"] / cosd(r["V"])
    lines = []
    flag1 = x > r["Xmin"]
    if not flag1:
        lines.append("Подрезание зубьев червячного колеса")
    flag2 = not aw > r["AwMax"]
    if not flag2:
        lines.append("Заострение зубьев червячного колеса")
    if r["E"] <= 1.2:
        lines.append("Коэффициент перекрытия < 1.2")
    return r, flag1, flag2, lines


CASES = [
    # Worked example of the method: ZA, by shift coefficient, no roller table, lengths as proposed.
    dict(name="reference", Z1=2, Z2=40, M=5.0, Q=10.0, variant="vcX", X=0.0, Aw=0.0, Alfx=20.0, Ha=1.0,
         S=1.571, C2=0.2, Rof1=0.3, TypeWorm="ZA", rollers=False, dialog="fields"),
    # ZI by centre distance (x = 0.496), four threads, the installed roller catalogue, 22 deg 30 min,
    # lengths confirmed as the dialog's 3-decimal fields show them (B2 61.2045 -> 61.205).
    dict(name="zi_by_aw", Z1=4, Z2=50, M=6.3, Q=12.5, variant="vcAw", X=0.0, Aw=200.0, Alfx=22.5, Ha=1.0,
         S=1.414, C2=0.2, Rof1=0.2, TypeWorm="ZI", rollers=True, dialog="fields"),
    # ZN1 with a lead angle above 26 deg 34 min, a shift that undercuts the wheel teeth, the dialog
    # cancelled.
    dict(name="zn1_steep", Z1=4, Z2=31, M=8.0, Q=7.1, variant="vcX", X=-0.6, Aw=0.0, Alfx=20.0, Ha=1.0,
         S=1.571, C2=0.25, Rof1=0.3, TypeWorm="ZN1", rollers=True, dialog="cancel"),
]

NAMES = ["U", "X", "Aw", "D1", "D2", "Dw1", "V", "Vw", "B1", "B2", "Fi2", "Vb", "Db", "C1", "H1", "Ha1", "Da1",
         "Da2", "Df1", "Dam2", "Ra2", "Rf2", "Rf1", "P1", "Pz1", "Sa1", "Ha1_", "Dr", "Mr", "E", "Lmin", "AlfR",
         "AlfT", "Xmin", "AwMax"]

# Report variables in the order of the calculation sheet: name and form (int, fixed, dms, text, flag).
REPORT = [("Z1", "int"), ("Z2", "int"), ("M", "fixed"), ("Q", "fixed"), ("TypeWorm", "text"),
          ("TypeMachining", "text"), ("Alfx", "dms"), ("Ha", "fixed"), ("S", "fixed"), ("Rof1", "fixed"),
          ("C2", "fixed"), ("Gear_Step_1", "text"), ("Gear_Step_2", "text"), ("X", "fixed"), ("Aw", "fixed"),
          ("U", "fixed"), ("D1", "fixed"), ("D2", "fixed"), ("Dw1", "fixed"), ("V", "dms"), ("Vw", "dms"),
          ("Vb", "dms"), ("Db", "fixed"), ("H1", "fixed"), ("Ha1", "fixed"), ("Da1", "fixed"), ("Da2", "fixed"),
          ("Dam2", "fixed"), ("B1", "fixed"), ("B2", "fixed"), ("Rf1", "fixed"), ("Ra2", "fixed"),
          ("Rf2", "fixed"), ("Fi2", "dms"), ("P1", "fixed"), ("Pz1", "fixed"), ("Sa1", "fixed"),
          ("Ha1_", "fixed"), ("Dr", "fixed"), ("Mr", "fixed"), ("Flag_1", "flag"), ("Flag_2", "flag"),
          ("E", "fixed"), ("Lmin", "fixed")]


def fixed3(v):
    from decimal import Decimal, ROUND_HALF_UP
    return str(Decimal(repr(v)).quantize(Decimal("0.001"), rounding=ROUND_HALF_UP))


def dms(v):
    from fractions import Fraction
    a = Fraction(v)  # exact: the truncations see the products unrounded
    d = int(a)
    m = int((a - d) * 60)
    sec = int((a - d) * 3600 - 60 * m)
    return f"{d:>3}°{m:02}'{sec:02}\""


def report_texts(c, texts):
    r, f1, f2, _ = geometry(c)
    values = dict(c, **r, Flag_1=f1, Flag_2=f2)
    values.update(texts)
    out = []
    for name, form in REPORT:
        v = values[name]
        if form == "int":
            out.append((name, str(v)))
        elif form == "fixed":
            out.append((name, fixed3(v)))
        elif form == "dms":
            out.append((name, dms(v)))
        elif form == "flag":
            out.append((name, "  выполнено" if v else "невыполнено"))
        else:
            out.append((name, v))
    return out


if __name__ == "__main__":
    for c in CASES:
        r, f1, f2, lines = geometry(c)
        print(f"// {c['name']}: Flag_1 {str(f1).lower()}, Flag_2 {str(f2).lower()}, findings {lines}, "
              f"B1 before rounding {r['B1 unrounded']!r}")
        for n in NAMES:
            print(f'    {{"{n}", &GeomResult::{n}, {r[n]!r}}},')
    print("// report of zi_by_aw")
    texts = {"TypeWorm": "ZI ", "TypeMachining": "шлифование", "Gear_Step_1": "7-C", "Gear_Step_2": "8-7-7-Ba"}
    for name, text in report_texts(CASES[1], texts):
        text = text.replace('"', '\\"')
        print(f'    {{"{name}", "{text}"}},')
