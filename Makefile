# The two commands of the README: `make test` and `make play`; `make fuzz`
# runs the fuzz targets for FUZZ_SECONDS each. Each target first installs
# the Debian packages it needs (tools/install-deps.sh).
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
TEST_BUILD := build/test
PLAY_BUILD := build/release
FUZZ_BUILD := build/fuzz
FUZZ_SECONDS ?= 60
# The browser build: configured by emcmake in WEB_BUILD, its static site in WEB_SITE.
WEB_BUILD := build/web-cmake
WEB_SITE := build/web
PORT ?= 8000
# Where make install puts the game (make uninstall removes what it wrote).
PREFIX ?= /usr/local

.PHONY: test play deps deps-test deps-web deps-package build-test build-fuzz build-web-test \
  build-release fuzz bench install uninstall package fresh-check format clean web serve

deps:
	@./tools/install-deps.sh

deps-test:
	@./tools/install-deps.sh --test

deps-web:
	@./tools/install-deps.sh --web

deps-package:
	@./tools/install-deps.sh --package

build-test: deps-test
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKWAD_TESTS=ON -DKWAD_SANITIZE=ON -DKWAD_WERROR=ON
	cmake --build $(TEST_BUILD) -j $(JOBS)

# The fuzz targets, built by clang; their tests run each target's seeds once.
build-fuzz: deps-test
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKWAD_FUZZ=ON -DKWAD_SDL=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

# The browser build with its checks: the page (and a variant without a
# picture) in headless Chromium, its recordings replayed by the test
# configuration's kwad-replay, the WebAssembly replays under Node.
build-web-test: deps-test
	emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DKWAD_TESTS=ON \
	  -DKWAD_WEB_DIR=$(CURDIR)/$(WEB_SITE) \
	  -DKWAD_NATIVE_REPLAY=$(CURDIR)/$(TEST_BUILD)/tools/replay/kwad-replay
	cmake --build $(WEB_BUILD) -j $(JOBS)

test: build-test build-fuzz build-web-test
	cd $(FUZZ_BUILD) && ctest --output-on-failure --no-label-summary -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure --no-label-summary -j $(JOBS)
	cd $(WEB_BUILD) && ctest --output-on-failure --no-label-summary -j $(JOBS)

# The game as a static site in build/web: index.html, kwad.js, kwad.wasm and
# kwad.data, the manifest, its icons and the service worker. The size printed
# is what a server sends, each file gzipped.
web: deps-web
	emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DKWAD_WEB_DIR=$(CURDIR)/$(WEB_SITE)
	cmake --build $(WEB_BUILD) -j $(JOBS) --target kwad_web_page
	@for f in $(WEB_SITE)/*; do gzip -9c "$$f" | wc -c; done | \
	  awk '{ n += $$1 } END { printf "$(WEB_SITE): %.1f KiB gzipped\n", n / 1024 }'

serve: web
	@python3 tools/serve.py $(WEB_SITE) $(PORT)

fuzz: build-fuzz
	./fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

build-release: deps
	cmake -S . -B $(PLAY_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(PLAY_BUILD) -j $(JOBS)

play: build-release
	cd data && ../$(PLAY_BUILD)/kwad

bench: deps-test
	cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DKWAD_TESTS=ON
	cmake --build build/bench -j $(JOBS)
	./bench/run.sh build/bench

install: build-release
	cmake --install $(PLAY_BUILD)

# Removes exactly the files make install wrote under PREFIX (the list it
# keeps there), and the game's data folder once it is empty.
uninstall:
	@cmake -DPREFIX=$(PREFIX) -P cmake/uninstall.cmake

# The Debian package, build/package/deb/rolo-plumo_<version>_<arch>.deb: the
# release configuration under /usr, built with Debian's hardening flags.
PACKAGE_BUILD := build/package
DEB_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
package: deps-package
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
	  -DCMAKE_CXX_FLAGS="$$($(DEB_FLAGS) CPPFLAGS) $$($(DEB_FLAGS) CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_FLAGS) LDFLAGS)"
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	rm -rf $(PACKAGE_BUILD)/deb
	cd $(PACKAGE_BUILD) && cpack -B deb
	lintian --fail-on error,warning --info $(PACKAGE_BUILD)/deb/*.deb

# A minimal Debian 12 made afresh in a chroot (root needed), where a clone
# of this checkout's HEAD runs make test and then make package; CPUS=N runs
# them on N processors.
fresh-check:
	@FRESH_CPUS=$(CPUS) ./tools/fresh-check.sh

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
