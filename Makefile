# A thin front over CMake for developers, in a git checkout (the release tarball leaves it
# out); every target but install and dist first installs the packages of its groups in
# scripts/deps that are missing.
.PHONY: all deps build run test test-default test-asan debian test-debian package package-check \
        install dist bench fuzz screenshot orca-trial clean

all: build

deps:
	@scripts/deps

# The game alone, in build/game: none of the tests' or benchmarks' packages or programs.
run:
	@scripts/deps game
	cmake --preset game
	cmake --build --preset game
	./build/game/orvel-bingo

build:
	@scripts/deps game tests
	cmake --preset default
	cmake --build --preset default

test: test-default test-asan

test-default: build
	ctest --preset default

test-asan:
	@scripts/deps game tests
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan

# Built as Debian builds its packages, in build/debian: build type None, with the flags
# of dpkg-buildflags, hardening included, and warnings left as warnings, as a packager's
# build leaves them; the program in /usr/games and Debian's copyright and changelog files.
# The .deb is made from this build.
debian: export DEB_BUILD_MAINT_OPTIONS = hardening=+all
debian:
	@scripts/deps game tests
	cmake -S . -B build/debian -G Ninja -DCMAKE_BUILD_TYPE=None \
	  -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	  -DCMAKE_INSTALL_PREFIX=/usr -DBINGO_GAMES_DIR=games -DBINGO_DEBIAN_DOCS=ON \
	  -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)"
	cmake --build build/debian

test-debian: debian
	ctest --test-dir build/debian --output-on-failure -j2

# The .deb in build/debian, and its check: installed into a clean Debian 12 root and
# played there under Xvfb (needs root and Debian's mirror, so it is not part of test).
# CPack writes the .deb's own members with the umask's modes: 022, so that the package
# is the same bytes under any umask.
# The package's name holds the commit's version, so that of an earlier commit goes first.
package: debian
	rm -f build/debian/orvel-bingo_*.deb
	umask 022 && cmake --build build/debian --target package

package-check: package
	@scripts/deps package-check
	packaging/check_package.sh build/debian

# The game built for release in build/release and installed by cmake --install under
# PREFIX, into DESTDIR when given, as packagers stage it; the program in BINGO_GAMES_DIR
# when given, bin otherwise. It installs no packages: what building needs must be there.
# make install PREFIX=/usr DESTDIR=/tmp/stage BINGO_GAMES_DIR=games BINGO_DEBIAN_DOCS=ON
PREFIX ?= /usr/local
install:
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
	  -DCMAKE_INSTALL_PREFIX="$(PREFIX)" -DBINGO_GAMES_DIR="$(BINGO_GAMES_DIR)" \
	  -DBINGO_DEBIAN_DOCS="$(if $(BINGO_DEBIAN_DOCS),$(BINGO_DEBIAN_DOCS),OFF)"
	cmake --build build/release
	DESTDIR="$(DESTDIR)" cmake --install build/release

# The release tarball of the files tracked at HEAD, build/orvel-bingo-VERSION.tar.gz, and
# its checksum file, in place of those of an earlier commit.
dist:
	rm -f build/orvel-bingo-*.tar.gz build/orvel-bingo-*.tar.gz.sha256
	@scripts/dist build

# The game against an empty window, side by side under an Xvfb of its own: a few minutes.
bench:
	@scripts/deps game bench
	cmake --preset bench
	cmake --build --preset bench
	bench/run build/bench

# The libFuzzer target for long runs: FUZZ_SECONDS of fuzzing, the corpus kept between runs.
FUZZ_SECONDS ?= 600
fuzz:
	@scripts/deps game fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz
	mkdir -p build/fuzz/corpus
	./build/fuzz/fuzz/bingo-fuzzer -max_total_time=$(FUZZ_SECONDS) -timeout=120 build/fuzz/corpus

# The old way of playing by ear measured: card 1 by Orca's flat review at a listener's
# pace, on the game's own clock, for TRIAL_SECONDS (default 180).
orca-trial: build
	BINGO_PROGRAM=$(CURDIR)/build/default/orvel-bingo RUN_ORCA=$(CURDIR)/tests/desktop/run_orca.py \
	  tests/run_isolated build/default/tests/orca-trial

screenshot: build
	QT_QPA_PLATFORM=offscreen ./build/default/bingo-screenshot docs/window.png

clean:
	rm -rf build
