"""The browser build in headless Chromium, checked against the headless
driver: the same key scripts, typed as real key events on the page, give on
<canvas id="screen"> the very pixels `modaon-drive --shot` gives; a table
put on drive C: through #upload loads; after a reload drive C: still holds
it and the MOA.CFG written at exit; a download gives the file's bytes; a
record added to the open table is kept over a reload; a second tab waits
for drive C: until the first one's program ends; a drive C: that could
not be read is not saved.

usage: web_check.py SITE_DIR MODAON_DRIVE MOXTOOL WORK_DIR [--measure RECORDS]
With --measure it times the first screen and a key in the browse grid of a
table of RECORDS records, in the page and natively, instead."""
import os
import shutil
import struct
import subprocess
import sys
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_browser  # noqa: E402

# Key script characters -> (KeyboardEvent.code, Shift), as on a US keyboard.
SYMBOLS = {'-': 'Minus', '=': 'Equal', '[': 'BracketLeft', ']': 'BracketRight',
           ';': 'Semicolon', "'": 'Quote', '`': 'Backquote', '\\': 'Backslash',
           ',': 'Comma', '.': 'Period', '/': 'Slash'}
SHIFTED = dict(zip('!@#$%^&*()_+{}:"~|<>?',
                   ['Digit1', 'Digit2', 'Digit3', 'Digit4', 'Digit5', 'Digit6', 'Digit7',
                    'Digit8', 'Digit9', 'Digit0', 'Minus', 'Equal', 'BracketLeft',
                    'BracketRight', 'Semicolon', 'Quote', 'Backquote', 'Backslash', 'Comma',
                    'Period', 'Slash']))
NAMES = {'Enter': 'Enter', 'Esc': 'Escape', 'Tab': 'Tab', 'BS': 'Backspace', 'Space': 'Space',
         'Up': 'ArrowUp', 'Down': 'ArrowDown', 'Left': 'ArrowLeft', 'Right': 'ArrowRight',
         'Home': 'Home', 'End': 'End', 'PgUp': 'PageUp', 'PgDn': 'PageDown', 'Ins': 'Insert',
         'Del': 'Delete', 'Hangul': 'Lang1'}
NAMES.update({'F%d' % n: 'F%d' % n for n in range(1, 11)})


def char_key(c):
    if c.isalpha() and c.isascii():
        return 'Key' + c.upper(), c.isupper()
    if c.isdigit():
        return 'Digit' + c, False
    if c in SYMBOLS:
        return SYMBOLS[c], False
    if c in SHIFTED:
        return SHIFTED[c], True
    raise ValueError('no key types %r' % c)


def script_events(script):
    """The key script as (code, key, shift, ctrl, alt) strokes and ('wait', ticks)."""
    tokens = script.split()
    events = []
    i = 0
    while i < len(tokens):
        token = tokens[i]
        if token == '<Wait' and i + 1 < len(tokens) and tokens[i + 1].rstrip('>').isdigit():
            events.append(('wait', int(tokens[i + 1].rstrip('>'))))
            i += 2
            continue
        if len(token) > 2 and token[0] == '<' and token[-1] == '>':
            name = token[1:-1]
            mods = {'Alt-': False, 'Ctrl-': False, 'Shift-': False}
            changed = True
            while changed:
                changed = False
                for prefix in mods:
                    if name.startswith(prefix) and len(name) > len(prefix):
                        mods[prefix] = True
                        name = name[len(prefix):]
                        changed = True
            if name in NAMES or len(name) == 1:
                if name in NAMES:
                    code, shift = NAMES[name], False
                    key = 'HangulMode' if name == 'Hangul' else code
                else:
                    code, shift = char_key(name)
                    key = name
                    if name.isalpha():
                        shift = False
                events.append((code, key, mods['Shift-'] or shift, mods['Ctrl-'], mods['Alt-']))
                i += 1
                continue
        for c in token:
            code, shift = char_key(c)
            events.append((code, c, shift, False, False))
        i += 1
    return events


def read_png(path):
    """(width, height, RGB bytes) of an 8-bit RGB or RGBA PNG."""
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', path
    pos, idat, width = 8, b'', 0
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour = struct.unpack('>IIBB', body[:10])
            assert depth == 8 and colour in (2, 6), 'unexpected PNG format'
            channels = 3 if colour == 2 else 4
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line))
        previous = line
    pixels = b''.join(rows)
    if channels == 4:
        pixels = b''.join(pixels[i:i + 3] for i in range(0, len(pixels), 4))
    return width, height, pixels


def write_ppm(path, width, height, rgb):
    with open(path, 'wb') as out:
        out.write(b'P6 %d %d 255\n' % (width, height) + rgb)


