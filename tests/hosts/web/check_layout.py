#!/usr/bin/python3
"""The page's layout at the sizes players meet, in headless Chromium.

check_layout.py WEB_DIR SHOTS_DIR: serves WEB_DIR, plays to the board and
lays the page out in a small window (333 x 260), on a phone held upright
(390 x 844) and sideways (844 x 390), both touch screens, and fullscreen. At
each it checks the bar (one line, at most about a tenth of the height, its
text whole or left out, its buttons shown, and on a touch screen the text
speaks of taps, not keys) and the canvas (the largest 4:3 rectangle of the
space left), and saves a screenshot in SHOTS_DIR (WIDTHxHEIGHT.png,
fullscreen.png) for a person to look at. Exits 1 on a failure. Needs what
check_page.py needs; ctest runs it (tests/hosts/web).
"""

import asyncio
import base64
import os
import sys

import check_page

# width, height, a touch screen
SIZES = [(333, 260, False), (390, 844, True), (844, 390, True)]

# The bar and the canvas as laid out: what check() looks at.
MEASURE = """(() => {
  const box = (e) => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; };
  const footer = document.querySelector('footer');
  const shown = (e) => e.getClientRects().length > 0;
  const texts = [...footer.querySelectorAll('p')].filter(shown);
  return {
    viewport: [innerWidth, innerHeight],
    bar: shown(footer) ? box(footer) : null,
    stage: box(document.getElementById('stage')),
    canvas: box(document.getElementById('screen')),
    parts: [...footer.querySelectorAll('span, button')].filter(shown).map(box),
    cut: texts.some((p) => p.scrollWidth > p.clientWidth),
    text: texts.map((p) => p.innerText).join(' ').trim(),
    buttons: [...footer.querySelectorAll('button')].filter(shown).length,
  };
})()"""


def largest_4_3(width, height):
    return min(width, height * 4 // 3), min(height, width * 3 // 4)


def layout_faults(m, touch, fullscreen):
    """What is wrong with the measured layout `m`; empty when nothing is."""
    faults = []
    width, height = m['viewport']
    if fullscreen:
        if m['bar']:
            faults.append('the bar shows in fullscreen')
    elif not m['bar']:
        faults.append('no bar')
    else:
        left, top, right, bottom = m['bar']
        if bottom - top > height / 10 + 0.5:
            faults.append(f'the bar is {bottom - top:.1f} px of {height}')
        if any(p[1] < top - 0.5 or p[3] > bottom + 0.5 or p[2] > width + 0.5 for p in m['parts']):
            faults.append('a part of the bar is off its line')
        if m['cut']:
            faults.append('the bar\'s text is cut')
        if m['buttons'] != 2:
            faults.append(f'{m["buttons"]} buttons shown')
        words = m['text'].lower()
        if touch and ('key' in words or 'click' in words):
            faults.append(f'a touch screen is told "{m["text"]}"')
        if not touch and 'tap' in words:
            faults.append(f'a mouse is told "{m["text"]}"')
    s_left, s_top, s_right, s_bottom = m['stage']
    c_left, c_top, c_right, c_bottom = m['canvas']
    expected = largest_4_3(int(s_right - s_left), int(s_bottom - s_top))
    if (round(c_right - c_left), round(c_bottom - c_top)) != expected:
        faults.append(f'the canvas is {c_right - c_left:.0f}x{c_bottom - c_top:.0f}, not {expected[0]}x{expected[1]}')
    if c_left < 0 or c_top < 0 or c_right > width + 0.5 or c_bottom > height + 0.5:
        faults.append('the canvas leaves the window')
    return faults


async def laid_out(page, what, touch, fullscreen):
    """Waits for the page to settle into a faultless layout; returns its measure."""
    last = {}

    async def settled():
        last['m'] = m = await page.js(MEASURE)
        last['faults'] = layout_faults(m, touch, fullscreen)
        return m if not last['faults'] else None
    try:
        return await page.until(f'the layout {what}', settled, 20)
    except AssertionError:
        raise AssertionError(f'{what}: {"; ".join(last["faults"])} ({last["m"]})') from None


async def screenshot(page, path):
    shot = await page.call('Page.captureScreenshot', format='png')
    with open(path, 'wb') as f:
        f.write(base64.b64decode(shot['data']))


async def run(url, shots):
    async with check_page.chromium_page() as page:
        for domain in ('Runtime', 'Page', 'Network', 'Log'):
            await page.call(f'{domain}.enable')
        await page.call('Page.navigate', url=url)

        async def board():
            p = await page.pixels()
            return p if check_page.board_shown(p) else None
        async def drawn():
            p = await page.pixels()
            return p if p and any(rgb != (0, 0, 0) for row in p for rgb in row) else None
        await page.until('the logo', drawn, 60)
        await page.key('a')
        await page.until('the board', board, 30)
        for width, height, touch in SIZES:
            await page.call('Emulation.setTouchEmulationEnabled', enabled=touch, maxTouchPoints=5)
            await page.call('Emulation.setDeviceMetricsOverride', width=width, height=height,
                            deviceScaleFactor=1, mobile=touch)
            m = await laid_out(page, f'at {width}x{height}', touch, False)
            await page.until('the board drawn', board, 10)
            await screenshot(page, os.path.join(shots, f'{width}x{height}.png'))
            print(f'{width}x{height}{" touch" if touch else ""}: bar {m["bar"][3] - m["bar"][1]:.0f} px, '
                  f'"{m["text"]}"; ok')
        await page.call('Emulation.setTouchEmulationEnabled', enabled=False)
        await page.call('Emulation.clearDeviceMetricsOverride')
        await page.call('Runtime.evaluate', expression='document.documentElement.requestFullscreen()',
                        awaitPromise=True, userGesture=True)
        m = await laid_out(page, 'in fullscreen', False, True)
        await screenshot(page, os.path.join(shots, 'fullscreen.png'))
        print(f'fullscreen {m["viewport"][0]}x{m["viewport"][1]}: the game alone; ok')
        await page.call('Runtime.evaluate', expression='document.exitFullscreen()', awaitPromise=True)
        await laid_out(page, 'after fullscreen', False, False)
        print('the bar back after fullscreen: ok')
        errors = await page.errors()
        assert not errors, f'console errors and failed requests: {errors}'


def main():
    if len(sys.argv) != 3:
        print('usage: check_layout.py WEB_DIR SHOTS_DIR', file=sys.stderr)
        return 2
    web_dir, shots = sys.argv[1:]
    os.makedirs(shots, exist_ok=True)
    try:
        with check_page.serving(web_dir) as url:
            asyncio.run(run(url, shots))
    except AssertionError as failure:
        print(f'FAILED: {failure}')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
