#!/usr/bin/python3
"""Plays the web build in headless Chromium through its DevTools protocol.

check_page.py WEB_DIR [--missing-file [--click]]: serves WEB_DIR on 127.0.0.1, opens
the page and checks what a player sees, reading the canvas back: the logo,
a key cutting it short, the board, a same-colour pair clicked through the
letterbox (the cells and the status bar change, a 9000 Hz tone starts),
the audio context suspended after a silent second and running again for the
next tone, which plays to its end though the context is slow to resume, the arrow drawn on the screen pixel under the pointer on both sides of pixel
boundaries and pinned to the edge off the canvas (over the page, and beyond
it while a button is held), the keys the page takes from the browser and
those it leaves it (each reaching the game), held Ctrl+M, F11 and Alt+Enter
with key repeats flipping their switch once, Tab through the bar's buttons
and Enter and Space working them, a click on the sound button leaving the
keys with the game, a click again after the page is resized,
then QUIT, the page's note of the end alone, its "Play again" focused, the
audio context closed, and "Play again" started by Enter, and no console error or failed request on the way.
With --missing-file the folder's build lacks a picture: the fatal report
names "File not found" and a key (with --click, a click, as on a page with no
keyboard) ends the program. Exits 1 on a failure.

Needs Debian's chromium (KWAD_CHROMIUM, else the one on PATH) and
python3-websockets (run it with /usr/bin/python3 where another Python comes
first on PATH). Every wait polls what it waits for, with a bound; the bounds
are wide for a loaded machine, save where the wait itself is the check. The
page is served on a free port and Chromium runs with its own profile and
DevTools port, so several runs can go at once. ctest runs it (tests/hosts/web).
"""

import asyncio
import contextlib
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

import websockets

SCREEN_W, SCREEN_H = 320, 200
ARROW_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'pc', 'data',
                          'mouse-arrow.txt')
BLACK, WHITE = (0, 0, 0), (255, 255, 255)  # colours 0 and 15, the arrow's outline and body