class Page:
    """The program in a Chromium tab."""

    def __init__(self, browser, url):
        self.browser = browser
        self.url = url

    def load(self, query=''):
        self.browser.open(self.url + query)
        self.browser.wait_for('Module.modaon.timings.firstScreenMs !== null', timeout=60)

    def type(self, script):
        for event in script_events(script):
            if event[0] == 'wait':
                time.sleep(event[1] / 18.2)
                continue
            self.browser.key(*event)
            # The front end has taken the key before the next one goes.
            self.browser.wait_for('Module.modaon.keys.length === 0 || Module.modaon.ended',
                                  timeout=60)

    def upload(self, paths):
        """Puts the files on drive C: through #upload; returns once they are
        in the browser's storage."""
        put = self.browser.evaluate('Module.modaon.filesPut')
        found = self.browser.call('Runtime.evaluate', session=True,
                                  expression='document.getElementById("upload")')
        self.browser.call('DOM.setFileInputFiles', session=True, files=paths,
                          objectId=found['result']['objectId'])
        self.browser.wait_for('Module.modaon.filesPut > %d' % put, timeout=120)

    def new_tab_text(self, shot, timeout=10):
        """The text of a page the program opened in a new tab (its
        screenshot in `shot`), or None."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            for target in self.browser.call('Target.getTargets')['targetInfos']:
                if target['type'] == 'page' and target['url'].startswith('blob:'):
                    session = self.browser.call('Target.attachToTarget', targetId=target['targetId'],
                                                flatten=True)['sessionId']
                    main, self.browser.session = self.browser.session, session
                    try:
                        self.browser.wait_for('document.readyState === "complete"')
                        self.browser.screenshot(shot)
                        return self.browser.evaluate('document.body.innerText')
                    finally:
                        self.browser.session = main
                        self.browser.call('Target.closeTarget', targetId=target['targetId'])
            time.sleep(0.1)
        return None

    def drive_files(self):
        return self.browser.evaluate('FS.readdir("/c").filter(n => n[0] !== ".").sort()')

    def matches(self, expected, timeout=10):
        """Polls the canvas until it shows the expected pixels; the last
        canvas and how many pixels differed."""
        deadline = time.time() + timeout
        while True:
            width, height, rgb = self.browser.canvas_rgb()
            if (width, height) == expected[:2] and rgb == expected[2]:
                return True, (width, height, rgb), 0
            if time.time() > deadline:
                differing = sum(1 for i in range(0, min(len(rgb), len(expected[2])), 3)
                                if rgb[i:i + 3] != expected[2][i:i + 3])
                return False, (width, height, rgb), differing
            time.sleep(0.05)


def native_shot(drive, work, name, keys, files, mono):
    directory = os.path.join(work, 'native-' + name)
    shutil.rmtree(directory, ignore_errors=True)
    os.makedirs(directory)
    for path in files:
        shutil.copy(path, directory)
    shot = os.path.join(work, name + '.png')
    command = [drive, '--cwd', directory, '--key-text', keys, '--shot', shot]
    if mono:
        command.append('--mono')
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    return read_png(shot)


def make_table(moxtool, directory, name, rows):
    csv = os.path.join(directory, name + '.csv')
    with open(csv, 'w', encoding='utf-8') as out:
        out.write('이름,부서,나이\n')
        for row in rows:
            out.write(','.join(row) + '\n')
    table = os.path.join(directory, name + '.MOX')
    subprocess.run([moxtool, 'import', '--fields', '이름:C:10,부서:C:8,나이:N:3', '-o', table, csv],
                   check=True, stdout=subprocess.DEVNULL)
    os.remove(csv)
    return table


LOAD = '<Esc> <Alt-O> <Enter> <Enter>'
# 특수기능, 자판 상태: 3-beolsik, then out of the menu.
LAYOUT3 = '<Left> <Enter> <Down> <Enter> <Down> <Enter> <Esc>'
CASES = [
    # name, keys, drive C: holds the table, monochrome
    ('start', '', False, False),
    ('main', '<Esc>', False, False),
    ('loaded', LOAD, True, False),
    ('entry-2', LOAD + ' <Alt-A> gksrmf <Shift-Space> Kim <Hangul> rk', True, False),
    ('entry-3', LOAD + ' ' + LAYOUT3 + ' <Alt-A> kfjs', True, False),
    ('browse', LOAD + ' <Alt-B> <Down> <Right>', True, False),
    ('mono-main', '<Esc>', False, True),
    ('mono-browse', LOAD + ' <Alt-B> <Down>', True, True),
]


def check(site_dir, drive, moxtool, work):
    os.makedirs(work, exist_ok=True)
    table = make_table(moxtool, work, 'T', [('홍길동', '영업', '40'), ('Park', '총무', '31'),
                                            ('김철수', '개발', '28')])
    site = web_browser.Site(site_dir)
    failures = 0
    browser = web_browser.Browser()
    try:
        page = Page(browser, site.url)
        page.load()
        page.upload([table])
        for name, keys, with_table, mono in CASES:
            expected = native_shot(drive, work, name, keys, [table] if with_table else [], mono)
            page.load('?adapter=mono' if mono else '')
            page.type(keys)
            same, shown, differing = page.matches(expected)
            if same:
                print('web: %s: the canvas shows the driver\'s pixels' % name)
            else:
                failures += 1
                write_ppm(os.path.join(work, name + '-page.ppm'), *shown)
                print('web: %s: FAILED: %d pixels differ (%dx%d against %dx%d); see %s'
                      % (name, differing, shown[0], shown[1], expected[0], expected[1], work))
            browser.screenshot(os.path.join(work, name + '-page.png'))
        # 아래아한글로 after an export: the viewer's page in a new tab; the
        # printer's pages on the page.
        page.load()
        page.type(LOAD + ' <Alt-P> E <Enter> 18 <Enter> R <Alt-H>')
        viewer = page.new_tab_text(os.path.join(work, 'viewer-page.png'))
        if viewer is None or '총무' not in viewer or 'Park' not in viewer:
            failures += 1
            print('web: FAILED: 아래아한글로 opened no viewer page with the document: %r' % viewer)
        else:
            print('web: 아래아한글로 opened the viewer page of T.hwp in a new tab')
        page.type('<Alt-F> <Enter> <Down> <Down> <Enter> <Right> <Down> <Enter> <Enter> duddjq '
                  '<Enter> <Enter> <Enter>')
        browser.wait_for('FS.readdir("/c").includes("LPT1.PRN")', timeout=30)
        time.sleep(0.5)
        browser.evaluate('document.getElementById("printed").click()')
        printed = browser.evaluate('document.querySelectorAll("#pages img").length')
        browser.screenshot(os.path.join(work, 'printed-page.png'))
        if not printed:
            failures += 1
            print('web: FAILED: 인쇄 보기 showed no page of LPT1.PRN')
        else:
            print('web: 인쇄 보기 showed %d page(s) of LPT1.PRN' % printed)
        # A reload without 끝 (a closed tab): what the program wrote is kept.
        time.sleep(0.5)
        page.load()
        files = page.drive_files()
        if 'T.hwp' not in files or 'LPT1.PRN' not in files:
            failures += 1
            print('web: FAILED: after a reload without 끝 drive C: holds %s' % files)
        else:
            print('web: the document and the print file were kept over a reload without 끝')
        # The program's end: the farewell, MOA.CFG on drive C:, kept over a reload.
        page.load()
        page.type('<Esc> <Alt-X>')
        browser.wait_for('Module.modaon.ended === true', timeout=30)
        farewell = browser.evaluate('document.getElementById("console").textContent')
        browser.screenshot(os.path.join(work, 'farewell-page.png'))
        # 다시 시작 reloads the page: the old page's mark is gone then.
        browser.evaluate('window.oldPage = true; document.getElementById("restart").click()')
        browser.wait_for('window.oldPage === undefined && document.readyState === "complete" && '
                         'Module.modaon.timings.firstScreenMs !== null', timeout=60)
        files = page.drive_files()
        kept = browser.evaluate('Array.from(FS.readFile("/c/T.MOX"))')
        if 'See you again' not in farewell:
            failures += 1
            print('web: FAILED: no farewell lines after 끝: %r' % farewell)
        if 'MOA.CFG' not in files or 'T.MOX' not in files or bytes(kept) != open(table, 'rb').read():
            failures += 1
            print('web: FAILED: drive C: after a reload holds %s' % files)
        else:
            print('web: after 끝 and a reload drive C: holds %s' % ', '.join(files))
        # 화일 받기 gives the file's bytes.
        downloads = os.path.join(work, 'downloads')
        shutil.rmtree(downloads, ignore_errors=True)
        os.makedirs(downloads)
        browser.call('Browser.setDownloadBehavior', behavior='allow', downloadPath=downloads)
        browser.evaluate('document.getElementById("files").dispatchEvent(new Event("focus"));'
                         'document.getElementById("files").value = "T.MOX";'
                         'document.getElementById("download").click()')
        target = os.path.join(downloads, 'T.MOX')
        deadline = time.time() + 20
        while not os.path.exists(target) and time.time() < deadline:
            time.sleep(0.1)
        time.sleep(0.3)
        if not os.path.exists(target) or open(target, 'rb').read() != open(table, 'rb').read():
            failures += 1
            print('web: FAILED: the download of T.MOX does not give its bytes')
        else:
            print('web: 화일 받기 gave the bytes of T.MOX')
        # 지우기 and 화일 받기 on a name the list still shows but the program
        # has removed since: said so, nothing thrown.
        said = browser.evaluate(
            '(() => { const list = document.getElementById("files"); const said = [];'
            ' window.confirm = () => true;'
            ' for (const button of ["remove", "download"]) {'
            '   FS.writeFile("/c/GONE.MOX", "x"); list.dispatchEvent(new Event("focus"));'
            '   list.value = "GONE.MOX"; FS.unlink("/c/GONE.MOX");'
            '   document.getElementById("status").textContent = "";'
            '   document.getElementById(button).click();'
            '   said.push(document.getElementById("status").textContent); }'
            ' return said; })()')
        if said != ['GONE.MOX 화일이 없습니다'] * 2:
            failures += 1
            print('web: FAILED: 지우기/화일 받기 of a file removed since the list was read: %r' % said)
        else:
            print('web: 지우기 and 화일 받기 of a file removed since the list was read say so')
        # A record added and the tab closed (a reload) while the table is
        # still open: the record is kept, as it is on the PC's disk.
        page.load()
        page.type(LOAD + ' <Alt-A> dltnswk <Enter> <Enter> 55 <Enter>')
        original = len(open(table, 'rb').read())
        browser.wait_for('FS.readFile("/c/T.MOX").length > %d' % original, timeout=30)
        written = browser.evaluate('Array.from(FS.readFile("/c/T.MOX"))')
        time.sleep(0.5)
        page.load()
        kept = browser.evaluate('Array.from(FS.readFile("/c/T.MOX"))')
        if kept != written:
            failures += 1
            print('web: FAILED: a record added to the open table was lost over a reload '
                  '(%d bytes kept of %d)' % (len(kept), len(written)))
        else:
            print('web: a record added to the open table was kept over a reload')
        # Drive C: that could not be read from the browser's storage (its
        # first open fails) is never saved: the program's end would write
        # its empty copy over the files kept there.
        injected = browser.call('Page.addScriptToEvaluateOnNewDocument', session=True, source=(
            '(() => { let first = true; const open = indexedDB.open.bind(indexedDB);'
            ' indexedDB.open = function (...a) {'
            '   if (first) { first = false; throw new Error("not now"); } return open(...a); }; })()'))
        page.load()
        told = browser.evaluate('document.getElementById("status").textContent')
        page.type('<Esc> <Alt-X>')
        browser.wait_for('Module.modaon.ended === true', timeout=30)
        browser.call('Page.removeScriptToEvaluateOnNewDocument', session=True,
                     identifier=injected['identifier'])
        page.load()
        files = page.drive_files()
        if 'T.MOX' not in files or '저장되지 않습니다' not in told:
            failures += 1
            print('web: FAILED: a drive C: that could not be read was saved over the storage: '
                  '%r, then %s' % (told, files))
        else:
            print('web: a drive C: that could not be read was said so and not saved')
        # A second tab waits for drive C: until the first is closed: two
        # would each save their own copy of it over the other's.
        first = browser.session
        second = browser.call('Target.createTarget', url=site.url)['targetId']
        browser.session = browser.call('Target.attachToTarget', targetId=second,
                                       flatten=True)['sessionId']
        browser.call('Runtime.enable', session=True)
        browser.wait_for('document.readyState === "complete" && '
                         'document.getElementById("status").textContent !== ""', timeout=30)
        waiting = browser.evaluate('[document.getElementById("status").textContent, '
                                   'Module.modaon.timings.firstScreenMs]')
        browser.screenshot(os.path.join(work, 'second-tab-page.png'))
        browser.session = first
        page.type('<Esc> <Alt-X>')
        browser.wait_for('Module.modaon.ended === true', timeout=30)
        browser.session = browser.call('Target.attachToTarget', targetId=second,
                                       flatten=True)['sessionId']
        browser.wait_for('Module.modaon.timings.firstScreenMs !== null', timeout=60)
        files = page.drive_files()
        browser.call('Target.closeTarget', targetId=second)
        browser.session = first
        if '다른 탭' not in waiting[0] or waiting[1] is not None or 'T.MOX' not in files:
            failures += 1
            print('web: FAILED: a second tab did not wait for the first one\'s end: %r, then %s'
                  % (waiting, files))
        else:
            print('web: a second tab waited for drive C: and had it after the first one\'s end')
        problems = [line for line in browser.console() if 'exception' in line or 'Aborted' in line]
        if problems:
            failures += 1
            print('web: FAILED: the page reported:\n  ' + '\n  '.join(problems))
    finally:
        browser.close()
        site.close()
    print('%d passed, %d failed' % (len(CASES) + 10 - failures, failures))
    return 1 if failures else 0


if __name__ == '__main__':
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    if '--measure' in sys.argv:
        import web_measure  # noqa: E402
        sys.exit(web_measure.measure(*sys.argv[1:5], int(sys.argv[sys.argv.index('--measure') + 1])))
    sys.exit(check(*sys.argv[1:5]))
