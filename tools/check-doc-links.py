# Checks the links of README.md and docs/*.md: every relative target exists, every #anchor names a
# heading of its file, and every picture in docs/ is shown somewhere. Run from the repository root.
import re, os, sys, glob
files = ['README.md'] + sorted(glob.glob('docs/*.md'))
def slugs(path):
    out = set()
    for line in open(path, encoding='utf-8'):
        m = re.match(r'^#+\s+(.*)', line)
        if m:
            t = m.group(1).strip().lower()
            t = re.sub(r'[^\w\- ]', '', t)
            out.add(t.replace(' ', '-'))
    return out
bad = 0; used = set()
for f in files:
    text = open(f, encoding='utf-8').read()
    for target in re.findall(r'\]\(([^)\s]+)\)', text):
        if re.match(r'https?:', target): continue
        path, _, anchor = target.partition('#')
        full = os.path.normpath(os.path.join(os.path.dirname(f), path)) if path else f
        if not os.path.exists(full):
            print(f'{f}: missing {target}'); bad += 1; continue
        used.add(full)
        if anchor and full.endswith('.md') and anchor not in slugs(full):
            print(f'{f}: no heading #{anchor} in {full}'); bad += 1
for png in sorted(glob.glob('docs/*.png')):
    if os.path.normpath(png) not in used:
        print(f'unreferenced picture: {png}'); bad += 1
print('links checked:', len(files), 'files;', 'problems:', bad)
sys.exit(1 if bad else 0)
