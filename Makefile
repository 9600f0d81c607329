# A thin wrapper around CMake's presets, so that a fresh clone needs two commands.
.PHONY: all deps configure build test run bench clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset default >/dev/null

build: configure
	@cmake --build --preset default

test: build
	@ctest --preset default

run: build
	@build/ulmarika

bench: build
	@build/bench/result_log_bench
	@scripts/count-syscalls build/tests/log/append_score_driver

clean:
	@rm -rf build
