#!/usr/bin/python3
"""Recordings made in the page replayed natively, and native ones watched in the page.

check_recordings.py WEB_DIR REPLAY WORK CHECK: serves WEB_DIR (the site) and
drives it in headless Chromium; REPLAY is the native kwad-replay, run in a
copy of data/ under WORK, where the check's files are kept. CHECK is one of:

- saved: a game played in the page (pairs clicked, the score they are worth
  counted here, then QUIT) and saved by the end page's "Save this game" (the
  download caught) replays natively to the score counted, the board the page
  showed, and the screen the page showed last, pixel for pixel;
- watched: a recording made natively (kwad-replay --record), dropped on the
  page while it plays, is watched there ("(replay)" in the title) to the
  native replay's last screen, board and score, though the viewer moves,
  clicks and types all the while; the same opened again by "Watch a
  recording…", Esc ends it long before its end;
- refused: recordings that cannot be watched (not a recording, a line the
  reader refuses, another data set, one the replay parts from, one too big)
  each give the page the one line the native tool gives (less its hint of
  --other-data), and the game does not start.

Exits 1 on a failure. Needs what check_page.py needs; ctest runs it (tests/hosts/web).
"""

import asyncio
import base64
import glob
import json
import os
import re
import shutil
import subprocess
import sys
import time

import check_page
from check_page import board_colours, board_shown, cell_origin

TOP = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..')

# Keeps the last frame the canvas showed before the end page blacks it out:
# the page fills the screen's canvas only then.
LAST_FRAME_HOOK = """(() => { window.kwadLastFrame = null;
  const fill = CanvasRenderingContext2D.prototype.fillRect;
  CanvasRenderingContext2D.prototype.fillRect = function(...args) {
    if (this.canvas.id == 'screen' && !kwadLastFrame)
      kwadLastFrame = Array.from(this.getImageData(0, 0, 320, 200).data);
    return fill.apply(this, args); }; })()"""

# The program awaits the page's next event: at the board, with everything drawn.
RESTING = "typeof kwadWeb != 'undefined' && typeof kwadWeb.wake == 'function'"
ENDED = "!document.getElementById('ended').hidden"

# The dump's CellColour values as the page's colours.
COLOURS = {0: None, 1: 'red', 2: 'blue', 3: 'green', 4: 'yellow'}

# Pairs played in "watched": a pair and a group of three (see removal.script).
WATCHED_SCRIPT = """clock 10:00:00.00
key a
polls 5
cell 1 10
cell 4 5
polls {polls}
button QUIT
"""


class Native:
    """The native kwad-replay in a copy of data/."""

    def __init__(self, tool, work):
        if not os.access(tool, os.X_OK):
            raise AssertionError(f'the native kwad-replay {tool} is not built: build the test '
                                 'configuration first (make build-test)')
        self.tool, self.dir = tool, os.path.join(work, 'data')
        shutil.rmtree(self.dir, ignore_errors=True)
        os.makedirs(self.dir)
        for name in glob.glob(os.path.join(TOP, 'data', '*.img')) + glob.glob(os.path.join(TOP, 'data', '*.fnt')):
            shutil.copy(name, self.dir)

    def path(self, name):
        return os.path.join(self.dir, name)

    def run(self, *args):
        done = subprocess.run([self.tool, *args], cwd=self.dir, capture_output=True, text=True, timeout=60)
        return done.returncode, done.stdout, done.stderr

    def record(self, name, script):
        with open(self.path(name + '.script'), 'w') as f:
            f.write(script)
        status, _, err = self.run('--record', name, name + '.script')
        assert status == 0, f'kwad-replay --record {name}: exit {status}: {err}'
        return self.path(name)

    def replay(self, name):
        """The final state and screen (RGBA rows) of the recording `name` replayed."""
        status, out, err = self.run('--recording', name, '--shot', name + '.png')
        assert status == 0, f'kwad-replay --recording {name}: exit {status}: {err}'
        with open(self.path(name + '.png'), 'rb') as f:
            return json.loads(out), f.read()


def group_size(grid, column, row):
    """The blocks joined to (column, row) by its colour, as the test sees the board."""
    colour, seen, todo = grid[row][column], set(), [(column, row)]
    while todo:
        c, r = todo.pop()
        if (c, r) in seen or not (0 <= c < 16 and 0 <= r < 10) or grid[r][c] != colour:
            continue
        seen.add((c, r))
        todo += [(c + 1, r), (c - 1, r), (c, r + 1), (c, r - 1)]
    return len(seen)


