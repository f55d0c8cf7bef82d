#!/usr/bin/env python3
"""Reference figures for the table of test_thermal_calc.cpp, worked out straight from the handbook formulas
of the thermal check (independently of the C++ code). Run: python3 reference_thermal.py"""
import math

def deg(x): return math.radians(x)

def friction(group, hrc, vs):
    table = {(1, True): (-17.044, -65.174, 1.0735e-3, 1.0443),
             (1, False): (-17.714, -83.251, 937.3e-6, 1.0542),
             (2, True): (-26.867, 12.03, 1.65e-3, 1.0721),
             (2, False): (-26.867, 12.03, 1.65e-3, 1.0721),
             (3, True): (-26.511, 25.483, 1.8509e-3, 1.0725),
             (3, False): (-28.512, -89.937, 3.7338e-3, 1.0872)}
    a, b, c, d = table[(group, hrc >= 45)]
    return math.log(a * 1e-3 * math.log(vs) + b * 1e-6 / vs + c * vs + d)

def general(c, t):
    s = -54.338e-3 * t * t - 809.74 * math.log(t) + 3.6102e3 / t + 19.101 * t + 2.3274e3
    return c['Vt100'] + (c['Vt50'] - c['Vt100']) / 50 * s

def oil(c, t):
    return math.exp(c['A'] * t * t + c['B'] * math.log(t) + c['C'] / t + c['D'] * t + c['E'])

def thermal(c):
    vs = math.pi * c['Dw1'] * c['NVed'] / (6e4 * math.cos(deg(c['Vw'])))
    fpr = friction(c['group'], c['hrc'], vs)
    v1 = math.pi * c['Dw1'] * c['NVed'] / 6e4
    fan = c['fan']
    if fan:
        vvent = math.pi * c['DVent'] * c['NVed'] / 6e4
        ktvent = 2.25 * 0.1 * math.sqrt(vvent ** 3) + 10.5
    phi = math.degrees(math.atan(fpr))
    kpdz = math.tan(deg(c['Vw'])) / math.tan(deg(c['Vw'] + phi))
    oil_law = c['Vt50'] == c['rVt50'] and c['Vt100'] == c['rVt100']
    tr, kpd, passes = 50.0, c['Kpd_Op'] * kpdz, 0
    while True:
        tp = tr
        passes += 1
        pw1 = c['Th'] * c['NVed'] / (9.55e3 * c['U'] * kpd)
        vtr = oil(c, tr) if oil_law else general(c, tr)
        if tr > 110 and vtr > c['Vt100']:
            vtr = general(c, tr)
            if vtr > 50: vtr = 1
        vtr = max(vtr, 1)
        kpdm = 1 - 0.75 * v1 * c['B1'] * math.sqrt(vtr * v1) / (1e6 * pw1)
        kpdv = 1 - 45 * (1e-3 * c['DVent']) ** 5 * (c['NVed'] / 1500) ** 3 / pw1 if fan else 1
        kpd = c['Kpd_Op'] * kpdz * kpdm * kpdv
        if fan:
            q = (c['Ssv'] - c['SVent']) * c['Kt'] + c['SVent'] * ktvent
        else:
            q = c['Kt'] * c['Ssv']
        tr = min(c['T0'] + 1e3 * (1 - kpd) * pw1 / q, 300)
        if abs(tp - tr) < 1 or passes >= 1000: break
    wl = 1e3 * (1 - kpd) * pw1
    qh = 0.5 * c['Kt'] * c['Ssv'] * (90 - c['T0'])
    timer = -1 if qh >= wl else (0.5 * c['Gr'] + 1.67 * c['Gm']) * (90 - c['T0']) / (3.6 * (wl - qh))
    return dict(Vs=vs, Fpr=fpr, KpdZ=kpdz, Kpd=kpd, Pw1=pw1, Tr=tr, Vtr=vtr, TimeR=timer,
                passes=passes)

# A worm pair of module 8: Z1 = 2, q = 10, Z2 = 40, Aw = 200 mm, Dw1 = 80 mm; tin bronze rim on
# a hardened worm; catalogue oil of class 220.
base = dict(Dw1=80.0, Vw=11.309932474020215, NVed=1450.0, Th=1000.0, U=20.0, B1=100.0,
            group=1, hrc=50, Kpd_Op=0.99, Kt=13.1, T0=20.0, Ssv=1.0, SVent=0.3, DVent=224.0,
            Gr=120.0, Gm=6.0, Vt50=125.6, Vt100=18.13, rVt50=125.6, rVt100=18.13,
            A=36.961534413344e-6, B=-2.990691277238, C=-33.214614475594,
            D=-9.359039763458e-3, E=17.569419897690, fan=False)
cases = {
    'no fan, oil law': dict(),
    'fan, oil law': dict(fan=True),
    'no fan, general law': dict(Vt50=130.0),
    'fan, cast iron soft worm': dict(fan=True, group=3, hrc=40),
    'small housing, capped': dict(Ssv=0.05, SVent=0.015),
    'large housing, never 90': dict(Ssv=20.0, SVent=6.0),
    'capped, general law below 1': dict(Ssv=0.05, Vt50=130.0),
    # an oil law that stays above Vt100 past 110 degC hands over to the general law, whose
    # value above 50 is replaced by 1 (viscosities inverted on purpose to reach that branch)
    'capped, law above Vt100': dict(Ssv=0.05, Vt50=10.0, Vt100=60.0, rVt50=10.0, rVt100=60.0,
                                    A=0.0, B=0.0, C=0.0, D=0.0, E=math.log(100.0)),
    # the same oil in a housing that settles just below 110 degC keeps its own viscosity of 100
    # although it lies above Vt100: the hand-over starts only past 110 degC
    'settles below 110, law above Vt100': dict(Ssv=0.78, Vt50=10.0, Vt100=60.0, rVt50=10.0,
                                               rVt100=60.0, A=0.0, B=0.0, C=0.0, D=0.0,
                                               E=math.log(100.0)),
    # the same kind of oil keeps the temperature jumping across 110 degC: the bound of 1000
    # passes ends the iteration and its last temperature stands
    'never settles': dict(Th=20.0, B1=300.0, Ssv=0.05, Vt50=10.0, Vt100=60.0, rVt50=10.0,
                          rVt100=60.0, A=0.0, B=0.0, C=0.0, D=0.0, E=math.log(400.0)),
}
# The data files of the korvex-calc tests (tests/fixtures/thermal): the same pair through the
# geometry, whose proposed worm length is B1 = 170 mm.
cli_cases = {
    'first.korvex_dat': dict(B1=170.0),
    'fan.korvex_dat': dict(B1=170.0, fan=True),
}
import sys
if '--cli' in sys.argv:
    cases = cli_cases
for name, over in cases.items():
    c = dict(base); c.update(over)
    r = thermal(c)
    if '--cpp' in sys.argv:  # rows of the table in test_thermal_calc.cpp
        print('{"%s", %s, ' % (name, r['passes']) + ', '.join('%.17g' % r[k] for k in
              ('Vs', 'Fpr', 'KpdZ', 'Kpd', 'Pw1', 'Tr', 'Vtr', 'TimeR')) + '},')
        continue
    print(name)
    for k, v in r.items(): print('  %-6s %r' % (k, v))
