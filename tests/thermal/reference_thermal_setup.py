#!/usr/bin/env python3
"""Second, separately written check of the thermal calculation for test_thermal_setup_reference.cpp.

It starts one step earlier than reference_thermal.py: from the worm pair (module, diameter
quotient, thread count, tooth count, shift) rather than from Dw1 and Vw, reads the oil straight
from the built catalogue gear_b17.DBF with its own small dBase reader, applies the first set-up
of the thermal data (or, for data set up before, looks the oil's coefficients up by grade and
reference viscosities), rounds every input as the window's 3-decimal fields do, and then runs
the heat balance. Nothing here is shared with the program or with reference_thermal.py.

Run:  python3 reference_thermal_setup.py BUILD/bin/gear_b17.DBF
It prints the rows of the table in test_thermal_setup_reference.cpp.
"""
import math
import struct
import sys


# --- the catalogue, read as a dBase III table (CP866 text) --------------------------------
def read_dbf(path):
    with open(path, 'rb') as f:
        data = f.read()
    nrec, hlen, rlen = struct.unpack('<IHH', data[4:12])
    fields, pos = [], 32
    while data[pos] != 0x0D:
        name = data[pos:pos + 11].split(b'\0')[0].decode('ascii')
        fields.append((name, data[pos + 11:pos + 12].decode('ascii'), data[pos + 16]))
        pos += 32
    rows = []
    for i in range(nrec):
        rec = data[hlen + i * rlen:hlen + (i + 1) * rlen]
        off, row = 1, {}  # byte 0 is the deletion flag; deleted records count too
        for name, kind, width in fields:
            text = rec[off:off + width].decode('cp866').strip()
            row[name] = float(text.replace(',', '.')) if kind == 'N' else text
            off += width
        rows.append(row)
    return rows


def field3(x):
    """A value shown in a 3-decimal field and read back."""
    return float('%.3f' % x)


def preferred(x):
    """Preferred fan diameter: quarters below 10, halves below 50, whole numbers above."""
    whole = math.floor(x)
    frac = x - whole
    step = 0.25 if x < 10 else (0.5 if x < 50 else 1.0)
    return whole + step * math.floor(frac / step + 0.5)


def recommended(vs):
    for top, nu in ((1, 450), (2.5, 300), (5, 180), (10, 120), (15, 80), (25, 60)):
        if vs <= top:
            return nu
    return 45


# Friction coefficient of the mesh, Fpr = ln(a*1e-3*ln Vs + b*1e-6/Vs + c*Vs + d).
FRICTION = {'1 hard': (-17.044, -65.174, 1.0735e-3, 1.0443),
            '1 soft': (-17.714, -83.251, 0.9373e-3, 1.0542),
            '2': (-26.867, 12.03, 1.65e-3, 1.0721),
            '3 hard': (-26.511, 25.483, 1.8509e-3, 1.0725),
            '3 soft': (-28.512, -89.937, 3.7338e-3, 1.0872)}


def friction_row(group, hrc):
    if group == 2:
        return FRICTION['2']
    return FRICTION['%d %s' % (group, 'hard' if hrc >= 45 else 'soft')]


def nu_general(t, nu50, nu100):
    s = (-0.054338 * t ** 2 - 809.74 * math.log(t) + 3610.2 / t + 19.101 * t + 2327.4)
    return nu100 + (nu50 - nu100) * s / 50