async def board(page):
    p = await page.pixels()
    return p if board_shown(p) else None


async def at_rest(page):
    await page.until('the program to rest', lambda: page.js(RESTING), 30)
    return await page.pixels()


async def png_rgba(page, png):
    """The PNG's pixels as the browser decodes them, as one flat RGBA list."""
    data = base64.b64encode(png).decode()
    reply = await page.call('Runtime.evaluate', awaitPromise=True, returnByValue=True, expression=f"""
        (async () => {{ const blob = await (await fetch('data:image/png;base64,{data}')).blob();
          const bitmap = await createImageBitmap(blob);
          const c = document.createElement('canvas'); c.width = bitmap.width; c.height = bitmap.height;
          const g = c.getContext('2d'); g.drawImage(bitmap, 0, 0);
          return Array.from(g.getImageData(0, 0, c.width, c.height).data); }})()""")
    return reply['result']['value']


def rows(flat):
    w = check_page.SCREEN_W
    return [[tuple(flat[(y * w + x) * 4:(y * w + x) * 4 + 3]) for x in range(w)] for y in range(check_page.SCREEN_H)]


async def same_end(page, state, png, what):
    """The page's last frame is the native replay's last screen but for the arrow, which
    the game has hidden by its end, and shows its board. The arrow's hot spot."""
    frame = await page.js('kwadLastFrame')
    assert frame, f'{what}: the page kept no last frame'
    shown, native = rows(frame), rows(await png_rgba(page, png))
    arrows = check_page.arrows(shown)
    assert len(arrows) == 1, f'{what}: arrows at {arrows} in the last frame'
    (x0, y0), = arrows
    arrow = {(x0 + dx, y0 + dy) for dx, dy, _ in check_page.ARROW}
    differ = [(x, y) for y in range(check_page.SCREEN_H) for x in range(check_page.SCREEN_W)
              if shown[y][x] != native[y][x] and (x, y) not in arrow]
    assert not differ, f'{what}: {len(differ)} pixels differ from the native replay\'s screen, first at {differ[0]}'
    board = [[COLOURS[v] for v in row] for row in state['board']]
    assert board_colours(shown) == board, f'{what}: the page showed {board_colours(shown)}, the dump has {board}'
    return x0, y0


async def click_button(page, element_id):
    box = await page.js(f"document.getElementById('{element_id}').getBoundingClientRect().toJSON()")
    assert box['width'] > 0, f'#{element_id} is not shown'
    at = dict(x=box['x'] + box['width'] / 2, y=box['y'] + box['height'] / 2, button='left', clickCount=1)
    for kind in ('mouseMoved', 'mousePressed', 'mouseReleased'):
        await page.call('Input.dispatchMouseEvent', type=kind, **at)


async def event(page, method, condition=lambda params: True, timeout_s=30):
    async def seen():
        return next((e['params'] for e in page.events if e['method'] == method and condition(e['params'])), None)
    return await page.until(method, seen, timeout_s)


async def drop(page, path):
    """The file dropped on the middle of the page, as from a file manager."""
    x, y = await page.js('[innerWidth / 2, innerHeight / 2]')
    data = dict(items=[], files=[os.path.abspath(path)], dragOperationsMask=1)
    for kind in ('dragEnter', 'dragOver', 'drop'):
        await page.call('Input.dispatchDragEvent', type=kind, x=x, y=y, data=data)


async def choose(page, path):
    """The file opened through the end page's "Watch a recording…" and the file chooser."""
    page.events.clear()
    await click_button(page, 'watch')
    chooser = await event(page, 'Page.fileChooserOpened')
    await page.call('DOM.setFileInputFiles', files=[os.path.abspath(path)], backendNodeId=chooser['backendNodeId'])


async def started(page):
    """Waits for the page's program after a load: its screen opened, or the end page shown."""
    return await page.until('the page\'s program', lambda: page.js(
        "typeof kwadWeb != 'undefined' && (!!kwadWeb.canvas || !document.getElementById('ended').hidden)"), 60)


