# The two commands of the README: `make run` and `make test`.
BUILD ?= build
# Release: optimised, without debug information. `make debug` builds with symbols in build-debug.
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc)
ARGS ?=
# Every stage says how long it took; `make test` ends with all of them.
export KOVRA_STAGE_TIMES ?= $(CURDIR)/$(BUILD)/stage-times.txt
STAGE = scripts/stage.sh

.PHONY: run test deps ui build debug

deps:
	@$(STAGE) install scripts/install-deps.sh

ui: deps
	@$(STAGE) "UI build" sh -c 'cd ui && npm run build'

build: ui
	@$(STAGE) "C++ build" sh -c 'cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
	  -DKOVRA_UI_DIST=$(CURDIR)/ui/dist && cmake --build $(BUILD) -j $(JOBS)'

debug:
	@$(MAKE) --no-print-directory build BUILD=build-debug BUILD_TYPE=RelWithDebInfo

run: build
	$(BUILD)/src/kovra $(ARGS)

test:
	@rm -f $(KOVRA_STAGE_TIMES)
	@$(MAKE) --no-print-directory build
	@BUILD=$(BUILD) JOBS=$(JOBS) scripts/run-tests.sh