def solve(case, oils):
    m, q, z1, z2, x = case['m'], case['q'], case['z1'], case['z2'], case['x']
    dw1 = m * (q + 2 * x)              # worm diameter on the rolling cylinder, mm
    gamma = math.atan(z1 / (q + 2 * x))  # lead angle there, rad
    d2 = m * z2
    aw = m * (q + z2 + 2 * x) / 2
    u = z2 / z1
    n1 = case['n1']
    omega_r = n1 / 60 * math.pi / 1000  # (rev/s) * pi / (mm per m) -> times a diameter in mm
    vs = omega_r * dw1 / math.cos(gamma)
    rec = recommended(vs)

    t = dict(case['thermal'])
    if t['DVent'] == 0:  # first set-up: defaults and the catalogue oil nearest rec
        t['DVent'] = preferred(0.7 * d2)
        t['Ssv'] = 25 * (aw / 1000) ** 2
        t['SVent'] = 0.3 * t['Ssv']
        t.update(Kt=13.1, T0=20.0, Kpd_Op=0.99)
        best = min(range(len(oils)), key=lambda i: (abs(oils[i]['VT_50'] - rec), i))
        oil = oils[best]
        t.update(Mark_Oil=oil['MARK_OIL'], Vt50=oil['VT_50'], Vt100=oil['VT_100'],
                 rVt50=oil['VT_50'], rVt100=oil['VT_100'])
    else:  # set up before: the coefficients of the oil of that grade and those viscosities
        oil = [o for o in oils if o['MARK_OIL'] == t['Mark_Oil'] and o['VT_50'] == t['rVt50']
               and o['VT_100'] == t['rVt100']][-1]
    law = (oil['KOEF_A_T'] / 1e6, oil['KOEF_B_T'], oil['KOEF_C_T'], oil['KOEF_D_T'] / 1e3,
           oil['KOEF_E_T'])
    for k in ('Gr', 'Kpd_Op', 'Gm', 'Kt', 'Ssv', 'T0', 'Vt50', 'Vt100', 'DVent', 'SVent'):
        t[k] = field3(t[k])
    own_law = t['Vt50'] == t['rVt50'] and t['Vt100'] == t['rVt100']

    def nu(temp):
        if own_law:
            a, b, c, d, e = law
            return math.exp(a * temp ** 2 + b * math.log(temp) + c / temp + d * temp + e)
        return nu_general(temp, t['Vt50'], t['Vt100'])

    a, b, c, d = friction_row(case['group'], case['hrc'])
    fpr = math.log(a / 1000 * math.log(vs) + b / 1e6 / vs + c * vs + d)
    v1 = omega_r * dw1
    fan = case['fan']
    if fan:
        vfan = omega_r * t['DVent']
        kt_fan = 10.5 + 2.25 * 0.1 * vfan ** 1.5
        cooling = t['Kt'] * (t['Ssv'] - t['SVent']) + kt_fan * t['SVent']
        fan_loss = 45 * (t['DVent'] / 1000) ** 5 * (n1 / 1500) ** 3  # kW
    else:
        vfan = kt_fan = 0.0
        cooling = t['Kt'] * t['Ssv']
        fan_loss = 0.0
    lead = math.degrees(gamma)
    eta_mesh = math.tan(gamma) / math.tan(math.radians(lead + math.degrees(math.atan(fpr))))

    temp, eta, passes = 50.0, t['Kpd_Op'] * eta_mesh, 0
    while True:
        passes += 1
        before = temp
        p1 = case['Th'] * n1 / (9550 * u * eta)  # kW
        vis = nu(temp)
        if temp > 110 and vis > t['Vt100']:
            vis = nu_general(temp, t['Vt50'], t['Vt100'])
            vis = 1 if vis > 50 else vis
        vis = max(vis, 1)
        churn = 1 - 0.75 * v1 * case['B1'] * math.sqrt(vis * v1) / (1e6 * p1)
        fan_factor = 1 - fan_loss / p1 if fan else 1
        eta = t['Kpd_Op'] * eta_mesh * churn * fan_factor
        temp = min(t['T0'] + 1000 * (1 - eta) * p1 / cooling, 300)
        if abs(before - temp) < 1 or passes == 1000:
            break
    loss = 1000 * (1 - eta) * p1  # W
    housing = 0.5 * t['Kt'] * t['Ssv'] * (90 - t['T0'])
    warm = -1 if housing >= loss else \
        (0.5 * t['Gr'] + 1.67 * t['Gm']) * (90 - t['T0']) / (3.6 * (loss - housing))
    return dict(passes=passes, Vs=vs, RecVt50=rec, Fpr=fpr, V1=v1, VVent=vfan, KtVent=kt_fan,
                KpdZ=eta_mesh, KpdM=churn, KpdV=fan_factor, Kpd=eta, Pw1=p1, Tr=temp, Vtr=vis,
                TimeR=warm, DVent=t['DVent'], Ssv=t['Ssv'], SVent=t['SVent'],
                Mark_Oil=t['Mark_Oil'], Vt50=t['Vt50'], Vt100=t['Vt100'],
                KoefA=law[0], KoefE=law[4])


CASES = {
    # Z1 = 1, q = 10, m = 6.3, Z2 = 50, no shift: Aw = 189 mm; a bronze-free (group 2) rim,
    # thermal data never set up, so the defaults and the catalogue oil nearest 180 mm2/s.
    'single-start, no fan, first set-up': dict(
        m=6.3, q=10, z1=1, z2=50, x=0, n1=960, Th=1500, B1=110, group=2, hrc=30, fan=False,
        thermal=dict(DVent=0, Gr=85, Gm=4.5, Kt=0, T0=0, Ssv=0, SVent=0, Kpd_Op=0,
                     Mark_Oil='', Vt50=0, Vt100=0, rVt50=0, rVt100=0)),
    # Z1 = 4, q = 8, m = 5, Z2 = 40, x = 0.5: Aw = 122.5 mm; tin bronze on an unhardened worm
    # (HRC 40); data set up before with a fan and the gear oil ТСп-15К from the catalogue.
    'four-start, fan, oil set up before': dict(
        m=5, q=8, z1=4, z2=40, x=0.5, n1=1450, Th=400, B1=95, group=1, hrc=40, fan=True,
        thermal=dict(DVent=160, Gr=60, Gm=2.5, Kt=15, T0=25, Ssv=0.42, SVent=0.15,
                     Kpd_Op=0.98, Mark_Oil='ТСп-15К', Vt50=105.1, Vt100=16.0, rVt50=105.1,
                     rVt100=16.0)),
}

KEYS = ('Vs', 'RecVt50', 'Fpr', 'V1', 'VVent', 'KtVent', 'KpdZ', 'KpdM', 'KpdV', 'Kpd', 'Pw1',
        'Tr', 'Vtr', 'TimeR')

if __name__ == '__main__':
    oils = read_dbf(sys.argv[1])
    for name, case in CASES.items():
        r = solve(case, oils)
        print('// %s: oil %s, Vt50 %r, Vt100 %r, DVent %r, Ssv %r, SVent %r' % (
            name, r['Mark_Oil'], r['Vt50'], r['Vt100'], r['DVent'], r['Ssv'], r['SVent']))
        print('{%d, ' % r['passes'] + ', '.join('%.17g' % r[k] for k in KEYS) + '},')
