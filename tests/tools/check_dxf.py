#!/usr/bin/env python3
"""The drawing korvex-calc writes as DXF, read back by an independent reader (ezdxf, Debian's
python3-ezdxf): the reader's audit finds nothing to report or repair, the file is in millimetres,
every entity sits on its layer, the layers have their line types, and the dimensions measure
the sizes korvex-calc geometry --json gives for the same data file.

    check_dxf.py KORVEX_CALC FIXTURES_DIR OUT_DIR DATAFILE...
"""
import json
import math
import os
import random
import re
import subprocess
import sys

try:
    import ezdxf
except ImportError:
    sys.exit("python3-ezdxf is not installed (scripts/deps installs it)")

# the sizes the drawings dimension -> member of the "geometry" object of korvex-calc geometry
# --json, with the kind of each: "" a length, "%%c" a diameter (the DXF code of its sign), "R" a
# radius, as the dimension's text writes it before the measured value "<>"
SIZES = {"aw": "Aw", "b1": "B1", "da1": "Da1", "daM2": "Dam2", "da2": "Da2", "d2": "D2",
         "b2": "B2", "d1": "D1", "df1": "Df1", "df2": "Df2", "ra2": "Ra2"}
KIND = {"aw": "", "b1": "", "b2": "", "p1": "", "ra2": "R"}
SHEET_SIZES = {"pair": set(SIZES), "worm": {"b1", "da1", "d1", "df1", "p1"},
               "wheel": {"b2", "daM2", "da2", "d2", "df2", "ra2"}}


def shows_size(shown, sign, value):
    """Whether the text writes the size as a drawing does: the sign, three decimals at most
    without trailing zeros after a decimal comma, rounded (a half of the last decimal either way:
    65.1225 is 65.12249999999997 in binary)."""
    m = re.fullmatch(re.escape(sign) + r"([1-9][0-9]*|0)(,[0-9]{0,2}[1-9])?", shown)
    return bool(m) and abs(float(shown[len(sign):].replace(",", ".")) - value) <= 0.0005 + 1e-9


def dimensions(doc, data, sheet, geometry):
    """The sizes the dimension entities measure, each matched to the one of the sheet's sizes of
    its kind and value; their blocks show the sign and the value as the drawing writes it."""
    found = {}
    for e in doc.modelspace():
        if e.dxftype() != "DIMENSION":
            continue
        text = e.dxf.text
        check(text in ("<>", "%%c<>", "R<>"), f"{data} {sheet}: dimension text {text!r} does not show the measured value")
        sign = text[:-2]
        value = e.get_measurement()
        match = [n for n in sorted(SHEET_SIZES[sheet]) if n not in found and KIND.get(n, "%%c") == sign
                 and math.isclose(value, geometry[SIZES.get(n, "P1")], rel_tol=0, abs_tol=1e-9)]
        check(match, f"{data} {sheet}: dimension {text!r} measures {value!r}, no size of the geometry")
        if match:
            found[match[0]] = value
        block = doc.blocks.get(e.dxf.geometry)
        texts = [t for t in block if t.dxftype() == "TEXT"] if block else []
        shown = [t.dxf.text for t in texts]
        check(len(shown) == 1 and shows_size(shown[0], sign, value),
              f"{data} {sheet}: dimension {text!r} of {value!r} shows {shown}")
        # the reader turns the code into its diameter sign
        if sign == "%%c" and texts:
            check(texts[0].plain_text().startswith("Ø"), f"{data} {sheet}: the reader shows {texts[0].plain_text()!r}")
    return found
# the layers with their line types, and the entity types each holds in model space
LAYERS = {
    "CONTOUR": ("CONTINUOUS", {"CIRCLE", "ARC", "POLYLINE", "LINE"}),
    "THIN": ("CONTINUOUS", {"LINE", "CIRCLE"}),
    "HIDDEN": ("DASHED", {"CIRCLE", "ARC"}),
    "CENTER": ("CENTER", {"LINE", "CIRCLE", "ARC"}),
    "DIMENSIONS": ("CONTINUOUS", {"DIMENSION"}),
    "TEXT": ("CONTINUOUS", {"TEXT"}),
}

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def run(args, cwd):
    p = subprocess.run(args, cwd=cwd, capture_output=True, text=True)
    if p.returncode != 0:
        sys.exit(f"{' '.join(args)}: exit {p.returncode}\n{p.stdout}\n{p.stderr}")
    return p.stdout


