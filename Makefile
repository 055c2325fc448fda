# A thin front over CMake; every target first installs what is missing.
.PHONY: all deps build run test test-default test-asan bench fuzz package package-check screenshot clean

all: build

deps:
	@scripts/deps

build: deps
	cmake --preset default
	cmake --build --preset default

run: build
	./build/default/orvel-bingo

test: test-default test-asan

test-default: build
	ctest --preset default

test-asan: deps
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan

# The game against an empty window, side by side under an Xvfb of its own: a few minutes.
bench: build
	bench/run build/default

# The .deb in build/default, and its check: installed into a clean Debian 12 root and
# played there under Xvfb (needs root and Debian's mirror, so it is not part of test).
package: build
	cmake --build --preset default --target package

package-check: package
	packaging/check_package.sh build/default

# The libFuzzer target for long runs: FUZZ_SECONDS of fuzzing, the corpus kept between runs.
FUZZ_SECONDS ?= 600
fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz
	mkdir -p build/fuzz/corpus
	./build/fuzz/fuzz/bingo-fuzzer -max_total_time=$(FUZZ_SECONDS) -timeout=120 build/fuzz/corpus

screenshot: build
	QT_QPA_PLATFORM=offscreen ./build/default/bingo-screenshot docs/window.png

clean:
	rm -rf build
