#!/usr/bin/python3
"""The page at rest: nothing runs until the page has an event.

check_rest.py WEB_DIR: serves WEB_DIR (the site), plays to the board and, once the audio context has been suspended
for silence and the program rests, checks that the page schedules no timer or
animation frame for a second; that a pointer move wakes it and the arrow
follows at once (drawn before the program sleeps toward the next frame); that
the sound button wakes it to flip the sound; that in a hidden tab (the window
minimised) it schedules nothing for a second either; that a click at rest
clears a pair with its tone; and that after QUIT nothing is scheduled and the
audio context is closed. Exits 1 on a failure. Needs what check_page.py
needs; ctest runs it (tests/hosts/web).
"""

import asyncio
import sys

import check_page
from check_page import arrow_moves_to, audio_state, board_shown, click_pair, move

# Counts the page's calls that schedule work for later; kwadDrawn gets, at
# each putImageData, how many there had been.
TIMER_HOOK = """(() => { window.kwadScheduled = []; window.kwadDrawn = [];
  for (const name of ['setTimeout', 'setInterval', 'requestAnimationFrame']) {
    const schedule = window[name];
    window[name] = function(...args) { kwadScheduled.push(name); return schedule.apply(this, args); };
  }
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function(...args) {
    kwadDrawn.push(kwadScheduled.length); return put.apply(this, args); }; })()"""

# The program awaits the page's next event.
RESTING = "typeof kwadWeb.wake == 'function'"

# How long the page is watched for what it schedules.
WATCH_S = 1.0


async def resting(page):
    """Waits for the program to rest with the audio context suspended."""
    await page.until('the audio context suspended', lambda: audio_state(page, 'suspended'), 10)
    await page.until('the program to rest', lambda: page.js(RESTING), 10)


async def nothing_scheduled(page, what):
    await page.js('kwadScheduled = []')
    await asyncio.sleep(WATCH_S)  # the span watched, not a wait for something
    scheduled = await page.js('kwadScheduled')
    assert not scheduled, f'{what}: {len(scheduled)} calls in {WATCH_S} s: {sorted(set(scheduled))}'


async def run(url):
    async with check_page.chromium_page() as page:
        for domain in ('Runtime', 'Page', 'WebAudio'):
            await page.call(f'{domain}.enable')
        for hook in (check_page.SOUND_HOOK, TIMER_HOOK):
            await page.call('Page.addScriptToEvaluateOnNewDocument', source=hook)
        await page.call('Page.navigate', url=url)
        await page.until('the page', lambda: page.js("typeof kwadWeb != 'undefined' && !!kwadWeb.canvas"), 60)
        await page.key('a')  # the logo's pause cut short

        async def board():
            return board_shown(await page.pixels())
        await page.until('the board', board, 30)
        await resting(page)
        await nothing_scheduled(page, 'at rest at the board')
        print('at rest, nothing scheduled: ok')

        left, top, w, h = await page.layout()
        await page.js('kwadScheduled = []; kwadDrawn = []')
        await arrow_moves_to(page, move((left + w * 0.4, top + h * 0.5)), (128, 100), 'a move at rest')
        # Drawn as the move woke it, before it slept toward the next frame.
        drawn = await page.js('kwadDrawn')
        assert drawn[0] == 0, f'the arrow drawn after {drawn[0]} timers, not as the move woke the rest'
        await page.until('the program to rest again', lambda: page.js(RESTING), 10)
        print('a pointer move wakes it, the arrow follows at once: ok')
        for title in ('Rolo Plumo (muted)', 'Rolo Plumo'):
            await page.js("document.getElementById('mute').click()")
            await page.until(f'the title {title!r}', lambda t=title: page.js(f'document.title == {t!r}'), 10)
            await page.until('the program to rest again', lambda: page.js(RESTING), 10)
        print('the sound button wakes it: ok')

        window = await page.call('Browser.getWindowForTarget')
        await page.call('Browser.setWindowBounds', windowId=window['windowId'],
                        bounds={'windowState': 'minimized'})
        await page.until('the page hidden', lambda: page.js("document.visibilityState == 'hidden'"), 10)
        await resting(page)
        await nothing_scheduled(page, 'hidden')
        await page.call('Browser.setWindowBounds', windowId=window['windowId'], bounds={'windowState': 'normal'})
        await page.until('the page shown', lambda: page.js("document.visibilityState == 'visible'"), 10)
        print('hidden, nothing scheduled: ok')

        await click_pair(page)
        print('a click at rest clears a pair, with its tone: ok')

        await page.click_screen(288, 5)  # QUIT
        await page.until('the end of the program', lambda: page.js(
            "!document.getElementById('ended').hidden"), 60)
        await page.until('the audio context closed', lambda: audio_state(page, 'closed'), 10)
        await nothing_scheduled(page, 'after QUIT')
        print('after QUIT, nothing scheduled, the audio context closed: ok')


def main():
    try:
        with check_page.serving(sys.argv[1]) as url:
            asyncio.run(run(url))
    except AssertionError as failure:
        print(f'FAILED: {failure}')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