class Page:
    def __init__(self, ws):
        self.ws, self.next_id, self.pending, self.console = ws, 0, {}, []
        self.network = []  # Network.* events, once Network.enable was called
        self.failed = []  # requests that failed or got an error status, once Network.enable was called
        self.audio = []  # the audio context's states as they come, once WebAudio.enable was called
        self.events = []  # any other event, for the checks that wait for one (a download, a file chooser)

    async def read(self):
        async for message in self.ws:
            data = json.loads(message)
            if data.get('id') in self.pending:
                self.pending.pop(data['id']).set_result(data)
            elif data.get('method') == 'Runtime.consoleAPICalled':
                args = data['params']['args']
                self.console.append((data['params']['type'],
                                     ' '.join(str(a.get('value', a.get('description'))) for a in args)))
            elif data.get('method') == 'Runtime.exceptionThrown':
                details = data['params']['exceptionDetails']
                self.console.append(('exception', details.get('exception', {}).get('description')))
            elif data.get('method') == 'Log.entryAdded':  # the browser's own lines, e.g. a 404
                entry = data['params']['entry']
                if entry['level'] == 'error':
                    self.console.append(('error', f'{entry["text"]} {entry.get("url", "")}'))
            elif data.get('method') in ('WebAudio.contextCreated', 'WebAudio.contextChanged'):
                self.audio.append(data['params']['context']['contextState'])
            elif data.get('method', '').startswith('Network.'):
                self.network.append(data)
                params = data['params']
                if data['method'] == 'Network.responseReceived' and params['response']['status'] >= 400:
                    self.failed.append(f'{params["response"]["status"]} {params["response"]["url"]}')
                elif data['method'] == 'Network.loadingFailed' and not params.get('canceled'):
                    self.failed.append(f'{params["errorText"]} ({params["type"]})')
            elif 'method' in data:
                self.events.append(data)

    async def call(self, method, **params):
        self.next_id += 1
        future = asyncio.get_running_loop().create_future()
        self.pending[self.next_id] = future
        await self.ws.send(json.dumps({'id': self.next_id, 'method': method, 'params': params}))
        reply = await future
        if 'error' in reply:
            raise RuntimeError(f'{method}: {reply["error"]}')
        return reply['result']

    async def js(self, expression):
        reply = await self.call('Runtime.evaluate', expression=expression, returnByValue=True)
        if 'exceptionDetails' in reply:
            raise RuntimeError(f'{expression}: {reply["exceptionDetails"]}')
        return reply['result'].get('value')

    async def until(self, what, condition, timeout_s=60):
        end = time.monotonic() + timeout_s
        last_error = None
        while time.monotonic() < end:
            try:
                value = await condition()
            except RuntimeError as error:  # e.g. no page context while a reload is under way
                value, last_error = None, error
            if value:
                return value
            await asyncio.sleep(0.02)
        raise AssertionError(f'timed out waiting for {what}' + (f' (last: {last_error})' if last_error else ''))

    async def pixels(self):
        """The canvas as rows of (r, g, b); None before the program opened it."""
        flat = await self.js("(() => { if (typeof kwadWeb == 'undefined' || !kwadWeb.canvas) return null;"
                             " const c = kwadWeb.canvas;"
                             " return Array.from(c.getContext('2d').getImageData(0, 0, 320, 200).data); })()")
        if flat is None:
            return None
        return [[tuple(flat[(y * SCREEN_W + x) * 4:(y * SCREEN_W + x) * 4 + 3]) for x in range(SCREEN_W)]
                for y in range(SCREEN_H)]

    async def click_screen(self, x, y):
        """A left click on screen pixel (x, y), through the page's layout."""
        left, top, w, h = await self.layout()
        px, py = left + (x + 0.5) * w / SCREEN_W, top + (y + 0.5) * h / SCREEN_H
        for kind in ('mouseMoved', 'mousePressed', 'mouseReleased'):
            await self.call('Input.dispatchMouseEvent', type=kind, x=px, y=py, button='left', clickCount=1)

    async def layout(self):
        """The canvas's left, top, width and height in CSS pixels."""
        return await self.js("(() => { const r = document.getElementById('screen')"
                             ".getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()")

    async def key(self, key):
        await self.call('Input.dispatchKeyEvent', type='keyDown', key=key, text=key)
        await self.call('Input.dispatchKeyEvent', type='keyUp', key=key)

    async def press(self, key, modifiers=0):
        """A press and release of `key`, one of KEYS, with DevTools' modifier bits held."""
        name, code, key_code, text = KEYS[key]
        down = dict(type='keyDown', text=text) if text and not modifiers & ~SHIFT else dict(type='rawKeyDown')
        await self.call('Input.dispatchKeyEvent', key=name, code=code, windowsVirtualKeyCode=key_code,
                        modifiers=modifiers, **down)
        await self.call('Input.dispatchKeyEvent', type='keyUp', key=name, code=code,
                        windowsVirtualKeyCode=key_code, modifiers=modifiers)

    async def focused(self):
        return await self.js('document.activeElement.id || document.activeElement.tagName')

    async def errors(self):
        """The console's errors and the requests that failed, so far."""
        return [m for m in self.console if m[0] in ('error', 'exception')] + self.failed


def colour_of(rgb):
    r, g, b = rgb
    if r > 150 and g > 150 and b < 100:
        return 'yellow'
    if r > 150 and g < 100 and b < 100:
        return 'red'
    if g > 150 and r < 100 and b < 100:
        return 'green'
    if b > 150 and r < 100 and g < 100:
        return 'blue'
    return None


def cell_origin(column, row):  # 0-based, as the board is drawn
    return 20 * column + 1, 18 * row + 12


def board_colours(pixels):
    return [[colour_of(pixels[cell_origin(c, r)[1] + 4][cell_origin(c, r)[0] + 4]) for c in range(16)]
            for r in range(10)]


def find_pair(pixels):
    grid = board_colours(pixels)
    for r in range(10):
        for c in range(15):
            if grid[r][c] and grid[r][c] == grid[r][c + 1]:
                return c, r
    raise AssertionError('no same-colour pair side by side on the board')


def board_shown(pixels):
    # The status bar's blue along the bottom row.
    return pixels is not None and colour_of(pixels[198][2]) == 'blue'


# Counts the page's fullscreen switches and leaves the layout as it is.
FULLSCREEN_HOOK = """(() => { window.kwadFullscreen = 0;
  Element.prototype.requestFullscreen = function() { kwadFullscreen++; return Promise.resolve(); };
  Document.prototype.exitFullscreen = function() { kwadFullscreen++; return Promise.resolve(); };
})()"""

