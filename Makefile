# SPDX-License-Identifier: GPL-3.0-or-later
# The two ways in: `make run` plays the demo game, `make test` runs every test.
BUILD ?= build
JOBS ?= $(shell nproc)
# Warnings are errors in CI (`make test WERROR=ON`), not in a user's build;
# make run and make test share one build folder with the same flags.
WERROR ?= OFF

SANITIZE_BUILD ?= build-sanitize
FUZZ_SECONDS ?= 60
SANITIZE_FLAGS = -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
# Leaks are checked; the suppressions name only system libraries (see the file).
SANITIZE_ENV = ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:detect_stack_use_after_return=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: setup build run test test-sanitize random-play valgrind fuzz bench bench-compare clean

setup:
	@bash scripts/setup.sh

build: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPOLMEA_WERROR=$(WERROR) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/polmea --game $(BUILD)/demo

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The whole suite built by clang without optimisation and with
# AddressSanitizer, UndefinedBehaviorSanitizer and the leak checker: every
# instruction-set form of the kernels at -O0, and no memory fault, undefined
# behaviour or leak. (GCC 12's null checks reject the command table's
# compile-time checks, so this build is clang's.)
test-sanitize: setup
	@$(SANITIZE_ENV) CXX=clang++ cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DPOLMEA_WERROR=$(WERROR) \
		-DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE_FLAGS)" >/dev/null
	@$(SANITIZE_ENV) cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS)

# Random plays of the demo under the sanitizers, as test-sanitize builds
# them: RANDOM_RUNS seeded runs of RANDOM_TICKS ticks each, the invariants
# checked after every run (see tests/players/random_play.py). Not part of
# `make test` nor of CI: the 50 runs take the better part of an hour.
RANDOM_RUNS ?= 50
RANDOM_TICKS ?= 200000
random-play: setup
	@$(SANITIZE_ENV) CXX=clang++ cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug \
		-DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE_FLAGS)" >/dev/null
	@$(SANITIZE_ENV) cmake --build $(SANITIZE_BUILD) -j $(JOBS) --target random_player polmea demo
	python3 tests/players/random_play.py $(SANITIZE_BUILD) --runs $(RANDOM_RUNS) --ticks $(RANDOM_TICKS) --jobs $(JOBS)

# The demo played headless from start to end under valgrind's memcheck.
valgrind: build
	@bash scripts/valgrind_demo.sh $(BUILD)

# Every reader under libFuzzer for FUZZ_SECONDS each (clang; see fuzz/).
fuzz: build
	@FUZZ_SECONDS=$(FUZZ_SECONDS) bash scripts/fuzz.sh $(BUILD)

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

# Every benchmark figure of commit OLD beside this tree's (see the script).
bench-compare: build
	@test -n "$(OLD)" || { echo "usage: make bench-compare OLD=<commit>"; exit 2; }
	@JOBS=$(JOBS) bash scripts/bench_compare.sh $(OLD) $(BUILD)

clean:
	rm -rf $(BUILD)