def check_file(calc, fixtures, out_dir, data):
    geometry = json.loads(run([calc, "geometry", data, "--module-dir", ".", "--json"], fixtures))["geometry"]
    dxf = os.path.join(out_dir, os.path.splitext(data)[0] + ".dxf")
    if os.path.exists(dxf):
        os.remove(dxf)
    run([calc, "drawing", data, "--module-dir", ".", "--dxf", dxf], fixtures)

    doc = ezdxf.readfile(dxf)
    auditor = doc.audit()
    for e in auditor.errors + auditor.fixes:
        failures.append(f"{data}: audit: {e.message}")
    check(doc.header.get("$INSUNITS") == 4, f"{data}: units are not millimetres")
    for name, (linetype, _) in LAYERS.items():
        check(name in doc.layers, f"{data}: no layer {name}")
        if name in doc.layers:
            check(doc.layers.get(name).dxf.linetype.upper() == linetype, f"{data}: layer {name} not {linetype}")

    msp = doc.modelspace()
    seen = set()
    for e in msp:
        layer = e.dxf.layer
        seen.add(layer)
        check(layer in LAYERS and e.dxftype() in LAYERS[layer][1], f"{data}: {e.dxftype()} on layer {layer}")
    check(seen == set(LAYERS), f"{data}: layers in use {sorted(seen)}")
    measured = dimensions(doc, data, "pair", geometry)
    check(set(measured) == set(SIZES), f"{data}: dimensions {sorted(measured)}")

    # The model is at 1:1: the wheel's outside circle, its visible contour, has the radius daM2/2.
    contour = [e for e in msp if e.dxftype() in ("CIRCLE", "ARC") and e.dxf.layer == "CONTOUR"
               and math.isclose(e.dxf.radius, geometry["Dam2"] / 2, abs_tol=1e-9)]
    check(len(contour) >= 1, f"{data}: the wheel's outside circle is not on the contour layer at 1:1")
    texts = [e.dxf.text for e in msp if e.dxftype() == "TEXT"]
    check("Вид вдоль оси колеса" in texts and "Вид вдоль оси червяка" in texts,
          f"{data}: the captions of the views read {texts}")


# symbol of a table row -> member of "geometry" (numbers with 3 decimals, counts as integers)
TABLE = {"m": "M", "z1": "Z1", "z2": "Z2", "x": "X", "aw": "Aw", "d1": "D1", "d2": "D2", "pz1": "Pz1",
         "sa1": "Sa1", "ha1": "Ha1_", "M1": "Mr", "D": "Dr"}


def drawn_number(v):
    """A number of the table as the drawing writes it: three decimals at most, no trailing
    zeros, the decimal comma ("5", "125,4", "7,702"); "0" for one that rounds to zero."""
    t = f"{v:.3f}".rstrip("0").rstrip(".")
    return "0" if t == "-0" else t.replace(".", ",")


def plain(text):
    """A TEXT's characters, the escapes \\U+XXXX of those Windows-1251 has no byte for decoded."""
    return re.sub(r"\\U\+([0-9A-Fa-f]{4})", lambda m: chr(int(m.group(1), 16)), text)


# Advances in capital heights of the characters narrower or wider than the rest, after Arial's
# widths (the font the drawing's text style names), rounded up.
ADVANCE = {**{c: 0.42 for c in " .,:;'!|"}, **{c: 0.6 for c in "-°\"()*"}, "=": 0.85, "+": 0.85,
           **{c: 1.36 for c in "ЖШЩЫЮМMW"}, **{c: 1.15 for c in "жшщыюмmw"}}