async def check_saved(page, url, native, work):
    downloads = os.path.join(work, 'downloads')
    shutil.rmtree(downloads, ignore_errors=True)
    os.makedirs(downloads)
    await page.call('Browser.setDownloadBehavior', behavior='allow', downloadPath=downloads, eventsEnabled=True)
    await page.call('Page.navigate', url=url)
    await started(page)
    await page.key('a')
    await page.until('the board', lambda: board(page), 30)
    pixels = await at_rest(page)
    score = 0
    for _ in range(3):
        grid = board_colours(pixels)
        column, row = check_page.find_pair(pixels)
        score += 250 * group_size(grid, column, row) ** 2
        x, y = cell_origin(column, row)
        await page.click_screen(x + 10, y + 9)
        before = pixels

        async def status_changed():
            now = await page.pixels()
            return now[192:] != before[192:]
        await page.until('the status bar to change', status_changed, 10)
        pixels = await at_rest(page)
    at_quit = board_colours(pixels)
    await page.click_screen(288, 5)  # QUIT
    await page.until('the end page', lambda: page.js(ENDED), 30)
    await click_button(page, 'save')
    done = await event(page, 'Browser.downloadProgress', lambda p: p['state'] == 'completed')
    begun = await event(page, 'Browser.downloadWillBegin', lambda p: p['guid'] == done['guid'])
    name = begun['suggestedFilename']
    assert re.fullmatch(r'rolo-plumo-\d{4}-\d\d-\d\d-\d{4}\.kwadrec', name), f'saved as {name!r}'
    with open(os.path.join(downloads, name), 'rb') as f:
        saved = f.read()
    assert saved.startswith(b'kwad-recording 1\n') and b'\nhost page\n' in saved and saved.endswith(b'end quit\n'), \
        f'the saved file: {saved[:80]!r} ... {saved[-40:]!r}'
    print(f'"Save this game" saved {name}, {len(saved)} bytes: ok')
    shutil.copy(os.path.join(downloads, name), native.path('saved.kwadrec'))
    state, png = native.replay('saved.kwadrec')
    assert state['score'] == score, f'the native replay scores {state["score"]}, the pairs clicked {score}'
    arrow = await same_end(page, state, png, 'the native replay of the saved game')
    assert arrow == (288, 5), f'the arrow at {arrow} at the end, not on the QUIT clicked'
    assert [[COLOURS[v] for v in r] for r in state['board']] == at_quit, 'the board differs from the page\'s at rest'
    print(f'replayed natively to the page\'s score ({score}), board and last screen: ok')


async def check_watched(page, url, native):
    name = native.record('watched.kwadrec', WATCHED_SCRIPT.format(polls=140))
    state, png = native.replay('watched.kwadrec')
    await page.call('Page.navigate', url=url)
    await started(page)
    await page.until('the logo', lambda: page.js('!!kwadWeb.canvas'), 30)
    await drop(page, name)
    await page.until('the replay', lambda: page.js("document.title == 'Rolo Plumo (replay)' && !!kwadWeb.canvas"), 60)
    # The viewer's pointer, buttons and keys all through the replay: none may reach the game.
    # The end page may come between a look and the next input, so the inputs are ones it
    # ignores: clicks on the board's lower rows, below its buttons, and keys that press
    # none, a character and an arrow (Enter would press "Play again", which has the
    # focus, and start a game).
    await page.js('window.kwadWatching = true')
    cells = [(c, r) for r in range(6, 10) for c in range(16)]
    moves = 0
    while not await page.js(ENDED):
        column, row = cells[moves * 37 % len(cells)]
        x, y = cell_origin(column, row)
        await page.click_screen(x + 10, y + 9)
        await page.press('a' if moves % 2 else 'Down')
        moves += 1
        assert moves < 3000, 'the replay did not end'
    assert await page.js('window.kwadWatching === true'), 'the page was loaded again during the replay'
    assert await page.js("document.getElementById('save').hidden"), '"Save this game" offered after a replay'
    what = f'the replay watched with {moves} clicks and keys of the viewer'
    x, y = await same_end(page, state, png, what)
    # On QUIT, where the recording clicked last; the viewer clicked only blocks.
    assert 285 <= x < 325 and 2 <= y < 10, f'{what}: the arrow at {(x, y)} at the end, not on QUIT'
    print(f'a native recording dropped on the page watched to its end (score {state["score"]}), '
          f'{moves} clicks and keys of the viewer ignored: ok')

    long = native.record('long.kwadrec', WATCHED_SCRIPT.format(polls=70 * 60))
    await choose(page, long)
    await page.until('the replay again', lambda: page.js(
        "document.title == 'Rolo Plumo (replay)' && !!kwadWeb.canvas && document.getElementById('ended').hidden"),
        60)
    await page.until('the board in the replay', lambda: board(page), 30)
    await page.press('Escape')
    start = time.monotonic()
    # The recording has a minute left: the end page within ten seconds is Esc's.
    await page.until('the end page after Esc', lambda: page.js(ENDED), 10)
    print(f'Esc ended the replay {time.monotonic() - start:.1f} s after it, a minute before its end: ok')


