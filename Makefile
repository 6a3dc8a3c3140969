# The two everyday commands:
#   make run    installs what is missing, builds and starts the program
#   make test   installs what is missing, builds and runs every test
# Other targets: make build, make bench, make format.

JOBS ?= $(shell nproc)

.PHONY: run build test bench format deps-build deps-test

deps-build:
	@scripts/deps.sh build

deps-test:
	@scripts/deps.sh test

build: deps-build
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)

run: build
	./build/dev/velmora

test: deps-test
	scripts/test.sh

bench: deps-build
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	./build/release/bench/velmora_bench
	./build/release/bench/velmora_shape_bench
	./build/release/bench/velmora_ribs_bench

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i
