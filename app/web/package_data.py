#!/usr/bin/env python3
"""Packs the page's data files with emscripten's file packager, reproducibly.

    package_data.py FILE_PACKAGER TARGET.data [file_packager's arguments...]

Runs in the site's folder with TARGET.data a bare name, so the loader the
packager writes names the package relative to the page rather than by the
folder it was built in. The packager gives each package a random id (used
only by its optional IndexedDB cache); here the id is made from the packed
files' bytes, so the same data always gives the same loader.
"""
import hashlib
import runpy
import sys
import uuid


def preloaded_sources(arguments):
    """The source files of the `--preload SRC@DST` arguments, in order."""
    sources, preloading = [], False
    for argument in arguments:
        if argument.startswith('--'):
            preloading = argument == '--preload'
        elif preloading:
            sources.append(argument.split('@', 1)[0])
    return sources


def main():
    if len(sys.argv) < 3 or '/' in sys.argv[2]:
        print('usage: package_data.py FILE_PACKAGER TARGET.data [arguments...] '
              '(TARGET a name in the current folder)', file=sys.stderr)
        return 2
    packager, arguments = sys.argv[1], sys.argv[2:]
    digest = hashlib.sha256()
    for source in preloaded_sources(arguments[1:]):
        with open(source, 'rb') as f:
            data = f.read()
        digest.update(len(data).to_bytes(8, 'little') + data)
    package_id = uuid.UUID(bytes=digest.digest()[:16], version=4)
    uuid.uuid4 = lambda: package_id
    sys.argv = [packager] + arguments
    try:
        runpy.run_path(packager, run_name='__main__')
    except SystemExit as end:
        return end.code
    return 0


if __name__ == '__main__':
    sys.exit(main())