def text_boxes(msp):
    """The boxes of the TEXT entities (upright or turned a quarter turn), from their height and
    an advance of one height per character: wider than any sans font writes them."""
    boxes = []
    for t in msp:
        if t.dxftype() != "TEXT":
            continue
        x, y = t.dxf.insert.x, t.dxf.insert.y
        h, w = t.dxf.height, 0.0
        for c in plain(t.dxf.text):
            w += ADVANCE.get(c, 0.8 if c.isdigit() or c.islower() else 1.0)
        w *= h * t.dxf.get("width", 1.0)  # a text condensed into its cell by its width factor
        if abs(t.dxf.get("rotation", 0) - 90) < 1e-9:
            boxes.append((plain(t.dxf.text), x - h, y, x + 0.25 * h, y + w))
        else:
            boxes.append((plain(t.dxf.text), x, y - 0.25 * h, x + w, y + h))
    return boxes


def check_sheet(calc, fixtures, out_dir, data, sheet, geometry):
    dxf = os.path.join(out_dir, os.path.splitext(data)[0] + "-" + sheet + ".dxf")
    if os.path.exists(dxf):
        os.remove(dxf)
    run([calc, "drawing", data, "--module-dir", ".", "--sheet", sheet, "--dxf", dxf], fixtures)
    doc = ezdxf.readfile(dxf)
    auditor = doc.audit()
    for e in auditor.errors + auditor.fixes:
        failures.append(f"{data} {sheet}: audit: {e.message}")
    msp = doc.modelspace()
    found = dimensions(doc, data, sheet, geometry)
    # every size of the sheet dimensioned (the worm's axial pitch where its profile is drawn)
    check(set(found) | {"p1"} >= SHEET_SIZES[sheet] and set(found) >= SHEET_SIZES[sheet] - {"p1"},
          f"{data} {sheet}: dimensions {sorted(found)}")
    # the table: the texts of a row stand on one baseline; its symbol names the JSON member
    rows = {}
    for t in msp:
        if t.dxftype() == "TEXT" and t.dxf.layer == "TEXT":
            rows.setdefault(round(t.dxf.insert.y, 6), []).append((t.dxf.insert.x, plain(t.dxf.text)))
    found = set()
    for cells in rows.values():
        cells.sort()
        if len(cells) != 3 or cells[1][1] not in TABLE:
            continue
        symbol, value = cells[1][1], cells[2][1]
        member = TABLE[symbol]
        source = geometry if member in geometry else geometry_text["inputs"]
        want = str(source[member]) if member in ("Z1", "Z2") else drawn_number(source[member])
        check(value == want, f"{data} {sheet}: table {symbol} = {value!r}, the geometry gives {want!r}")
        found.add(symbol)
    wanted = {"worm": {"m", "z1", "z2", "aw", "d1", "pz1", "sa1", "ha1", "M1", "D"},
              "wheel": {"m", "z1", "z2", "x", "aw", "d2"}, "pair": set()}[sheet]
    check(found == wanted, f"{data} {sheet}: table rows {sorted(found)}")
    for row in rows.values():
        texts = [t for _, t in row]
        if "Степень точности" in texts:
            want = geometry_text.get(sheet, "")
            check(want in texts, f"{data} {sheet}: accuracy {texts}")
    boxes = text_boxes(msp)
    for i, a in enumerate(boxes):
        for b in boxes[i + 1:]:
            if a[1] < b[3] and b[1] < a[3] and a[2] < b[4] and b[2] < a[4]:
                failures.append(f"{data} {sheet}: text {a[0]!r} over {b[0]!r}")


geometry_text = {}


WORM_TYPES = ["ZA", "ZI", "ZN1", "ZN2", "ZK1", "ZK2", "ZK3"]


def random_pairs(out_dir, count=16, seed=20270101):
    """Data files of `count` pairs drawn at random, the worm types in turn (every one of the
    seven at least twice), written into out_dir; their names."""
    rng = random.Random(seed)
    names = []
    for i in range(count):
        name = f"random-{i:02d}.korvex_dat"
        text = ("[SubjectCalc]\r\nS1=Random pair %d\r\n[IniData]\r\nVariantCalc=vcX\r\n"
                "Z1=%d\r\nZ2=%d\r\nM=%s\r\nQ=%s\r\nX=%.3f\r\nTypeWorm=%s\r\nTypeMach=tmToch\r\n"
                "Alfx=20.000000\r\nHa=1.000\r\nS=1.571\r\nC2=0.200\r\nRof1=0.300\r\n"
                "DegreeOfAccuracy_1=%s\r\nDegreeOfAccuracy_2=%s\r\n") % (
            i, rng.choice([1, 2, 4]), rng.randint(28, 77), rng.choice(["1.6", "2", "2.5", "3.15", "4", "5", "6.3", "8", "10"]),
            rng.choice(["8", "10", "12.5", "16"]), rng.uniform(-0.6, 0.6), WORM_TYPES[i % 7],
            rng.choice(["7-C", "8-B", "8-7-6-Ba"]), rng.choice(["7-C", "8-B", "9-D"]))
        with open(os.path.join(out_dir, name), "wb") as f:
            f.write(text.encode("cp1251"))
        names.append(name)
    return names


