#!/usr/bin/env python3
"""korvex-calc and the files and streams around it, run as a user runs it.

  check_calc_files.py KORVEX_CALC MODULE_DIR FIXTURES SCRATCH

Groups of cases, each named when it fails:
  full      every command with its standard output on /dev/full ends with exit 1 and says so
  same      an output that is the input data file (any spelling, a link, a second hard link) is
            refused with exit 2 and the input stays byte for byte; with --host it is the host's flow
  utf8      a command-line text that is not UTF-8 is refused with exit 2; the JSON document is valid
            UTF-8 and strict JSON whatever bytes the data file's texts or --set values hold
  unread    a data file that cannot be read whole (a FIFO, a folder, beyond 64 MiB) is refused with
            exit 2 and the reason; /dev/stdin redirected from a regular file is read
"""
import json
import os
import shutil
import subprocess
import sys

calc, module_dir, fixtures, scratch = sys.argv[1:5]
failures = []


def run(args, stdin=None, stdout=subprocess.PIPE, timeout=60):
    return subprocess.run([calc] + args, stdin=stdin, stdout=stdout, stderr=subprocess.PIPE,
                          timeout=timeout, env=dict(os.environ, KORVEX_LANG="ru"))


def check(name, cond, detail=""):
    if not cond:
        failures.append(f"{name}: {detail}")


def err_text(r):
    return r.stderr.decode("utf-8", "replace")


shutil.rmtree(scratch, ignore_errors=True)
os.makedirs(scratch)
reference = os.path.join(fixtures, "first.korvex_dat")
md = ["--module-dir", module_dir]


def fresh_copy(name):
    path = os.path.join(scratch, name)
    shutil.copyfile(reference, path)
    return path


# --- full: every command of the usage, its output lost on a full device --------------------------
commands = {
    "geometry": [reference] + md + ["--json"],
    "strength": [reference] + md,
    "thermal": [reference] + md + ["--json"],
    "oils": md,
    "materials": md + ["--json"],
    "design": ["--torque", "500", "--speed", "1500", "--ratio", "20", "--group", "1", "--sigma-h", "200",
               "--sigma-f", "70", "--top", "2"] + md,
    "drawing": [reference, "--dxf", os.path.join(scratch, "full.dxf")] + md,
}
usage = err_text(run([]))
listed = {line.split()[1] for line in usage.splitlines()
          if line.startswith("  korvex-calc ") and not line.split()[1].startswith("--")}
if "model" in listed:  # built with the CAD kernel only
    commands["model"] = [reference, "--step", os.path.join(scratch, "full.step"), "--steps", "1"] + md
check("full: every command has a case", listed <= set(commands), f"no case for {sorted(listed - set(commands))}")
with open("/dev/full", "wb") as full:
    for name, args in list(commands.items()) + [("--version", []), ("--help", [])]:
        args = [name] + args if not name.startswith("--") else [name]
        r = run(args, stdout=full)
        check(f"full: {name}", r.returncode == 1 and "не удалось записать стандартный вывод" in err_text(r),
              f"exit {r.returncode}, stderr {err_text(r)!r}")

# --- same: the output is the input data file ------------------------------------------------------
data = fresh_copy("same.korvex_dat")
original = open(data, "rb").read()
os.symlink("same.korvex_dat", os.path.join(scratch, "link.korvex_dat"))
os.link(data, os.path.join(scratch, "hard.korvex_dat"))
os.makedirs(os.path.join(scratch, "sub"))
spellings = {
    "the same path": data,
    "another spelling": os.path.join(scratch, "sub", "..", "same.korvex_dat"),
    "a symbolic link": os.path.join(scratch, "link.korvex_dat"),
    "a second hard link": os.path.join(scratch, "hard.korvex_dat"),
}
for how, target in spellings.items():
    for command, option, message in [("geometry", "--result-file", "файл результатов --result-file"),
                                     ("strength", "--result-file", "файл результатов --result-file"),
                                     ("thermal", "--result-file", "файл результатов --result-file"),
                                     ("drawing", "--dxf", "файл чертежа --dxf"),
                                     ("drawing", "--pdf", "файл чертежа --pdf")] + \
            ([("model", "--step", "файл модели --step")] if "model" in listed else []):
        r = run([command, data, option, target] + md)
        check(f"same: {command} {option} on {how}",
              r.returncode == 2 and message + " совпадает с файлом исходных данных" in err_text(r)
              and open(data, "rb").read() == original, f"exit {r.returncode}, stderr {err_text(r)!r}")
# The design search reads its catalogues from the module folder: a data file is never written
# over one of them.
catalogues = os.path.join(scratch, "catalogues")
shutil.copytree(module_dir, catalogues, ignore=shutil.ignore_patterns("*.so", "korvex*", "help", "translations"))
for table in ("gear_aw.dbf", "gear_b02.dbf", "gear_b17.DBF", "materials.dbf"):
    path = os.path.join(catalogues, table)
    before = open(path, "rb").read()
    r = run(["design"] + commands["design"][:-2] + ["--module-dir", catalogues, "--write-datafile", path])
    check(f"same: design --write-datafile on {table}",
          r.returncode == 2 and "файл --write-datafile совпадает с каталогом " + path in err_text(r)
          and open(path, "rb").read() == before, f"exit {r.returncode}, stderr {err_text(r)!r}")

# With --host the result file is the data file on purpose: CalcData first, the initial data kept.
host = fresh_copy("host.korvex_dat")
r = run(["thermal", host, "--result-file", host, "--host"] + md)
written = open(host, "rb").read()
check("same: --host may name the data file", r.returncode == 0 and written.startswith(b"[CalcData]\r\n")
      and b"[IniResourceData]" in written and b"Mater_Gears=" in written, f"exit {r.returncode} {err_text(r)!r}")

