#!/usr/bin/python3
"""What the web build costs in headless Chromium: page_figures.py WEB_DIR.

Prints the time from the start of the load to the first frame the program
presents (and to the first one that is not black: the logo), the renderer's
main-thread CPU idle at the board and while the pointer moves over it
(Performance.getMetrics TaskDuration over the same wall time), and the bytes
transferred for the load (the test server does not compress: the gzipped
size is what a compressing server would send). Not a test: it fails only
when it cannot measure.
"""

import asyncio
import gzip
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'hosts', 'web'))
from check_page import board_shown, chromium_page, serving  # noqa: E402

IDLE_S, MOTION_S, MOTION_HZ = 5.0, 5.0, 90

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


async def measure(url):
    async with chromium_page() as page:
        await page.call('Page.enable')
        await page.call('Network.enable')
        await page.call('Performance.enable', timeMode='threadTicks')
        await page.call('Page.addScriptToEvaluateOnNewDocument', source=FIRST_FRAME_HOOK)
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
        idle = await cpu_share(page, IDLE_S)

        left, top, w, h = await page.js("(() => { const r = document.getElementById('screen')"
                                        ".getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()")
        loop = asyncio.get_running_loop()

        async def wander(end):
            # Back and forth across the board's rows, MOTION_HZ moves a second.
            step = 0
            while loop.time() < end:
                x = left + w * (0.1 + 0.8 * ((step * 7) % 100) / 100)
                y = top + h * (0.1 + 0.7 * ((step * 3) % 100) / 100)
                await page.call('Input.dispatchMouseEvent', type='mouseMoved', x=x, y=y)
                step += 1
                await asyncio.sleep(1 / MOTION_HZ)
        moving = await cpu_share(page, MOTION_S, wander)
        return frames, transferred, idle, moving


def main():
    web_dir = sys.argv[1]
    with serving(web_dir) as url:
        frames, transferred, idle, moving = asyncio.run(measure(url))
    gzipped = sum(len(gzip.compress(open(os.path.join(web_dir, f), 'rb').read(), 9))
                  for f in os.listdir(web_dir))
    print('web build in headless Chromium (renderer main thread, % of one core):')
    print(f'  load -> first frame            {frames["first"]:8.0f} ms'
          f'   (first non-black, the logo: {frames["drawn"]:.0f} ms)')
    print(f'  CPU idle at the board          {100 * idle:8.2f} %   over {IDLE_S:.0f} s')
    print(f'  CPU while the pointer moves    {100 * moving:8.2f} %   {MOTION_HZ} moves a second, {MOTION_S:.0f} s')
    print(f'  transferred for the load       {transferred / 1024:8.1f} KiB (uncompressed server);'
          f' {gzipped / 1024:.1f} KiB gzipped')
    return 0


if __name__ == '__main__':
    sys.exit(main())