def main():
    calc, fixtures, out_dir, *files = sys.argv[1:]
    os.makedirs(out_dir, exist_ok=True)
    randoms, drawn = [], 0
    if files and files[0] == "--random":
        files = files[1:]
        randoms = random_pairs(out_dir, count=40)
    for data in files:
        check_file(calc, fixtures, out_dir, data)
        listing = json.loads(run([calc, "geometry", data, "--module-dir", ".", "--json"], fixtures))
        geometry = listing["geometry"]
        geometry_text["inputs"] = listing["inputs"]
        geometry_text["worm"] = listing["inputs"]["DegreeOfAccuracy_1"]
        geometry_text["wheel"] = listing["inputs"]["DegreeOfAccuracy_2"]
        for sheet in ("pair", "worm", "wheel"):
            check_sheet(calc, fixtures, out_dir, data, sheet, geometry)
    # the random pairs: read from the output folder, the module's catalogues from the fixtures
    drawn, types = 0, set()
    for data in randoms:
        if drawn == 16:
            break
        path = os.path.join(out_dir, data)
        p = subprocess.run([calc, "geometry", path, "--module-dir", ".", "--json"], cwd=fixtures,
                           capture_output=True, text=True)
        if p.returncode != 0:
            continue  # a pair the geometry stops at: no drawing to read
        listing = json.loads(p.stdout)
        drawn += 1
        types.add(listing["inputs"]["TypeWorm"])
        geometry_text["inputs"] = listing["inputs"]
        geometry_text["worm"] = listing["inputs"]["DegreeOfAccuracy_1"]
        geometry_text["wheel"] = listing["inputs"]["DegreeOfAccuracy_2"]
        for sheet in ("pair", "worm", "wheel"):
            check_sheet(calc, fixtures, out_dir, path, sheet, listing["geometry"])
    # the PDF of the wheel's drawing: one page of its sheet, its table's values in its text
    pdf = os.path.join(out_dir, "reference-wheel.pdf")
    if os.path.exists(pdf):
        os.remove(pdf)
    run([calc, "drawing", "reference.korvex_dat", "--module-dir", ".", "--sheet", "wheel", "--pdf", pdf], fixtures)
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout
    check(re.search(r"Pages:\s+1\n", info) and ("1191 x 842 pts" in info or "595 x 842 pts" in info),
          f"wheel PDF: {info}")
    text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True).stdout
    for want in ("Колесо червячное", "Масштаб", "ГОСТ 3675-81"):
        check(want in text, f"wheel PDF: no {want!r}")
    # the table's rows as the drawing writes its sizes: no trailing zeros, angles without zero parts
    for row in (r"Модуль\s+m\s+5\n", r"Число зубьев\s+z2\s+40\n", r"смещения червяка\s+x\s+0\n",
                r"Угол профиля\s+αx\s+20°\n", r"Межосевое расстояние\s+aw\s+125\n",
                r"Угол подъема витка\s+γ\s+11°18'35\"\n", r"Делительный диаметр\s+d2\s+200\n"):
        check(re.search(row, text), f"wheel PDF: no row {row!r}")
    if randoms:
        check(drawn == 16, f"only {drawn} random pairs completed")
        check(types == set(WORM_TYPES), f"worm types drawn: {sorted(types)}")
    for f in failures:
        print("FAIL:", f)
    if failures:
        sys.exit(1)
    print(f"{len(files)} pairs' drawings and {drawn} random pairs' (every worm type) read back: audit "
          "clean, layers, dimensions, table cells as calculated, no text over another")


if __name__ == "__main__":
    main()
