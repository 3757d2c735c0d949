#!/usr/bin/python3
"""The page installs and plays offline, in headless Chromium.

check_offline.py WEB_DIR CMAKE SERVICE_WORKER_SCRIPT TEMPLATE: serves a copy
of WEB_DIR and checks that the page is installable (Chromium finds no fault
in its manifest and no reason not to install it) and that its icons are the
game's at the sizes they claim. Once the service worker is active its cache,
named after the build's content, holds every file it lists. A new build of
the copy (index.html changed, its service worker written anew by CMAKE -P
SERVICE_WORKER_SCRIPT from TEMPLATE) replaces that cache with its own. Then
the server stops, the page is reloaded, and the newer build's logo and board
come from the cache with no error on the console. Exits 1 on a failure. Needs
what check_page.py needs; ctest runs it (tests/hosts/web).
"""

import asyncio
import http.server
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading

import check_page

# The game's icon is its four blocks, two by two: points well inside each
# block's face, as fractions of the icon's side, and the colour there.
ICON_FACES = [(0.14, 0.14, 'red'), (0.64, 0.14, 'blue'), (0.14, 0.64, 'green'), (0.64, 0.64, 'yellow')]

# Every icon the page and its manifest name: [url, the size it claims, its
# size, the colours at ICON_FACES]; the manifest's icons come as
# [src, sizes] in `manifest_icons`.
ICONS = """(async (manifest_icons, faces) => {
  const named = [...document.querySelectorAll('link[rel~=icon], link[rel=apple-touch-icon]')]
    .map((link) => [link.href, link.sizes.value || '180x180']);
  const all = named.concat(manifest_icons.map(([src, sizes]) => [new URL(src, location).href, sizes]));
  return Promise.all(all.map(async ([url, sizes]) => {
    const image = new Image();
    image.src = url;
    await image.decode();
    const c = document.createElement('canvas');
    c.width = image.naturalWidth; c.height = image.naturalHeight;
    const g = c.getContext('2d'); g.drawImage(image, 0, 0);
    const colours = faces.map(([fx, fy]) =>
      Array.from(g.getImageData(Math.floor(fx * c.width), Math.floor(fy * c.height), 1, 1).data.slice(0, 3)));
    return [url, sizes, `${c.width}x${c.height}`, colours];
  }));
})"""

# The names of the caches that hold anything and what each holds, relative to
# the page. Opening a cache makes it when it is gone, so a look that lists a
# cache the worker then deletes makes an empty one of that name: an empty
# cache is left out (the worker's own fill at once, cache.addAll being whole
# or nothing), and left alone, since the worker may be about to fill it.
CACHES = """(async () => {
  const held = {};
  for (const name of await caches.keys()) {
    const keys = await (await caches.open(name)).keys();
    if (!keys.length) continue;
    held[name] = keys.map((r) => r.url.substring(new URL('.', location).href.length)).sort();
  }
  return held;
})()"""


class Server:
    """A folder served on a free port of 127.0.0.1 until stop()."""

    def __init__(self, folder):
        class Quiet(http.server.SimpleHTTPRequestHandler):
            def __init__(self, *args, **kwargs):
                super().__init__(*args, directory=folder, **kwargs)

            def log_message(self, *args):
                pass
        self.server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Quiet)
        self.url = f'http://127.0.0.1:{self.server.server_address[1]}/'
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


def service_worker_cache(site):
    """The cache name's build part and the files of `site`'s service worker."""
    text = open(os.path.join(site, 'sw.js')).read()
    build = re.search(r"^const CACHE = PREFIX \+ '([0-9a-f]+)';$", text, re.M)
    files = re.search(r'^const FILES = \[(.*)\];$', text, re.M)
    assert build and files, 'sw.js names no cache or no files'
    return build.group(1), sorted(re.findall(r"'([^']+)'", files.group(1)))


async def evaluate(page, expression):
    reply = await page.call('Runtime.evaluate', expression=expression, awaitPromise=True, returnByValue=True)
    if 'exceptionDetails' in reply:
        raise AssertionError(f'{expression[:60]}...: {reply["exceptionDetails"]}')
    return reply['result'].get('value')


