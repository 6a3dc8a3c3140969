# The two everyday commands:
#   make run    installs what is missing, builds and starts the program
#   make test   installs what is missing, builds and runs every test
# Other targets: make build, make web (the page, into build/web), make bench, make format.

JOBS ?= $(shell nproc)

.PHONY: run build web test bench format deps-build deps-web deps-test

deps-build:
	@scripts/deps.sh build

deps-web:
	@scripts/deps.sh web

deps-test:
	@scripts/deps.sh test

build: deps-build
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)

run: build
	./build/dev/velmora

# Emscripten's optimiser runs on Node and needs Debian's acorn, which Node finds there only when told.
web: deps-web
	cmake --preset web
	NODE_PATH=/usr/share/nodejs cmake --build --preset web -j $(JOBS)

test: deps-test
	scripts/test.sh

bench: deps-build
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	./build/release/bench/velmora_bench
	./build/release/bench/velmora_shape_bench
	./build/release/bench/velmora_ribs_bench
	./build/release/bench/velmora_naca_bench
	./build/release/bench/velmora_library_bench

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i