# --- utf8: bytes that are not UTF-8, hostile texts in every string member -------------------------
design_request = ["design", "--torque", "500", "--speed", "1500", "--ratio", "20", "--group", "1", "--sigma-h", "200",
                  "--sigma-f", "70"]
for label, args in [("--set value", [b"geometry", reference.encode(), b"--set", "IniStrengthData.Mater_Gears=Бр".encode() + b"\xff"]),
                    ("design --accuracy", [a.encode() for a in design_request] + [b"--accuracy", b"7-\xc0\xaf"]),
                    ("an overlong slash", [b"geometry", reference.encode(), b"--set", b"SubjectCalc.S1=\xc0\xaf"]),
                    ("a lone surrogate", [b"geometry", reference.encode(), b"--set", b"SubjectCalc.S1=\xed\xa0\x80"]),
                    ("a file name", [b"geometry", os.path.join(scratch, "x").encode() + b"\xe9.korvex_dat"])]:
    r = subprocess.run([calc.encode()] + args + [a.encode() for a in md], stdout=subprocess.PIPE,
                       stderr=subprocess.PIPE, timeout=60)
    check(f"utf8: {label} refused", r.returncode == 2 and "не является текстом в кодировке UTF-8" in err_text(r)
          and r.stdout == b"", f"exit {r.returncode}, stderr {err_text(r)!r}")

# Every text key of the data file, through the file's own bytes (Windows-1251: every byte is a
# character, 0x98 none) and through --set (valid UTF-8 of every awkward kind).
text_keys = [("SubjectCalc", "S1"), ("IniData", "DegreeOfAccuracy_1"), ("IniData", "DegreeOfAccuracy_2"),
             ("IniStrengthData", "Mater_Gears"), ("IniResourceData", "Mark_Oil")]
hostile_bytes = bytes(range(1, 32)).replace(b"\r", b"").replace(b"\n", b"") + b'"\\/\x7f\x98' + bytes(range(0x80, 0x100))
hostile_text = "q\"\\/\x01\x1f\x7f\u2028\u2029\ufffd\uffff\U0001F600</script>{}[]"
raw = open(reference, "rb").read()


def strings_of(doc):
    if isinstance(doc, dict):
        for k, v in doc.items():
            yield k
            yield from strings_of(v)
    elif isinstance(doc, list):
        for v in doc:
            yield from strings_of(v)
    elif isinstance(doc, str):
        yield doc


for section, key in text_keys:
    lines = raw.split(b"\r\n")
    lines = [(l.split(b"=")[0] + b"=" + b"X" + hostile_bytes) if l.split(b"=")[0] == key.encode() else l for l in lines]
    path = os.path.join(scratch, f"hostile-{key}.korvex_dat")
    open(path, "wb").write(b"\r\n".join(lines))
    for how, args in [("file bytes", [path]), ("--set", [reference, "--set", f"{section}.{key}={hostile_text}"])]:
        r = run(["thermal"] + args + md + ["--json"])
        try:
            doc = json.loads(r.stdout.decode("utf-8", "strict"))
            ok = r.returncode in (0, 1) and doc["format"].startswith("korvex-calc/")
            texts = list(strings_of(doc))
            if how == "--set" and key in ("S1", "Mater_Gears"):  # shown as given; the others are parsed
                ok = ok and any("\U0001F600</script>" in t for t in texts)
            check(f"utf8: {key} hostile through {how}", ok, f"exit {r.returncode}")
        except (UnicodeDecodeError, ValueError, KeyError) as e:
            check(f"utf8: {key} hostile through {how}", False, f"{e}; stdout {r.stdout[:200]!r}")

# --- unread: data files that cannot be read whole -------------------------------------------------
fifo = os.path.join(scratch, "fifo.korvex_dat")
os.mkfifo(fifo)
big = os.path.join(scratch, "big.korvex_dat")
with open(big, "wb") as f:
    f.write(raw)
    f.truncate((64 << 20) + 1)  # sparse: no 64 MiB written
for label, path, reason in [("a FIFO", fifo, "это не обычный файл"),
                            ("a folder", scratch, "это не обычный файл"),
                            ("beyond 64 MiB", big, "байт больше предельного")]:
    for command in ("geometry", "strength", "thermal", "drawing"):
        extra = ["--dxf", os.path.join(scratch, "x.dxf")] if command == "drawing" else []
        r = run([command, path] + extra + md, timeout=20)
        check(f"unread: {command} on {label}", r.returncode == 2 and "не читается: " in err_text(r) and reason in err_text(r),
              f"exit {r.returncode}, stderr {err_text(r)!r}")
direct = run(["thermal", reference] + md + ["--json"])
with open(reference, "rb") as f:
    redirected = run(["thermal", "/dev/stdin"] + md + ["--json"], stdin=f)
check("unread: /dev/stdin from a regular file is read", redirected.returncode == 0 and
      redirected.stdout.replace(b"/dev/stdin", reference.encode()) == direct.stdout, err_text(redirected))
piped = subprocess.run(f"cat '{reference}' | '{calc}' geometry /dev/stdin --module-dir '{module_dir}'", shell=True,
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=20)
check("unread: /dev/stdin from a pipe is refused", piped.returncode == 2 and b"\xd0\xbd\xd0\xb5 \xd1\x87" in piped.stderr,
      piped.stderr.decode("utf-8", "replace"))

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("all cases passed")
