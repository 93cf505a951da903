#!/usr/bin/env python3
"""Circles between the object files of src/ (those the build has now): object
A uses object B when A refers to a symbol B defines (nm); inline and template
code (weak symbols) does not count as a use. A circle is a set of files that
use each other, so that none of them can be read or tested alone.
    scripts/measure/object_circles.py BUILD_DIR"""
import subprocess, sys, os, collections
build = sys.argv[1]
targets = subprocess.run(['ninja', '-t', 'targets', 'all'], cwd=build, capture_output=True, text=True).stdout
objs = sorted({os.path.join(build, l.split(':')[0]) for l in targets.splitlines()
               if l.startswith('src/') and l.split(':')[0].endswith('.o')})
defs = {}; undefs = collections.defaultdict(set)
for o in objs:
    out = subprocess.run(['nm', o], capture_output=True, text=True).stdout
    for line in out.splitlines():
        parts = line.split()
        if len(parts) == 2 and parts[0] == 'U': undefs[o].add(parts[1])
        elif len(parts) == 3 and parts[1] in 'TDBR': defs.setdefault(parts[2], o)
edges = collections.defaultdict(set)
for o, us in undefs.items():
    for s in us:
        t = defs.get(s)
        if t and t != o: edges[o].add(t)
idx = {}; low = {}; st = []; on = set(); sccs = []; c = [0]
sys.setrecursionlimit(10000)
def sc(v):
    idx[v] = low[v] = c[0]; c[0] += 1; st.append(v); on.add(v)
    for w in edges.get(v, ()):
        if w not in idx: sc(w); low[v] = min(low[v], low[w])
        elif w in on: low[v] = min(low[v], idx[w])
    if low[v] == idx[v]:
        comp = []
        while True:
            w = st.pop(); on.discard(w); comp.append(w)
            if w == v: break
        if len(comp) > 1: sccs.append(sorted(comp))
for v in objs:
    if v not in idx: sc(v)
short = lambda p: p.split('/src/')[1].replace('/CMakeFiles/','/').replace('.cpp.o','')
print("object circles:", len(sccs))
for s in sccs: print("  ", " <-> ".join(short(x) for x in s))
