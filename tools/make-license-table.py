#!/usr/bin/env python3
"""Writes src/runtime/LicenseTable.cpp: the built-in licence notices, taken from the Debian copyright files of
the packages the Linux build links, embeds or loads (and from the data packages' own licence files).
Run from the repository root after tools/install-deps.sh: python3 tools/make-license-table.py"""
import re
import sys
from pathlib import Path

DOC = Path('/usr/share/doc')


def paragraphs(text):
    out, cur = [], []
    for line in text.split('\n'):
        if line.strip() == '':
            if cur:
                out.append(cur)
                cur = []
        else:
            cur.append(line)
    if cur:
        out.append(cur)
    return out


def fields(par):
    """DEP-5 paragraph -> {field: (first line, [continuation lines])}."""
    result, key = {}, None
    for line in par:
        m = re.match(r'^([A-Za-z-]+):\s*(.*)$', line)
        if m and not line.startswith((' ', '\t')):
            key = m.group(1)
            result[key] = (m.group(2).strip(), [])
        elif key:
            result[key][1].append(line)
    return result


def body(lines):
    out = []
    for line in lines:
        s = line[1:] if line.startswith(' ') else line.lstrip('\t')
        out.append('' if s.strip() == '.' else s.rstrip())
    while out and out[-1] == '':
        out.pop()
    return '\n'.join(out)


def dep5(package, files='*', stanza_match=None):
    pars = [fields(p) for p in paragraphs((DOC / package / 'copyright').read_text(encoding='utf-8'))]
    stanza = None
    for f in pars:
        if 'Files' not in f:
            continue
        names = [f['Files'][0]] + [l.strip() for l in f['Files'][1]]
        if stanza_match:
            text = f.get('Copyright', ('', []))
            if stanza_match in text[0] + '\n'.join(text[1]):
                stanza = f
                break
        elif files in names:
            stanza = f
            break
    if stanza is None:
        sys.exit(f'{package}: no stanza for {files or stanza_match}')
    first, rest = stanza.get('Copyright', ('', []))
    rights = '\n'.join([first] * bool(first) + [l.strip() for l in rest if l.strip()])
    if rights == 'none':
        rights = ''
    name, own = stanza['License']
    if own:
        return rights, body(own)
    short = re.split(r'\s+(?:or|and|with)\s+|,\s*', name, flags=re.I)[0].strip()
    for f in pars:
        if 'Files' not in f and 'License' in f and f['License'][1] and f['License'][0].lower() == short.lower():
            return rights, body(f['License'][1])
    sys.exit(f'{package}: no text for licence {short}')


def section(text, start, end):
    """Lines after a line equal to `start` up to one starting with `end`, common indent removed."""
    lines = text.split('\n')
    i = next(k for k, l in enumerate(lines) if l.strip() == start) + 1
    j = next((k for k in range(i, len(lines)) if end and lines[k].startswith(end)), len(lines))
    chunk = lines[i:j]
    while chunk and not chunk[0].strip():
        chunk.pop(0)
    while chunk and not chunk[-1].strip():
        chunk.pop()
    indent = min((len(l) - len(l.lstrip()) for l in chunk if l.strip()), default=0)
    return '\n'.join(l[indent:].rstrip() for l in chunk)


def webp():
    t = (DOC / 'libwebp7/copyright').read_text()
    return section(t, 'Copyright:', 'License:'), section(t, 'License:', 'The Debian packaging')


def libnotify():
    t = (DOC / 'libnotify4/copyright').read_text()
    rights = section(t, 'Copyright:', 'License:')
    return rights, section(t, 'License:', 'On Debian') + '\n\n' + t[t.index('On Debian'):].strip()


def espeak():
    t = (DOC / 'libespeak-ng1/copyright').read_text()
    head = t[t.index('Copyright Holders:'):t.index('SPECT files')].strip()
    rights = '\n'.join(re.sub(r'^Copyright Holders:\s*', '', l).strip() for l in head.split('\n'))
    rest = t[t.index('The rest of upstream sources'):]
    lines = [l.strip() for l in rest.split('\n')[1:]]
    return rights, re.sub(r'\n{3,}', '\n\n', '\n'.join(lines).strip())


