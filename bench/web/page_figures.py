#!/usr/bin/python3
"""What the web build costs in headless Chromium: page_figures.py WEB_DIR.

Prints the time from the start of the load to the first frame the program
presents (and to the first one that is not black: the logo), the renderer's
main-thread CPU idle at the board and while the pointer moves over it
(Performance.getMetrics TaskDuration over the same wall time), and the bytes
transferred for the load (the test server does not compress: the gzipped
size is what a compressing server would send).

Then the renderer processes' CPU, all their threads (the audio's too), of
the game and of the floor pages in floors/, each in a Chromium of its own,
all measured over the same seconds: still at the board (at rest, where the
build's host rests), in a hidden tab (the windows minimised a minute before)
and after QUIT, beside a static 320x200 canvas and a page whose timer wakes
70 times a second to do nothing; while the pointer moves, beside a page that
only draws a square where the pointer moves and one that draws it where the
pointer last moved at each of its 70 Hz timer's frames, as the game does.
And the time from a pointer move to the arrow drawn (the event's timeStamp
to the next putImageData), and how long after the tone that follows a
silent second is queued the suspended audio context runs again. Not a
test: it fails only when it cannot measure.
"""

import asyncio
import contextlib
import gzip
import os
import random
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'hosts', 'web'))
from check_page import SOUND_HOOK, audio_state, board_shown, chromium_page, click_pair, serving  # noqa: E402

FLOORS_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'floors')
MOTION_S, MOTION_HZ = 5.0, 90
SPAN_S, SPANS = 4.0, 9  # the spans of the renderers' CPU
LATENCY_MOVES = 150  # pointer moves timed to the arrow drawn, 40 to 90 ms apart
TONE_SAMPLES = 5
HIDDEN_SETTLE_S = 60.0  # hidden this long before the hidden tab's spans
FRAME_MS = 1000 / 70.086

# The first putImageData, and the first that draws anything but black, in
# performance.now() time (0 is the start of the navigation).
FIRST_FRAME_HOOK = """(() => { window.kwadFrames = {};
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function(image, ...rest) {
    const now = performance.now();
    if (kwadFrames.first === undefined) kwadFrames.first = now;
    if (kwadFrames.drawn === undefined) {
      const d = image.data;
      for (let i = 0; i < d.length; i += 4)
        if (d[i] | d[i + 1] | d[i + 2]) { kwadFrames.drawn = now; break; }
    }
    return put.call(this, image, ...rest); }; })()"""

# Each pointer move's timeStamp (when the browser took it in) and the time
# the page got it, and each putImageData's time, all on one clock.
LATENCY_HOOK = """(() => { window.kwadMoves = []; window.kwadPuts = [];
  window.addEventListener('pointermove', (e) => kwadMoves.push([e.timeStamp, performance.now()]), true);
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function(...args) {
    kwadPuts.push(performance.now()); return put.apply(this, args); }; })()"""

# For each sound queued, how many ms later its audio context ran (0: it was running).
TONE_HOOK = """(() => { window.kwadToneLate = [];
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function(...args) {
    const context = this.context, queued = performance.now();
    if (context.state === 'running') kwadToneLate.push(0);
    else context.addEventListener('statechange', function running() {
      if (context.state !== 'running') return;
      kwadToneLate.push(performance.now() - queued);
      context.removeEventListener('statechange', running); });
    return start.apply(this, args); }; })()"""

GAME, STATIC, TIMER, DRAW, FRAME_DRAW = ('the game', 'static canvas', '70 Hz timer', 'draw on move',
                                         'draw each frame')


async def task_seconds(page):
    metrics = await page.call('Performance.getMetrics')
    return next(m['value'] for m in metrics['metrics'] if m['name'] == 'TaskDuration')


async def cpu_share(page, seconds, during=None):
    """The renderer's main-thread busy share of SECONDS of wall time."""
    loop = asyncio.get_running_loop()
    busy0, wall0 = await task_seconds(page), loop.time()
    if during:
        await during(wall0 + seconds)
    else:
        await asyncio.sleep(seconds)
    busy1, wall1 = await task_seconds(page), loop.time()
    return (busy1 - busy0) / (wall1 - wall0)


