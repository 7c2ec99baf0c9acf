"""Timings of the browser build beside the native program, on this machine:
the start to the first screen, and one key in the browse grid of a table of
many records. In the page: the time from the key event to its frame on the
canvas (performance.now(), the site served cross-origin isolated so that it
counts in microseconds). Natively: the driver's run with the keys less its
run without them, once for the key's work alone and once with each key's
frame turned into the page's RGBA picture as the page does
(MODAON_HEADLESS_FRAMES=1): the fair figure beside the page's."""
import os
import statistics
import subprocess
import time

import web_browser
import web_check

KEYS = 100          # in the page, one at a time
NATIVE_KEYS = 1000  # natively, in one run (its start and end cost the same with and without)


def native_run(drive, directory, keys, frames=False):
    env = dict(os.environ, MODAON_HEADLESS_FRAMES='1' if frames else '0')
    start = time.perf_counter()
    subprocess.run([drive, '--cwd', directory, '--key-text', keys], check=True,
                   stdout=subprocess.DEVNULL, env=env)
    return time.perf_counter() - start


def big_table(moxtool, work, records):
    table = os.path.join(work, 'BIG.MOX')
    if os.path.exists(table):
        return table
    csv = os.path.join(work, 'BIG.csv')
    with open(csv, 'w', encoding='utf-8') as out:
        out.write('이름,부서,나이\n')
        names = ['홍길동', 'Park', '김철수', '이영희', 'Smith']
        parts = ['영업', '총무', '개발', '기획']
        for i in range(records):
            out.write('%s%d,%s,%d\n' % (names[i % 5], i, parts[i % 4], i % 90))
    subprocess.run([moxtool, 'import', '--fields', '이름:C:12,부서:C:8,나이:N:3', '-o', table, csv],
                   check=True, stdout=subprocess.DEVNULL)
    os.remove(csv)
    return table


def measure(site_dir, drive, moxtool, work, records):
    os.makedirs(work, exist_ok=True)
    table = big_table(moxtool, work, records)
    native_dir = os.path.join(work, 'native-big')
    os.makedirs(native_dir, exist_ok=True)
    target = os.path.join(native_dir, 'BIG.MOX')
    if not os.path.exists(target):
        os.link(table, target)
    browse = web_check.LOAD + ' <Alt-B>'
    cores = os.cpu_count()
    print('web: %d records, %d cores' % (records, cores))
    native_first = min(native_run(drive, native_dir, '') for _ in range(3)) * 1000
    for key in ('<Down>', '<PgDn>'):
        for frames, what in ((False, 'its work'), (True, 'to its frame')):
            without = min(native_run(drive, native_dir, browse, frames) for _ in range(3))
            with_keys = min(native_run(drive, native_dir, browse + (' ' + key) * NATIVE_KEYS, frames)
                            for _ in range(3))
            print('native: %s in the browse grid: %.3f ms a key (%s)'
                  % (key, (with_keys - without) * 1000 / NATIVE_KEYS, what))
    print('native: the driver\'s whole run to the first screen: %.0f ms' % native_first)

    site = web_browser.Site(site_dir, isolated=True)
    browser = web_browser.Browser()
    try:
        page = web_check.Page(browser, site.url)
        page.load()
        page.upload([table])
        firsts = []
        for _ in range(3):
            page.load()
            firsts.append(browser.evaluate('Module.modaon.timings.firstScreenMs'))
        print('web: page load to the first screen: %.0f ms (best of 3; %s)'
              % (min(firsts), ', '.join('%.0f' % f for f in firsts)))
        page.type(browse)
        time.sleep(3)  # the table loads and the grid comes up
        for key, code in (('<Down>', 'ArrowDown'), ('<PgDn>', 'PageDown')):
            costs = []
            for _ in range(KEYS):
                count = browser.evaluate('Module.modaon.timings.keys.length')
                browser.key(code, code)
                browser.wait_for('Module.modaon.timings.keys.length > %d' % count, timeout=30)
                costs.append(browser.evaluate('Module.modaon.timings.keys[%d]' % count))
                time.sleep(0.02)
            print('web: %s in the browse grid: %.2f ms a key to its frame (median; mean %.2f)'
                  % (key, statistics.median(costs), statistics.mean(costs)))
        browser.screenshot(os.path.join(work, 'big-browse-page.png'))
    finally:
        browser.close()
        site.close()
    return 0
