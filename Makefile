# The two entry points: `make demo` and `make test`; and demo-sites, package, install.
# Everything else is CMake.
BUILD      ?= build/release
TEST_BUILD ?= build/sanitize
JOBS       ?= $(shell nproc)

.PHONY: demo test deps build clean demo-sites package install

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIT_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS)

demo: build
	@scripts/demo $(BUILD)

# Every plug-in on the bundled samples, served from 127.0.0.1 (no network).
demo-sites: build
	@scripts/demo-sites $(BUILD)

# A Debian package of the release build, in $(BUILD).
package: build
	cmake --build $(BUILD) --target package

PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

test: deps
	cmake -S . -B $(TEST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKIT_SANITIZE=ON
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600
	fuzz/run 10

clean:
	rm -rf build
