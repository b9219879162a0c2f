# Thin verbs over CMake and CTest. Each installs what it lacks first.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
SOAK_MINUTES ?= 10
SOAKS ?= x11 kwin gnome wine
JOBS ?= $(shell nproc)
# Roots of newer Debians whose KWin and GNOME Shell the tests also run
# against (tools/desktop-root.sh); NEWER_DESKTOPS=OFF leaves them out.
ROOTS_DIR ?= $(abspath $(BUILD_DIR))/roots
NEWER_DESKTOPS ?= ON

.PHONY: all deps test-deps fuzz-deps build run test check check-sanitized check-windows check-fuzz \
	fuzz fuzz-coverage soak windows clean roots unstable-roots test-unstable

all: build

deps:
	tools/install-packages.sh build

test-deps:
	tools/install-packages.sh build test

fuzz-deps:
	tools/install-packages.sh build fuzz

# `make run` needs only the build packages, so a first configure leaves the
# tests out; `make test` turns them on once their packages are there.
$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLMERE_BUILD_TESTS=OFF

$(SANITIZE_DIR)/CMakeCache.txt:
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Debug -DQUILLMERE_SANITIZE=ON

# The parsers' fuzz targets alone, with Clang and libFuzzer.
$(FUZZ_DIR)/CMakeCache.txt:
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DQUILLMERE_BUILD_DESKTOP=OFF -DQUILLMERE_BUILD_GUI=OFF -DQUILLMERE_BUILD_TESTS=OFF \
		-DQUILLMERE_BUILD_FUZZERS=ON

build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/app/quillmere

# Everything: the plain build, again under the sanitizers, then for Windows,
# then the fuzz targets for a short while.
test: test-deps
	$(MAKE) check check-sanitized check-windows check-fuzz

check:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLMERE_BUILD_TESTS=ON \
		-DQUILLMERE_DESKTOP_ROOTS=$(ROOTS_DIR) -DQUILLMERE_NEWER_DESKTOP_TESTS=$(NEWER_DESKTOPS) \
		-DQUILLMERE_UNSTABLE_DESKTOP_TESTS=OFF
	$(call build_while_making,$(if $(filter ON,$(NEWER_DESKTOPS)),roots))
	ctest --test-dir $(BUILD_DIR) --output-on-failure

# The roots are made while the project compiles. A root that fails here is
# made again by its test fixture, which then says why.
build_while_making = mkdir -p $(ROOTS_DIR); \
	$(if $(1),$(MAKE) --no-print-directory $(1) >$(ROOTS_DIR)/made.log 2>&1 & roots=$$!;) \
	cmake --build $(BUILD_DIR) -j $(JOBS); built=$$?; \
	$(if $(1),wait $$roots || echo "Roots not made here (see $(ROOTS_DIR)/made.log)";) \
	exit $$built

roots:
	tools/desktop-root.sh trixie $(ROOTS_DIR)/trixie kwin gnome

# The same tests against Debian unstable's newest KWin and GNOME Shell.
# Unstable changes every day, so this is not part of `make test`; its roots
# are made anew each day.
test-unstable: test-deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLMERE_BUILD_TESTS=ON \
		-DQUILLMERE_DESKTOP_ROOTS=$(ROOTS_DIR) -DQUILLMERE_UNSTABLE_DESKTOP_TESTS=ON
	$(call build_while_making,unstable-roots)
	ctest --test-dir $(BUILD_DIR) -L unstable --output-on-failure

unstable-roots:
	tools/desktop-root.sh unstable $(ROOTS_DIR)/kwin-unstable kwin
	tools/desktop-root.sh unstable $(ROOTS_DIR)/gnome-unstable gnome

check-sanitized: $(SANITIZE_DIR)/CMakeCache.txt
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	ctest --test-dir $(SANITIZE_DIR) --output-on-failure

# Cross-built for Windows, tested under Wine, and the core in a 32-bit build.
check-windows:
	tools/test-windows.sh

# Each fuzz target over every input kept in tests/fuzz, then FUZZ_SECONDS of
# new inputs; `make test` gives each 20 s.
fuzz: fuzz-deps $(FUZZ_DIR)/CMakeCache.txt
	cmake --build $(FUZZ_DIR) -j $(JOBS)
	tests/fuzz/run.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

check-fuzz:
	$(MAKE) fuzz FUZZ_SECONDS=20

# The parsers' coverage by every input kept and found (llvm-cov).
fuzz-coverage: fuzz-deps
	tests/fuzz/coverage.sh $(FUZZ_DIR)-coverage $(FUZZ_DIR)

# The program for SOAK_MINUTES on each desktop of SOAKS under windows that
# never rest; fails when its memory or open files keep growing. Not part of
# `make test`.
soak:
	BUILD_DIR=$(BUILD_DIR) JOBS=$(JOBS) tests/soak/run.sh $(SOAK_MINUTES) $(SOAKS)

# quillmere.exe for 64-bit and 32-bit Windows, without the tests:
# build-win64/app/quillmere.exe and build-win32/app/quillmere.exe.
windows:
	tools/test-windows.sh --build-only

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR) $(FUZZ_DIR)-coverage build-win64 build-win32 build-x86