# Records what the page queues for Web Audio: samples, rate, sign changes,
# peak; kwadPlayed counts the queued sounds that have played to their end.
SOUND_HOOK = """(() => { window.kwadSound = []; window.kwadPlayed = 0;
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function(...args) {
    const d = this.buffer.getChannelData(0); let crossings = 0, peak = 0;
    for (let i = 1; i < d.length; i++) { if ((d[i - 1] < 0) != (d[i] < 0)) crossings++;
      peak = Math.max(peak, Math.abs(d[i])); }
    kwadSound.push([d.length, this.buffer.sampleRate, crossings, peak]);
    this.addEventListener('ended', () => kwadPlayed++);
    return start.apply(this, args); }; })()"""


async def click_pair(page):
    before = await page.pixels()
    column, row = find_pair(before)
    x, y = cell_origin(column, row)
    await page.js('window.kwadSound = []; window.kwadPlayed = 0')
    await page.click_screen(x + 10, y + 9)

    async def changed():
        now = await page.pixels()
        return now if now[y + 4][x + 4] != before[y + 4][x + 4] and now[192:] != before[192:] else None
    await page.until('the clicked cells and the status bar to change', changed, 30)
    sound = await page.until('a tone', lambda: page.js('window.kwadSound.length ? window.kwadSound : null'), 30)
    samples, rate, crossings, peak = sound[0]
    # The tone is one tick (1/18.2 s) of 9000 Hz; the rest of the chunk is silence.
    tone_s = 65536 / 1193180
    frequency = crossings / 2 / tone_s
    assert abs(frequency - 9000) < 200, f'tone at {frequency:.0f} Hz'
    assert 0.2 < peak <= 0.26, f'tone peak {peak}'


async def audio_state(page, state):
    return page.audio[-1:] == [state]


# An audio device slow to start again: the context resumes only 200 ms after
# it is asked to, so the next tone is queued while it is still suspended.
SLOW_RESUME = """(() => { const resume = AudioContext.prototype.resume;
  window.kwadResume = resume;
  AudioContext.prototype.resume = function() {
    return new Promise((done) => setTimeout(() => resume.call(this).then(done), 200)); }; })()"""


async def check_audio_sleeps(page):
    """The audio context is suspended once its sound has played and a second has been
    silent, and runs again for the next tone, which plays to its end even when the
    context is slow to resume."""
    await page.until('the audio context suspended after a silent second',
                     lambda: audio_state(page, 'suspended'), 10)
    asleep = len(page.audio)
    await page.js(SLOW_RESUME)
    await click_pair(page)
    await page.until('the next tone played', lambda: page.js('kwadPlayed > 0'), 10)
    assert 'running' in page.audio[asleep:], f'the audio context went {page.audio[asleep:]} for the tone'
    await page.js('AudioContext.prototype.resume = kwadResume')
    print('the audio context suspended in silence and resumed for a tone: ok')


def arrow_pattern():
    """The driver's arrow as (dx, dy, colour) from its hot spot, for each pixel it paints."""
    lines = [line for line in open(ARROW_FILE).read().splitlines() if line.strip() and line[0] != '#']
    screen_mask = [int(word, 16) for word in lines[:16]]
    cursor_mask = [int(word, 16) for word in lines[16:32]]
    hot_x, hot_y = map(int, lines[32].split())
    return [(col - hot_x, row - hot_y, WHITE if cursor_mask[row] & 0x8000 >> col else BLACK)
            for row in range(16) for col in range(16) if not screen_mask[row] & 0x8000 >> col]


ARROW = arrow_pattern()


def arrows(pixels):
    """The hot spots of the arrows drawn whole on the screen."""
    xs, ys = [dx for dx, _, _ in ARROW], [dy for _, dy, _ in ARROW]
    return [(x, y) for y in range(-min(ys), SCREEN_H - max(ys)) for x in range(-min(xs), SCREEN_W - max(xs))
            if all(pixels[y + dy][x + dx] == colour for dx, dy, colour in ARROW)]


