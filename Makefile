# The two commands a newcomer needs: `make run` and `make test`; `make check`
# is the quick loop while working. Each installs what it needs first
# (tools/install-deps, apt-get).

JOBS ?= $(shell nproc)
BENCH_DB := build/benchdb
.PHONY: deps run check test test-dev test-asan test-fuzz test-format test-bench bench fuzz format package package-check clean

deps:
	@./tools/install-deps

run: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	@if [ -x build/release/src/shell/velmora-viewer ]; then \
	  if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	    echo "make run: no display (DISPLAY and WAYLAND_DISPLAY are unset); try 'xvfb-run make run', or build/release/src/cli/velmora-query for the text views." >&2; \
	    exit 1; \
	  fi; \
	  build/release/src/shell/velmora-viewer; \
	else \
	  build/release/src/cli/velmora-query monsters; \
	fi

# The dev build and every test that needs no X server: all but the X11
# end-to-end binary, which starts an Xvfb, a window manager and a tray per test.
check: deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS)
	ctest --preset dev -j $(JOBS) -LE '^shell_x11_tests$$'

test: deps test-format test-dev test-bench test-fuzz test-asan

# Fails on unformatted code: clang-format --dry-run -Werror over the files
# `make format` formats.
test-format:
	cmake --preset dev >/dev/null
	cmake --build --preset dev --target format-check

test-dev:
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS)
	ctest --preset dev -j $(JOBS)

test-asan:
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# The benchmarks build (they are run by `make bench`).
test-bench:
	cmake --preset bench >/dev/null
	cmake --build --preset bench -j $(JOBS) --target velmora-benches

# Each libFuzzer target for FUZZ_SECONDS on a copy of its seed corpus.
FUZZ_SECONDS ?= 60
fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	fuzz/run-fuzzers build/fuzz/fuzz $(FUZZ_SECONDS)

# A few seconds of each fuzz target, as part of `make test`.
test-fuzz:
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	fuzz/run-fuzzers build/fuzz/fuzz 5

bench: deps
	cmake --preset bench >/dev/null
	cmake --build --preset bench -j $(JOBS) --target velmora-benches
	@[ -f $(BENCH_DB)/item_db.txt ] || tools/gen-db --monsters 100000 --items 1000000 --out $(BENCH_DB) --seed 1
	@ran=0; for b in build/bench/bench/velmora-bench*; do \
	  [ -f "$$b" ] && [ -x "$$b" ] || continue; \
	  echo "== $$b"; VELMORA_BENCH_DB=$(BENCH_DB) "$$b" || exit 1; ran=1; \
	done; \
	[ $$ran = 1 ] || { echo "make bench: no velmora-bench* binary in build/bench/bench" >&2; exit 1; }

# A Debian package of the two programs, their manual pages, the menu entry,
# the icons, the AppStream metainfo and the sample database.
package: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	cd build/release && cpack -G DEB
	@ls build/release/*.deb

# The package as Debian checks it: lintian, appstreamcli, desktop-file-validate
# and a clean install into a fresh Debian 12 root (debootstrap, cached in
# build/package-check). Needs root and the network; not part of `make test`.
package-check: package
	tools/package-check "$$(ls -t build/release/velmora-viewer_*.deb | head -n 1)" build/package-check

format:
	cmake --preset dev >/dev/null
	cmake --build --preset dev --target format

clean:
	rm -rf build