def catface():
    xml = Path('/usr/share/opencv4/haarcascades/haarcascade_frontalcatface.xml').read_text()
    block = [l.strip()[1:].strip() if l.strip().startswith('|') else None for l in xml.split('\n')]
    lines = [l for l in block if l is not None]
    text = '\n'.join(lines).replace('  Back to\nTop', '')
    start = text.index('Copyright (c) 2014-2016')
    rights_end = text.index('All rights reserved.') + len('All rights reserved.')
    rights = ' '.join(text[start:rights_end].split('\n'))
    licence = text[rights_end:].strip()
    return rights, licence


def font_awesome():
    return '', Path('third_party_data/fontawesome/LICENSE.txt').read_text(encoding='utf-8').strip()


MIT = '''Permission is hereby granted, free of charge, to any person obtaining a copy
of this software and associated documentation files (the "Software"), to deal
in the Software without restriction, including without limitation the rights
to use, copy, modify, merge, publish, distribute, sublicense, and/or sell
copies of the Software, and to permit persons to whom the Software is
furnished to do so, subject to the following conditions:

The above copyright notice and this permission notice shall be included in
all copies or substantial portions of the Software.

THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,
FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE
AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER
LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,
OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN
THE SOFTWARE.'''

ENTRIES = [
    ('Orbak Engine', lambda: ('Copyright (c) 2026 The Orbak Engine authors', MIT)),
    ('Orbak Scene Manager', lambda: ('Copyright (c) 2026 The Orbak Engine authors', MIT)),
    ('AngelCode Scripting Library', lambda: dep5('angelscript-dev')),
    ('cereal', lambda: dep5('libcereal-dev')),
    ('double-conversion', lambda: dep5('libdouble-conversion-dev')),
    ('fmt', lambda: dep5('libfmt-dev')),
    ('Font Awesome', font_awesome),
    ('FreeType', lambda: ('', dep5('libfreetype6')[1])),
    ('frontal cat face detector', catface),
    ('giflib', lambda: dep5('libgif7')),
    ('HarfBuzz', lambda: dep5('libharfbuzz0b')),
    ('hopscotch-map', lambda: dep5('libtsl-hopscotch-map-dev')),
    ('libjpeg', lambda: ('', dep5('libjpeg62-turbo', stanza_match='Thomas G. Lane, Guido Vollbeding')[1])),
    ('libjpeg-turbo', lambda: dep5('libjpeg62-turbo', stanza_match='2009-2011, 2013, 2016, 2020, D. R. Commander')),
    ('libogg', lambda: dep5('libogg0')),
    ('libpng', lambda: dep5('libpng16-16')),
    ('libvorbis', lambda: dep5('libvorbis0a')),
    ('libwebp', webp),
    ('Noto Fonts', lambda: ('', dep5('fonts-noto-color-emoji', files='fonts/*')[1])),
    ('OpenCV', lambda: dep5('libopencv-core406')),
    ('RapidJSON', lambda: dep5('rapidjson-dev')),
    ('Simple DirectMedia Layer', lambda: dep5('libsdl2-2.0-0')),
    ('zlib', lambda: dep5('zlib1g')),
    ('Zstandard', lambda: dep5('libzstd1')),
    ('libepoxy', lambda: dep5('libepoxy0')),
    ('Boost', lambda: dep5('libboost1.74-dev')),
    ('kissfft', lambda: dep5('libkissfft-float131')),
    ('M PLUS 1', lambda: dep5('fonts-mplus')),
    ('General MIDI bank', lambda: dep5('csound-soundfont', files='samples/sf_GMbank.sf2')),
    ('FFmpeg', lambda: dep5('libavcodec59')),
    ('espeak-ng', espeak),
    ('libnotify', libnotify),
]


def literal(text):
    assert ')LICENSE"' not in text
    return 'UR"LICENSE(' + text + ')LICENSE"'


def main():
    out = ['// Generated by tools/make-license-table.py from the Debian copyright files of the libraries and data',
           '// the Linux build links, embeds or loads. Do not edit by hand.',
           '#include "LicenseTable.hpp"', '', 'namespace orb::detail', '{',
           '\tconst Array<LicenseInfo>& BuiltinLicenses()', '\t{',
           '\t\tstatic const Array<LicenseInfo> licenses = {']
    for title, source in ENTRIES:
        rights, text = source()
        out.append(f'\t\t    {{{literal(title)},\n\t\t     {literal(rights)},\n\t\t     {literal(text)}}},')
    out += ['\t\t};', '\t\treturn licenses;', '\t}', '} // namespace orb::detail', '']
    Path('src/runtime/LicenseTable.cpp').write_text('\n'.join(out), encoding='utf-8')


main()
