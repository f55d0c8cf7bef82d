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
import subprocess
import sys

try:
    import ezdxf
except ImportError:
    sys.exit("python3-ezdxf is not installed (scripts/deps installs it)")

# name in the dimension's text -> member of the "geometry" object of korvex-calc geometry --json
SIZES = {"aw": "Aw", "b1": "B1", "da1": "Da1", "daM2": "Dam2", "da2": "Da2", "d2": "D2",
         "b2": "B2", "d1": "D1"}
# the layers with their line types, and the entity types each holds in model space
LAYERS = {
    "CONTOUR": ("CONTINUOUS", {"CIRCLE", "ARC", "POLYLINE", "LINE"}),
    "THIN": ("CONTINUOUS", {"LINE"}),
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
    measured = {}
    for e in msp:
        layer = e.dxf.layer
        seen.add(layer)
        check(layer in LAYERS and e.dxftype() in LAYERS[layer][1], f"{data}: {e.dxftype()} on layer {layer}")
        if e.dxftype() == "DIMENSION":
            text = e.dxf.text
            check(text.endswith(" = <>"), f"{data}: dimension text {text!r} does not show the measured value")
            name = text[: -len(" = <>")]
            measured[name] = e.get_measurement()
            block = doc.blocks.get(e.dxf.geometry)
            shown = [t.dxf.text for t in block if t.dxftype() == "TEXT"] if block else []
            check(shown == [f"{name} = {geometry[SIZES.get(name, name)]:.3f}"] if name in SIZES else False,
                  f"{data}: dimension {name} shows {shown}")
    check(seen == set(LAYERS), f"{data}: layers in use {sorted(seen)}")
    check(set(measured) == set(SIZES), f"{data}: dimensions {sorted(measured)}")
    for name, member in SIZES.items():
        if name in measured:
            check(math.isclose(measured[name], geometry[member], rel_tol=0, abs_tol=1e-9),
                  f"{data}: {name} measures {measured[name]!r}, the geometry gives {geometry[member]!r}")

    # The drawing is at 1:1: the wheel's outside circle has the radius daM2/2.
    hidden = [e for e in msp if e.dxftype() in ("CIRCLE", "ARC") and e.dxf.layer == "HIDDEN"]
    check(len(hidden) == 1 and math.isclose(hidden[0].dxf.radius, geometry["Dam2"] / 2, abs_tol=1e-9),
          f"{data}: the wheel's outside circle is not at 1:1")
    texts = [e.dxf.text for e in msp if e.dxftype() == "TEXT"]
    check("Вид вдоль оси колеса" in texts and "Вид вдоль оси червяка" in texts,
          f"{data}: the captions of the views read {texts}")


def main():
    calc, fixtures, out_dir, *files = sys.argv[1:]
    os.makedirs(out_dir, exist_ok=True)
    for data in files:
        check_file(calc, fixtures, out_dir, data)
    for f in failures:
        print("FAIL:", f)
    if failures:
        sys.exit(1)
    print(f"{len(files)} drawings read back: audit clean, layers, dimensions and scale as calculated")


if __name__ == "__main__":
    main()
