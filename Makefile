# Thin verbs over CMake and CTest. Each installs what it lacks first.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
JOBS ?= $(shell nproc)

.PHONY: all deps test-deps build run test check check-sanitized check-windows windows clean

all: build

deps:
	tools/install-packages.sh build

test-deps:
	tools/install-packages.sh build test

# `make run` needs only the build packages, so a first configure leaves the
# tests out; `make test` turns them on once their packages are there.
$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLMERE_BUILD_TESTS=OFF

$(SANITIZE_DIR)/CMakeCache.txt:
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Debug -DQUILLMERE_SANITIZE=ON

build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/app/quillmere

# Everything: the plain build, again under the sanitizers, then for Windows.
test: test-deps
	$(MAKE) check check-sanitized check-windows

check:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLMERE_BUILD_TESTS=ON
	cmake --build $(BUILD_DIR) -j $(JOBS)
	ctest --test-dir $(BUILD_DIR) --output-on-failure

check-sanitized: $(SANITIZE_DIR)/CMakeCache.txt
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	ctest --test-dir $(SANITIZE_DIR) --output-on-failure

# Cross-built for Windows, tested under Wine, and the core in a 32-bit build.
check-windows:
	tools/test-windows.sh

# quillmere.exe for 64-bit and 32-bit Windows, without the tests:
# build-win64/app/quillmere.exe and build-win32/app/quillmere.exe.
windows:
	tools/test-windows.sh --build-only

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) build-win64 build-win32 build-x86
