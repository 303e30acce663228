# The two entry points: `make demo` and `make test`; and demo-sites, package, install.
# Everything else is CMake.
BUILD      ?= build/release
TEST_BUILD ?= build/sanitize
JOBS       ?= $(shell nproc)

.PHONY: demo test deps build clean demo-sites package lint-package install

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

# The Debian package, built as Debian builds its packages (-O2 -g, hardened, then
# stripped), in $(PACKAGE_BUILD); lint-package runs lintian on it.
PACKAGE_BUILD ?= build/package
WERROR        ?= OFF
package: deps
	cmake -S . -B $(PACKAGE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKIT_TESTS=OFF \
	  -DKIT_WERROR=$(WERROR)
	rm -f $(PACKAGE_BUILD)/quorvane*.deb $(PACKAGE_BUILD)/quorvane*.ddeb
	cmake --build $(PACKAGE_BUILD) -j $(JOBS) --target package

lint-package: package
	tests/install/check-lintian $(PACKAGE_BUILD)

PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# CI: every build stops on a compiler warning; the suite, the fuzzers for 10 s each, then
# the package through lintian.
test: deps
	scripts/check-format
	scripts/check-layout
	cmake -S . -B $(TEST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKIT_SANITIZE=ON \
	  -DKIT_WERROR=ON
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600
	FUZZ_WERROR=ON fuzz/run 10
	$(MAKE) lint-package WERROR=ON

clean:
	rm -rf build