async def arrow_moves_to(page, mouse_event, expected, what):
    """Sends `mouse_event`, waits for the arrow to leave where it was, then checks it went to
    `expected`."""
    before = arrows(await page.pixels())
    await page.call('Input.dispatchMouseEvent', **mouse_event)

    async def moved():
        now = arrows(await page.pixels())
        return now if now and now != before else None
    try:
        now = await page.until(f'the arrow to move from {before}', moved, 10)
    except AssertionError as failure:
        raise AssertionError(f'{what}: {failure}, expected at {expected}') from None
    assert now == [expected], f'{what}: the arrow at {now}, expected at {expected}'


def move(at, **held):
    return dict(type='mouseMoved', x=at[0], y=at[1], **held)


async def check_pointer(page):
    """The arrow is drawn on the screen pixel the pointer is over, to the CSS pixel,
    and pinned to the canvas's edge once the pointer is off it."""
    left, top, w, h = await page.layout()
    assert w > SCREEN_W and h > SCREEN_H and left >= 40, f'the canvas at {left},{top} {w}x{h}: too small'
    w, h = int(w), int(h)

    def css(x_px, y_px, before=0):
        """The middle of the CSS pixel `before` CSS pixels ahead of the first that shows
        screen pixel (x_px, y_px): pixel i of n stretched over e begins at floor(i * e / n)."""
        return (left + x_px * w // SCREEN_W - before + 0.5, top + y_px * h // SCREEN_H - before + 0.5)
    # Both sides of a boundary between pixels: a pointer one CSS pixel off
    # either way lands on the wrong side of one of them.
    for x_px, y_px in ((100, 60), (157, 97), (203, 131)):
        await arrow_moves_to(page, move(css(x_px, y_px, before=1)), (x_px - 1, y_px - 1),
                             f'the pointer a CSS pixel before ({x_px}, {y_px})')
        await arrow_moves_to(page, move(css(x_px, y_px)), (x_px, y_px), f'the pointer at ({x_px}, {y_px})')
    print('the arrow under the pointer, to the CSS pixel: ok')
    # Over the letterbox, left of the canvas: the left edge.
    await arrow_moves_to(page, move((left - 30, css(0, 80)[1])), (0, 80), 'the pointer left of the canvas')
    # A button held on the canvas keeps the pointer past the page's top: the
    # top edge. The right button, which the game leaves alone.
    x, y = css(150, 90)
    right = dict(button='right', buttons=2)
    await arrow_moves_to(page, dict(type='mousePressed', x=x, y=y, clickCount=1, **right), (150, 90),
                         'the right button pressed')
    await arrow_moves_to(page, move((x, -25), **right), (150, 0), 'the pointer dragged above the page')
    await page.call('Input.dispatchMouseEvent', type='mouseReleased', x=x, y=-25, button='right',
                    clickCount=1)
    print('the arrow pinned to the edge off the canvas: ok')


# DevTools' modifier bits.
ALT_BIT, CTRL_BIT, SHIFT = 1, 2, 8
# Keys by name: the key, its code, its key code, the text it types.
KEYS = {
    'a': ('a', 'KeyA', 65, 'a'), 'Space': (' ', 'Space', 32, ' '), 'Enter': ('Enter', 'Enter', 13, '\r'),
    'Backspace': ('Backspace', 'Backspace', 8, ''), 'Left': ('ArrowLeft', 'ArrowLeft', 37, ''),
    'Down': ('ArrowDown', 'ArrowDown', 40, ''), 'Tab': ('Tab', 'Tab', 9, ''),
    'Escape': ('Escape', 'Escape', 27, ''), 'F1': ('F1', 'F1', 112, ''), 'F5': ('F5', 'F5', 116, ''),
    'r': ('r', 'KeyR', 82, 'r'), 'f': ('f', 'KeyF', 70, 'f'), 'l': ('l', 'KeyL', 76, 'l'),
    'c': ('c', 'KeyC', 67, 'c'), '=': ('=', 'Equal', 187, '='), '+': ('+', 'Equal', 187, '+'),
    '-': ('-', 'Minus', 189, '-'), '0': ('0', 'Digit0', 48, '0'),
}
# Keys pressed at the board, with the canvas focused: each reaches the PC
# (the game's "any key"); the page takes the keys the PC types with from the
# browser, and leaves the browser its own.
KEYS_AT_THE_GAME = [  # what, key, modifiers, taken from the browser
    ('a', 'a', 0, True), ('Space', 'Space', 0, True), ('Enter', 'Enter', 0, True),
    ('Backspace', 'Backspace', 0, True), ('Left', 'Left', 0, True), ('Down', 'Down', 0, True),
    ('F5, reload', 'F5', 0, False), ('Ctrl+R, reload', 'r', CTRL_BIT, False),
    ('Ctrl+F, find', 'f', CTRL_BIT, False), ('Ctrl+L, the address bar', 'l', CTRL_BIT, False),
    ('Ctrl+=, zoom in', '=', CTRL_BIT, False), ('Ctrl+plus, zoom in', '+', CTRL_BIT | SHIFT, False),
    ('Ctrl+minus, zoom out', '-', CTRL_BIT, False), ('Ctrl+0, zoom reset', '0', CTRL_BIT, False),
    ('Ctrl+C, copy', 'c', CTRL_BIT, False), ('F1, help', 'F1', 0, False), ('Tab', 'Tab', 0, False),
    ('Shift+Tab', 'Tab', SHIFT, False), ('Escape, leaving fullscreen', 'Escape', 0, False),
    ('Alt+Left, back', 'Left', ALT_BIT, False),
]

# Records each keydown after the page's own listener: whether the page took
# it from the browser and whether it queued it for the host (kwadQueued
# counts what the page queues); while kwadSwallow holds the recorder takes
# the key itself, so that a reload or a find never happens.
KEY_RECORDER = """(() => { window.kwadKeys = []; window.kwadQueued = 0; window.kwadSwallow = true;
  window.addEventListener('keydown', (e) => {
    kwadKeys.push([e.key, e.defaultPrevented, kwadQueued > 0]); kwadQueued = 0;
    if (kwadSwallow) e.preventDefault(); });
  const q = kwadWeb.events;
  q.push = function(...events) { kwadQueued += events.length; return Array.prototype.push.apply(q, events); };
})()"""


async def keys_seen(page, count):
    """The last `count` keydowns the recorder saw: [key, taken, queued] each."""
    await page.until(f'{count} keydowns', lambda: page.js(f'kwadKeys.length >= {count}'), 10)
    return await page.js(f'kwadKeys.slice(-{count})')


async def check_keys(page):
    """At the board: which keys the page takes, which it leaves the browser."""
    await page.js(KEY_RECORDER)
    for what, key, modifiers, taken in KEYS_AT_THE_GAME:
        await page.js('kwadWeb.canvas.focus(); kwadKeys = []; kwadQueued = 0')
        await page.press(key, modifiers)
        [(_, prevented, queued)] = await keys_seen(page, 1)
        assert prevented == taken, f'{what}: {"taken from" if prevented else "left to"} the browser'
        assert queued, f'{what}: the game did not get it'
    print('keys taken and keys left to the browser: ok')


async def check_focus_order(page):
    """Tab goes from the game to the bar's buttons and back; Enter and Space work a
    focused button and stay away from the game; a click on a button leaves the keys
    with the game, a click on the game brings them back."""
    await page.js('kwadSwallow = false; kwadWeb.canvas.focus()')
    order = []
    for modifiers in (0, 0, SHIFT, SHIFT):
        await page.press('Tab', modifiers)
        order.append(await page.focused())
    assert order == ['mute', 'fullscreen', 'mute', 'screen'], f'Tab, Tab, Shift+Tab, Shift+Tab: {order}'
    await page.press('Tab')
    for key, title, switches in (('Enter', 'Rolo Plumo (muted)', 0), ('Space', 'Rolo Plumo', 0)):
        await page.js('kwadQueued = 0')
        await page.press(key)
        await page.until(f'{key} on the sound button', lambda t=title: page.js(f'document.title == {t!r}'), 10)
        [(_, prevented, queued)] = await keys_seen(page, 1)
        assert not prevented and not queued, f'{key} on a button: taken {prevented}, given to the game {queued}'
    await page.js('kwadFullscreen = 0')
    await page.press('Tab')
    for count, key in enumerate(('Enter', 'Space'), 1):
        await page.press(key)
        await page.until(f'{key} on the fullscreen button', lambda c=count: page.js(f'kwadFullscreen == {c}'), 10)
    # A click on the game takes the focus back (the right button, which the game leaves alone).
    left, top, w, h = await page.layout()
    at = dict(x=left + w / 2, y=top + h / 2, button='right', clickCount=1)
    for kind in ('mousePressed', 'mouseReleased'):
        await page.call('Input.dispatchMouseEvent', type=kind, **at)
    assert await page.focused() == 'screen', f'a click on the game left the focus on {await page.focused()}'
    # The sound button clicked: its switch flips, and the keys stay with the game.
    for title in ('Rolo Plumo (muted)', 'Rolo Plumo'):
        box = await page.js("document.getElementById('mute').getBoundingClientRect().toJSON()")
        at = dict(x=box['x'] + box['width'] / 2, y=box['y'] + box['height'] / 2, button='left', clickCount=1)
        for kind in ('mouseMoved', 'mousePressed', 'mouseReleased'):
            await page.call('Input.dispatchMouseEvent', type=kind, **at)
        await page.until(f'the title {title!r}', lambda t=title: page.js(f'document.title == {t!r}'), 30)
        assert await page.focused() == 'screen', f'a click on the sound button took the focus'
    print('focus order, Enter and Space on the buttons, the sound button: ok')


CTRL = ('Control', 'ControlLeft', 17, 2)  # key, code, key code, modifier bit
ALT = ('Alt', 'AltLeft', 18, 1)
# Keys held down together, the last with three repeats, and then the title
# and the count of fullscreen switches the page shows: each switch flips once.
HELD_SWITCHES = [
    ('Ctrl+M', [CTRL, ('m', 'KeyM', 77, 0)], 'Rolo Plumo (muted)', 0),
    ('F11', [('F11', 'F11', 122, 0)], 'Rolo Plumo (muted)', 1),
    ('Alt+Enter', [ALT, ('Enter', 'Enter', 13, 0)], 'Rolo Plumo (muted)', 2),
    ('Ctrl+M', [CTRL, ('m', 'KeyM', 77, 0)], 'Rolo Plumo', 2),
]


async def check_held_switches(page):
    for name, keys, title, switches in HELD_SWITCHES:
        modifiers = 0
        for i, (key, code, key_code, bit) in enumerate(keys):
            modifiers |= bit
            for repeat in (False, True, True, True) if i == len(keys) - 1 else (False,):
                await page.call('Input.dispatchKeyEvent', type='rawKeyDown', key=key, code=code,
                                windowsVirtualKeyCode=key_code, modifiers=modifiers, autoRepeat=repeat)
        for key, code, key_code, bit in reversed(keys):
            modifiers &= ~bit
            await page.call('Input.dispatchKeyEvent', type='keyUp', key=key, code=code,
                            windowsVirtualKeyCode=key_code, modifiers=modifiers)
        # The host takes the queue whole, so once it is empty every key has been seen to.
        await page.until(f'the host to take {name}', lambda: page.js('kwadWeb.events.length == 0'), 30)
        shown = await page.js('[document.title, kwadFullscreen]')
        assert shown == [title, switches], f'held {name}: title and fullscreen switches {shown}, ' \
                                           f'expected {[title, switches]}'
        last = await keys_seen(page, 4)
        assert all(prevented for _, prevented, _ in last), f'held {name}: left to the browser {last}'
    print('held Ctrl+M, F11, Alt+Enter flip once: ok')


@contextlib.asynccontextmanager
async def chromium_page(window_size='1000,600'):
    """A Page in a headless Chromium of its own (own profile, own DevTools port)."""
    chromium = os.environ.get('KWAD_CHROMIUM') or shutil.which('chromium')
    if not chromium:
        raise AssertionError('chromium not found: install Debian\'s chromium or set KWAD_CHROMIUM')
    profile = tempfile.mkdtemp(prefix='kwad-chromium-')
    browser = subprocess.Popen([chromium, '--headless=new', '--no-sandbox', '--disable-gpu',
                                '--remote-debugging-port=0', f'--user-data-dir={profile}',
                                f'--window-size={window_size}', 'about:blank'],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        port_file = os.path.join(profile, 'DevToolsActivePort')
        end = time.monotonic() + 60
        while not (os.path.exists(port_file) and open(port_file).read().count('\n') >= 1):
            if time.monotonic() > end or browser.poll() is not None:
                raise AssertionError('chromium did not start')
            await asyncio.sleep(0.05)
        port = open(port_file).read().split()[0]
        with urllib.request.urlopen(f'http://127.0.0.1:{port}/json') as reply:
            targets = json.load(reply)
        target = next(t for t in targets if t['type'] == 'page')
        async with websockets.connect(target['webSocketDebuggerUrl'], max_size=None) as ws:
            page = Page(ws)
            page.browser_pid = browser.pid  # for the benchmark's look at its processes
            reader = asyncio.ensure_future(page.read())
            try:
                yield page
            finally:
                reader.cancel()
    finally:
        browser.terminate()
        browser.wait()
        shutil.rmtree(profile, ignore_errors=True)


@contextlib.contextmanager
def serving(web_dir):
    """WEB_DIR served on a free port of 127.0.0.1: yields its URL."""
    class Quiet(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=web_dir, **kwargs)

        def log_message(self, *args):
            pass
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Quiet)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    try:
        yield f'http://127.0.0.1:{server.server_address[1]}/'
    finally:
        server.shutdown()


async def run(url, missing_file, end_with_click=False):
    async with chromium_page() as page:
        for domain in ('Runtime', 'Page', 'Network', 'Log', 'WebAudio'):
            await page.call(f'{domain}.enable')
        for hook in (SOUND_HOOK, FULLSCREEN_HOOK):
            await page.call('Page.addScriptToEvaluateOnNewDocument', source=hook)
        await page.call('Page.navigate', url=url)
        async def drawn():
            p = await page.pixels()
            return p if p and any(rgb != (0, 0, 0) for row in p for rgb in row) else None
        first = await page.until('the logo', drawn, 60)
        assert not board_shown(first), 'the board came before the logo'
        if missing_file:
            await page.key('a')

            async def reported():
                return any('File not found' in text for _, text in page.console)
            await page.until('"File not found" in the console', reported, 60)
            if end_with_click:
                await page.click_screen(160, 100)
            else:
                await page.key('a')
            await page.until('the end of the program', lambda: page.js(
                "!document.getElementById('ended').hidden"), 60)
            print(f'fatal report and its {"click" if end_with_click else "key"}: ok')
            return
        await page.key('a')

        # The logo stands for 6 s; the key ends it well before.
        async def board():
            p = await page.pixels()
            return p if board_shown(p) else None
        await page.until('the board after a key', board, 5)
        await click_pair(page)
        print('board, click through the letterbox, tone: ok')
        await check_audio_sleeps(page)
        await check_pointer(page)
        await check_keys(page)
        await check_held_switches(page)
        await check_focus_order(page)
        await page.call('Emulation.setDeviceMetricsOverride', width=500, height=700,
                        deviceScaleFactor=1, mobile=False)
        await page.until('the canvas laid out anew', lambda: page.js(
            "document.getElementById('screen').getBoundingClientRect().width == 500"), 30)
        await click_pair(page)
        print('click after a resize: ok')
        await page.click_screen(288, 5)  # QUIT
        await page.until('the end of the program', lambda: page.js(
            "!document.getElementById('ended').hidden"), 60)
        # Only "Play again" is left, and it has the keys.
        shown = await page.js("['stage', 'mute', 'fullscreen'].filter((id) =>"
                              " document.getElementById(id).getClientRects().length)")
        assert shown == [], f'still shown after QUIT: {shown}'
        assert await page.js("document.activeElement == document.querySelector('#ended button')"), \
            f'after QUIT the focus is on {await page.focused()}, not on "Play again"'
        await page.until('the audio context closed', lambda: audio_state(page, 'closed'), 10)
        print('QUIT, the audio context closed: ok')
        errors = await page.errors()
        assert not errors, f'console errors and failed requests: {errors}'
        await page.press('Enter')
        await page.until('the note gone and the logo again', lambda: page.js(
            "document.getElementById('ended').hidden && typeof kwadWeb != 'undefined'"
            " && !!kwadWeb.canvas"), 60)
        again = await page.until('the logo again', drawn, 60)
        assert not board_shown(again), 'play again did not start at the logo'
        print('play again: ok')


def main():
    web_dir = sys.argv[1]
    missing_file = '--missing-file' in sys.argv[2:]
    end_with_click = '--click' in sys.argv[2:]
    try:
        with serving(web_dir) as url:
            asyncio.run(run(url, missing_file, end_with_click))
    except AssertionError as failure:
        print(f'FAILED: {failure}')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
