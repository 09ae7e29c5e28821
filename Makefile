# The two entry points: `make run` (local server and client, ready to play) and `make test`.
BUILD ?= build
JOBS  ?= $(shell nproc)
TYPE  ?= Release
XVFB  := xvfb-run -a -s "-screen 0 1280x720x24"

.PHONY: run test build setup configure clean

setup:
	@./scripts/setup

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(TYPE) $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && $(XVFB) ctest --output-on-failure --timeout 600 -j $(JOBS)

run: build
	@./scripts/run $(BUILD) $(ARGS)

clean:
	rm -rf $(BUILD)
