# The two commands of the README: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: run test deps ui build

deps:
	scripts/install-deps.sh

ui: deps
	cd ui && npm run build

build: ui
	cmake -S . -B $(BUILD) -G Ninja -DKOVRA_UI_DIST=$(CURDIR)/ui/dist
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/src/kovra $(ARGS)

test: build
	BUILD=$(BUILD) JOBS=$(JOBS) scripts/run-tests.sh