def renderer_pids(browser_pid):
    """The renderer processes of a browser's pages: not that of its own interface."""
    children = {}
    for entry in os.listdir('/proc'):
        if entry.isdigit():
            try:
                stat = open(f'/proc/{entry}/stat').read()
            except OSError:
                continue
            children.setdefault(int(stat.rsplit(')', 1)[1].split()[1]), []).append(int(entry))
    found, todo = [], [browser_pid]
    while todo:
        for child in children.get(todo.pop(), []):
            todo.append(child)
            try:
                command = open(f'/proc/{child}/cmdline', 'rb').read().replace(b'\0', b' ').split()
                if b'--type=renderer' in command and b'--top-chrome-webui' not in command:
                    found.append(child)
            except OSError:
                pass
    return found


def run_ns(pid):
    """A process's run time so far, all its threads, in ns (schedstat: finer than ticks)."""
    total = 0
    try:
        tids = os.listdir(f'/proc/{pid}/task')
    except OSError:
        return 0
    for tid in tids:
        try:
            total += int(open(f'/proc/{pid}/task/{tid}/schedstat').read().split()[0])
        except OSError:
            pass
    return total


def renderers_ns(pages):
    return {name: {pid: run_ns(pid) for pid in renderer_pids(page.browser_pid)} for name, page in pages.items()}


async def renderer_medians(pages):
    """Each page's renderer processes' share of one core: the median of SPANS spans of
    SPAN_S, all pages over the same seconds. Chromium's own chores come at times of
    their own (one, some 30 s after the load, costs a page more than it does at rest
    for 10 s); the median leaves out the span one falls in."""
    spans = [await renderer_shares(pages, SPAN_S) for _ in range(SPANS)]
    return {name: statistics.median(span[name] for span in spans) for name in pages}


async def renderer_shares(pages, seconds, during=None):
    """Each page's renderer processes' share of one core over the same SECONDS."""
    loop = asyncio.get_running_loop()
    before, wall0 = renderers_ns(pages), loop.time()
    if during:
        await during(wall0 + seconds)
    else:
        await asyncio.sleep(seconds)
    after, wall1 = renderers_ns(pages), loop.time()
    wall_ns = (wall1 - wall0) * 1e9
    return {name: sum(ns - before[name].get(pid, ns) for pid, ns in after[name].items()) / wall_ns
            for name in pages}


async def canvas_box(page):
    return await page.js("(() => { const r = document.getElementById('screen')"
                         ".getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()")


async def wander(pages, end):
    """Back and forth across the board's rows, MOTION_HZ moves a second, on each page."""
    boxes = [await canvas_box(page) for page in pages]
    loop = asyncio.get_running_loop()
    step = 0
    while loop.time() < end:
        for page, (left, top, w, h) in zip(pages, boxes):
            x = left + w * (0.1 + 0.8 * ((step * 7) % 100) / 100)
            y = top + h * (0.1 + 0.7 * ((step * 3) % 100) / 100)
            await page.call('Input.dispatchMouseEvent', type='mouseMoved', x=x, y=y)
        step += 1
        await asyncio.sleep(1 / MOTION_HZ)


async def within(page, seconds, what, condition):
    """Whether `condition` holds within `seconds` (polled)."""
    with contextlib.suppress(AssertionError):
        return await page.until(what, condition, seconds)
    return False


async def quiet(page):
    """Waits a while for the game's audio context to be suspended for silence (an older
    build never suspends it); returns whether it was, and whether the program rests."""
    asleep = await within(page, 3, 'the audio suspended', lambda: audio_state(page, 'suspended'))
    resting = await within(page, 1, 'a rest', lambda: page.js("typeof kwadWeb.wake == 'function'"))
    return asleep, resting


async def set_hidden(pages, hidden):
    for page in pages:
        window = await page.call('Browser.getWindowForTarget')
        await page.call('Browser.setWindowBounds', windowId=window['windowId'],
                        bounds={'windowState': 'minimized' if hidden else 'normal'})
    state = 'hidden' if hidden else 'visible'
    for page in pages:
        await page.until(f'the page {state}', lambda p=page: p.js(f"document.visibilityState == '{state}'"), 10)


