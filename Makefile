# A thin front over CMake; every target first installs what is missing.
.PHONY: all deps build run test test-default test-asan bench package package-check screenshot clean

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

screenshot: build
	QT_QPA_PLATFORM=offscreen ./build/default/bingo-screenshot docs/window.png

clean:
	rm -rf build
