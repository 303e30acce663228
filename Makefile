# The two entry points: `make demo` and `make test`. Everything else is CMake.
BUILD      ?= build/release
TEST_BUILD ?= build/sanitize
JOBS       ?= $(shell nproc)

.PHONY: demo test deps build clean

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIT_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS)

demo: build
	@scripts/demo $(BUILD)

test: deps
	cmake -S . -B $(TEST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKIT_SANITIZE=ON
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600
	fuzz/run 10

clean:
	rm -rf build