async def arrow_latencies(page):
    """For each of LATENCY_MOVES pointer moves, in ms: from the browser taking it in to
    the next putImageData, and from the page getting it to that putImageData."""
    left, top, w, h = await canvas_box(page)
    await page.js('kwadMoves = []; kwadPuts = []')
    gaps = random.Random(18)
    for i in range(LATENCY_MOVES):
        # Far enough each time for the arrow to move on the screen.
        x = left + w * (0.15 + 0.7 * ((i * 37) % 100) / 100)
        y = top + h * (0.15 + 0.6 * ((i * 53) % 100) / 100)
        await page.call('Input.dispatchMouseEvent', type='mouseMoved', x=x, y=y)
        await asyncio.sleep(gaps.uniform(0.040, 0.090))
    moves, puts = await page.js('[kwadMoves, kwadPuts]')
    latencies = []
    for taken_in, got in moves:
        drawn = next((p for p in puts if p >= got), None)
        if drawn is not None:
            latencies.append((drawn - taken_in, drawn - got))
    return latencies


async def tone_lateness(page):
    """How long after it is queued the tone that follows a silent second finds its audio
    context running again, in ms, for TONE_SAMPLES clicks."""
    late = []
    for _ in range(TONE_SAMPLES):
        asleep, _ = await quiet(page)
        if not asleep:
            return None
        await page.js('kwadToneLate = []')
        await click_pair(page)
        late.append((await page.until('the tone queued', lambda: page.js(
            'kwadToneLate.length ? kwadToneLate : null'), 10))[0])
    return late


async def open_game(page, url):
    for domain in ('Page', 'Network', 'WebAudio'):
        await page.call(f'{domain}.enable')
    await page.call('Performance.enable', timeMode='threadTicks')
    for hook in (FIRST_FRAME_HOOK, LATENCY_HOOK, SOUND_HOOK, TONE_HOOK):
        await page.call('Page.addScriptToEvaluateOnNewDocument', source=hook)
    await page.call('Page.navigate', url=url)
    frames = await page.until('the logo', lambda: page.js(
        'window.kwadFrames && kwadFrames.drawn !== undefined ? kwadFrames : null'), 60)
    await page.key('a')

    async def board():
        p = await page.pixels()
        return p if board_shown(p) else None
    await page.until('the board', board, 30)
    transferred = sum(e['params']['encodedDataLength'] for e in page.network
                      if e['method'] == 'Network.loadingFinished')
    return frames, transferred


async def open_floor(page, url):
    await page.call('Page.navigate', url=url)
    await page.until(url, lambda: page.js("document.readyState == 'complete'"), 30)


async def measure(game_url, floors_url):
    async with contextlib.AsyncExitStack() as stack:
        pages = {name: await stack.enter_async_context(chromium_page())
                 for name in (GAME, STATIC, TIMER, DRAW, FRAME_DRAW)}
        game = pages[GAME]
        (frames, transferred), *_ = await asyncio.gather(
            open_game(game, game_url), open_floor(pages[STATIC], floors_url + 'static_canvas.html'),
            open_floor(pages[TIMER], floors_url + 'timer_70hz.html'),
            open_floor(pages[DRAW], floors_url + 'pointer_square.html'),
            open_floor(pages[FRAME_DRAW], floors_url + 'pointer_square.html?each-frame'))
        f = {'frames': frames, 'transferred': transferred}

        drawing = {name: pages[name] for name in (GAME, DRAW, FRAME_DRAW)}
        busy = asyncio.ensure_future(
            cpu_share(game, MOTION_S, lambda end: wander(list(drawing.values()), end)))
        f['moving'] = await renderer_shares(drawing, MOTION_S)
        f['moving_main'] = await busy
        f['latency'] = await arrow_latencies(game)
        f['tone'] = await tone_lateness(game)

        f['audio_asleep'], f['resting'] = await quiet(game)
        busy = asyncio.ensure_future(cpu_share(game, SPAN_S * SPANS))
        f['still'] = await renderer_medians(pages)
        f['idle'] = await busy
        await set_hidden(pages.values(), True)
        _, f['hidden_resting'] = await quiet(game)
        # The change's own work done, and Chromium's chore after a page's load
        # work (the game's, not the floor pages'): PartitionAlloc purging its
        # thread caches each second, with Blink's memory sampler woken
        # alongside, for half a minute or so about a minute after the load.
        # A tab stays hidden far longer than that.
        await asyncio.sleep(HIDDEN_SETTLE_S)
        f['hidden'] = await renderer_medians(pages)
        await set_hidden(pages.values(), False)

        await game.click_screen(288, 5)  # QUIT
        await game.until('the end of the program', lambda: game.js("!document.getElementById('ended').hidden"), 30)
        f['audio_closed'] = await within(game, 3, 'the audio closed', lambda: audio_state(game, 'closed'))
        await asyncio.sleep(SPAN_S)  # the page's taking the game down done
        f['ended'] = await renderer_medians(pages)
        return f