def bad_recordings(native):
    """(file, its bytes) for each recording that cannot be watched."""
    with open(native.record('good.kwadrec', WATCHED_SCRIPT.format(polls=5)), 'rb') as f:
        good = f.read()
    lines = good.split(b'\n')
    play_loop = next(i for i, line in enumerate(lines) if line.startswith(b'=PlayLoop '))
    garbled = lines[:play_loop + 1] + [b't12x'] + lines[play_loop + 1:]
    scored = lines[:]
    scored[play_loop] = scored[play_loop].replace(b'=PlayLoop 0 ', b'=PlayLoop 250 ')
    other = [re.sub(rb'^data [0-9a-f]{16}$', b'data 0123456789abcdef', line) for line in lines]
    return [
        ('not-a-recording.txt', b'hello\n'),
        ('garbled.kwadrec', b'\n'.join(garbled)),
        ('other-data.kwadrec', b'\n'.join(other)),
        ('scored.kwadrec', b'\n'.join(scored)),
        ('too-big.kwadrec', None),  # a sparse file past the limit
    ]


async def check_refused(page, url, native):
    await page.call('Page.navigate', url=url)
    await started(page)
    for i, (name, text) in enumerate(bad_recordings(native)):
        path = native.path(name)
        with open(path, 'wb') as f:
            if text is None:
                f.truncate((32 << 20) + 1)
            else:
                f.write(text)
        status, _, err = native.run('--recording', name)
        assert status in (2, 3) and err.count('\n') == 1, f'{name}: the native tool: exit {status}, {err!r}'
        expected = err.strip().split('; --other-data')[0]
        if i == 0:
            await drop(page, path)  # while the game plays
        else:
            await choose(page, path)  # from the last one's page
        try:
            await page.until(f'the line for {name}', lambda: page.js(
                f"{ENDED} && document.getElementById('note').textContent == {json.dumps(expected)}"), 60)
        except AssertionError:
            shown = await page.js("document.getElementById('note').textContent")
            raise AssertionError(f'{name}: the page says {shown!r}, expected {expected!r}') from None
        shown = await page.js("[!!kwadWeb.canvas, document.getElementById('save').hidden, document.title,"
                              " document.activeElement.id]")
        assert shown == [False, True, 'Rolo Plumo', 'again'], \
            f'{name}: the game started, "Save this game" shown, the title or the focus: {shown}'
        print(f'{name}: "{expected}", the game not started: ok')


async def run(url, native, work, check):
    async with check_page.chromium_page() as page:
        for domain in ('Runtime', 'Page', 'Log', 'DOM'):
            await page.call(f'{domain}.enable')
        await page.call('Page.addScriptToEvaluateOnNewDocument', source=LAST_FRAME_HOOK)
        await page.call('Page.setInterceptFileChooserDialog', enabled=True)
        if check == 'saved':
            await check_saved(page, url, native, work)
        elif check == 'watched':
            await check_watched(page, url, native)
        else:
            await check_refused(page, url, native)
        errors = await page.errors()
        assert not errors, f'console errors and failed requests: {errors}'


CHECKS = ('saved', 'watched', 'refused')


def main():
    if len(sys.argv) != 5 or sys.argv[4] not in CHECKS:
        print(f'usage: check_recordings.py WEB_DIR REPLAY WORK {"|".join(CHECKS)}', file=sys.stderr)
        return 2
    web_dir, tool, work, check = sys.argv[1:]
    try:
        native = Native(os.path.abspath(tool), os.path.abspath(work))
        with check_page.serving(web_dir) as url:
            asyncio.run(run(url, native, work, check))
    except AssertionError as failure:
        print(f'FAILED: {failure}')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
