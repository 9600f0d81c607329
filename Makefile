# A thin wrapper around CMake's presets, so that a fresh clone needs two commands.
.PHONY: all deps configure build test test-loaded test-alone sanitize sanitize-build windows-core \
	windows-core-build fuzz run bench package windows windows-test random-sessions clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset default >/dev/null

build: configure
	@cmake --build --preset default

# Every test, then every test again under AddressSanitizer and UndefinedBehaviorSanitizer,
# then the log's fuzz target over its seed corpus, then the Debian package as installed.
# The plain layers' tests run once more built for Windows, under Wine. Each pass's tests run
# while the next pass is built (scripts/alongside): they leave the processors idle most of
# the time.
test: build
	@scripts/alongside '$(MAKE) --no-print-directory sanitize-build' ctest --preset default
	@scripts/alongside '$(MAKE) --no-print-directory windows-core-build' ctest --preset sanitize
	@ctest --preset windows-core
	@tests/fuzz/run-fuzz --corpus
	@$(MAKE) --no-print-directory package
	@tests/e2e/installed.sh build

# make test on a loaded machine: CPU stressors twice the processors and a disk writer
# (scripts/loaded), as a slow lab PC or a busy build server meets the tests.
test-loaded: deps
	@scripts/loaded $(MAKE) --no-print-directory test

# Each window test function alone, then all in reverse order, and each GoogleTest program in
# shuffled orders: no test may lean on one before it.
test-alone: build
	@tests/each-alone build

sanitize: sanitize-build
	@ctest --preset sanitize

sanitize-build: deps
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize

# quiz/, log/, platform/ and results/ with their tests cross-built with MinGW-w64 and run
# under Wine, in a prefix of build-windows-core/.
windows-core: windows-core-build
	@ctest --preset windows-core

windows-core-build: deps
	@xlsxwriter=$$(scripts/build-xlsxwriter-mingw) && \
		cmake --preset windows-core -DULMARIKA_WINDOWS_PREFIXES="$$xlsxwriter" >/dev/null
	@cmake --build --preset windows-core

# Fuzzes the log for FUZZ_SECONDS (60).
fuzz: deps
	@tests/fuzz/run-fuzz

run: build
	@build/ulmarika

# The benchmarks are built here only: make test never runs them. The build folder is the
# program's, so each benchmark measures the program that make build makes; the next configure
# by make build turns them off again.
bench: build
	@cmake --preset default -DULMARIKA_BENCH=ON >/dev/null
	@cmake --build --preset default
	@build/bench/result_log_bench
	@build/bench/results_stream_bench build/ulmarika-results
	@scripts/count-syscalls build/tests/log/append_score_driver
	@bench/run-class-at-once build/bench/class_at_once_bench build/class-at-once
	@bench/run-class-window build/ulmarika-class build/bench/class_window_bench \
		build/bench/class_window_baseline build/bench/startup/startup_launcher
	@bench/startup/run-startup build/ulmarika build/bench/startup/startup_launcher \
		build/bench/startup/startup_baseline build/bench/startup/startup_start_order_baseline

# The random sessions against the model of the run at length: RANDOM_SESSIONS (100) sessions of
# RANDOM_ACTIONS (80) actions each, with openbox and with no window manager.
RANDOM_SESSIONS ?= 100
RANDOM_ACTIONS ?= 80
random-sessions: build
	@tests/e2e/random.sh build/tests/e2e/random_sessions plain build/screenshots \
		$(RANDOM_SESSIONS) $(RANDOM_ACTIONS)
	@tests/e2e/random.sh build/tests/e2e/random_sessions openbox build/screenshots \
		$(RANDOM_SESSIONS) $(RANDOM_ACTIONS)

# The Debian package, build/ulmarika_<version>_<arch>.deb.
package: build
	@cd build && cpack -G DEB

# The program for Windows and its installer, build-windows/ulmarika-<version>-setup.exe. The
# first run builds Qt for Windows from Debian's source (half an hour or more), later runs and
# other clones on this machine take it from ~/.cache/ulmarika.
windows: deps
	@scripts/build-windows

# The installer under Wine in Xvfb: a silent install, a participant's run, the log's bytes,
# and a finish while another copy holds the log; screenshots in build-windows/screenshots/.
windows-test: windows
	@xlsxwriter=$$(scripts/build-xlsxwriter-mingw) && \
		cmake --preset windows-core -DULMARIKA_WINDOWS_PREFIXES="$$xlsxwriter" >/dev/null
	@cmake --build --preset windows-core --target hold_log console_screen window_styles
	@tests/windows/installer.sh

clean:
	@rm -rf build build-sanitize build-fuzz build-windows-core build-windows