def percent(share):
    return f'{100 * share:7.3f} %'


# Below this share of a core a span holds a few scheduler slices at most, and
# a ratio to it says nothing.
RESOLUTION = 0.0001


def ratio(share, floor):
    if floor < RESOLUTION:
        return f'{"-":>6}   (the floor under {100 * RESOLUTION:.2f} %)'
    return f'{share / floor:6.1f} x'


def main():
    web_dir = sys.argv[1]
    with serving(web_dir) as url, serving(FLOORS_DIR) as floors_url:
        f = asyncio.run(measure(url, floors_url))
    gzipped = sum(len(gzip.compress(open(os.path.join(web_dir, name), 'rb').read(), 9))
                  for name in os.listdir(web_dir))
    frames = f['frames']
    print('web build in headless Chromium (renderer main thread, % of one core):')
    print(f'  load -> first frame            {frames["first"]:8.0f} ms'
          f'   (first non-black, the logo: {frames["drawn"]:.0f} ms)')
    print(f'  CPU idle at the board          {100 * f["idle"]:8.2f} %   over {SPAN_S * SPANS:.0f} s')
    print(f'  CPU while the pointer moves    {100 * f["moving_main"]:8.2f} %   {MOTION_HZ} moves a second,'
          f' {MOTION_S:.0f} s')
    print(f'  transferred for the load       {f["transferred"] / 1024:8.1f} KiB (uncompressed server);'
          f' {gzipped / 1024:.1f} KiB gzipped')

    print(f'renderer processes, all threads, % of one core; each row over the same seconds'
          f' (the median of {SPANS} spans of {SPAN_S:.0f} s):')
    print(f'  {"":34} {GAME:>12} {STATIC:>14} {TIMER:>12}  game/static (goal <= 1.5)')
    rest = 'at rest' if f['resting'] else 'idle, not resting'
    hidden = 'resting' if f['hidden_resting'] else 'not resting'
    for what, shares in ((f'at the board ({rest})', f['still']), (f'hidden tab ({hidden})', f['hidden']),
                         ('after QUIT', f['ended'])):
        print(f'  {what:34} {percent(shares[GAME]):>12} {percent(shares[STATIC]):>14}'
              f' {percent(shares[TIMER]):>12}  {ratio(shares[GAME], shares[STATIC])}')
    moving = f['moving']
    print(f'  pointer moving, {MOTION_HZ} moves a second:  the game {percent(moving[GAME])},'
          f' a page drawing only on moves {percent(moving[DRAW])}:'
          f' {moving[GAME] / moving[DRAW]:.2f} x (goal <= 1.2);')
    print(f'    a page drawing where the pointer last moved at each 70 Hz frame {percent(moving[FRAME_DRAW])}:'
          f' the game {moving[GAME] / moving[FRAME_DRAW]:.2f} x')

    def spread(values):
        values = sorted(values)
        return f'median {statistics.median(values):5.1f} ms, 99th percentile {values[int(0.99 * len(values))]:5.1f} ms'
    print(f'input -> arrow drawn, {len(f["latency"])} moves 40 to 90 ms apart (goal <= 15 ms):')
    print(f'  from the browser taking the move in   {spread(t for t, _ in f["latency"])}')
    print(f'  from the page getting it              {spread(t for _, t in f["latency"])}')
    if f['tone'] is None:
        print('tone after a silent second: the audio context is never suspended')
    else:
        print(f'tone after a silent second: the audio context running '
              f'{", ".join(f"{t:.1f}" for t in f["tone"])} ms after the tone is queued'
              f' (goal <= one frame, {FRAME_MS:.1f} ms)')
    print(f'the audio context: {"suspended" if f["audio_asleep"] else "running"} at the board,'
          f' {"closed" if f["audio_closed"] else "still open"} after QUIT')
    return 0


if __name__ == '__main__':
    sys.exit(main())
