# The two commands of the README: `make test` and `make play`.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
TEST_BUILD := build/test
PLAY_BUILD := build/release

.PHONY: test play deps deps-test build-test build-release bench install format clean

deps:
	@./tools/install-deps.sh

deps-test:
	@./tools/install-deps.sh --test

build-test: deps-test
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKWAD_TESTS=ON -DKWAD_SANITIZE=ON -DKWAD_WERROR=ON
	cmake --build $(TEST_BUILD) -j $(JOBS)

test: build-test
	cd $(TEST_BUILD) && ctest --output-on-failure --no-label-summary -j $(JOBS)

build-release: deps
	cmake -S . -B $(PLAY_BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(PLAY_BUILD) -j $(JOBS)

play: build-release
	cd data && ../$(PLAY_BUILD)/kwad

bench: deps-test
	cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DKWAD_TESTS=ON
	cmake --build build/bench -j $(JOBS)
	./bench/run.sh build/bench

install: build-release
	cmake --install $(PLAY_BUILD)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