async def check_installable(page):
    manifest = await page.call('Page.getAppManifest')
    assert manifest['url'] and not manifest['errors'], f'the manifest: {manifest["url"]!r}, {manifest["errors"]}'
    data = json.loads(manifest['data'])
    wanted = {'name': 'Rolo Plumo', 'display': 'standalone', 'orientation': 'landscape'}
    got = {key: data.get(key) for key in wanted}
    assert got == wanted, f'the manifest says {got}'
    icons = [[icon['src'], icon['sizes']] for icon in data['icons']]
    assert {'192x192', '512x512'} <= {sizes for _, sizes in icons}, f'the manifest\'s icons: {icons}'
    faults = (await page.call('Page.getInstallabilityErrors'))['installabilityErrors']
    assert not faults, f'not installable: {faults}'
    for url, claimed, size, colours in await evaluate(page, f'{ICONS}({json.dumps(icons)}, {json.dumps(ICON_FACES)})'):
        assert size == claimed, f'{url} is {size}, not {claimed}'
        seen = [check_page.colour_of(tuple(rgb)) for rgb in colours]
        assert seen == [colour for _, _, colour in ICON_FACES], f'{url}: the blocks are {seen}'
    print(f'installable, {len(icons)} icons in the manifest, the page\'s own; the game\'s icon at each size: ok')


async def until_cached(page, site, what):
    """Waits for the service worker to hold `site`'s files, and only those, in the
    one cache named after its build."""
    build, files = service_worker_cache(site)

    async def cached():
        held = await evaluate(page, CACHES)
        return held if len(held) == 1 and list(held)[0].endswith(f' {build}') and \
            list(held.values())[0] == files else None
    try:
        await page.until(what, cached, 30)
    except AssertionError:
        raise AssertionError(f'{what}: the caches hold {await evaluate(page, CACHES)}, '
                             f'expected {files} under a name ending in {build}') from None
    return build


def build_anew(site, cmake, script, template):
    """A newer build of `site`: index.html changed, the service worker written anew."""
    index = os.path.join(site, 'index.html')
    text = open(index).read()
    open(index, 'w').write(text.replace('<title>', '<meta name="build" content="newer">\n<title>', 1))
    _, files = service_worker_cache(site)
    subprocess.run([cmake, f'-DSITE={site}', f'-DFILES={";".join(files)}', f'-DTEMPLATE={template}', '-P',
                    script], check=True)


async def run(site, cmake, script, template):
    server = Server(site)
    async with check_page.chromium_page() as page:
        for domain in ('Runtime', 'Page', 'Network', 'Log'):
            await page.call(f'{domain}.enable')
        await page.call('Page.navigate', url=server.url)

        async def drawn():
            p = await page.pixels()
            return p if p and any(rgb != (0, 0, 0) for row in p for rgb in row) else None

        async def board():
            p = await page.pixels()
            return p if check_page.board_shown(p) else None
        await page.until('the logo', drawn, 60)
        await check_installable(page)
        first = await until_cached(page, site, 'the first build cached')
        build_anew(site, cmake, script, template)
        await page.call('Page.reload')
        newer = await until_cached(page, site, 'the newer build cached in place of the first')
        assert newer != first, f'a newer build kept the cache name {first}'
        print(f'the cache of the build ({first}), replaced by a newer build\'s ({newer}): ok')
        server.stop()
        page.console.clear()
        page.failed.clear()
        await page.call('Page.reload')
        await page.until('the logo with the server gone', drawn, 60)
        await page.key('a')
        await page.until('the board with the server gone', board, 30)
        assert await page.js("!!navigator.serviceWorker.controller && "
                             "!!document.querySelector('meta[name=build][content=newer]')"), \
            'the page offline is not the newer build from its service worker'
        errors = await page.errors()
        assert not errors, f'offline: console errors and failed requests: {errors}'
        print('offline: the logo and the board, no error: ok')


def main():
    if len(sys.argv) != 5:
        print('usage: check_offline.py WEB_DIR CMAKE SERVICE_WORKER_SCRIPT TEMPLATE', file=sys.stderr)
        return 2
    web_dir, cmake, script, template = sys.argv[1:]
    work = tempfile.mkdtemp(prefix='kwad-offline-')
    try:
        site = os.path.join(work, 'site')
        shutil.copytree(web_dir, site)
        asyncio.run(run(site, cmake, script, template))
    except AssertionError as failure:
        print(f'FAILED: {failure}')
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == '__main__':
    sys.exit(main())
