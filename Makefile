# Front door: `make` builds the release binary, `make test` builds with
# sanitizers and runs every test (then a short fuzz smoke when clang's
# fuzzer runtime is installed, and the package check when dpkg and lintian
# are), `make fuzz` runs every fuzz target for FUZZ_SECONDS each, FUZZ_JOBS
# at a time, `make demo` disassembles the example, `make patch-example`
# patches it through an assembler source. `make install` installs
# the release binary, manual page, bash completion and documentation under
# PREFIX (below DESTDIR when given), `make package` builds the Debian package
# and `make package-check` installs, tries, removes and lints it. `make
# windows` cross-compiles build-windows/hd61dis.exe with mingw-w64; `make
# test` builds it too and runs the end-to-end tests against it under wine
# when mingw-w64 and wine are installed. `make web` builds the page in
# build-web/ with emscripten, `make web-serve` serves it, `make web-test`
# runs its browser test in headless Chromium (`make test` does too when
# emscripten, node and chromium are installed), and `make web-screenshot`
# copies the test's screenshot into docs/.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= $(JOBS)
# The smoke runs every target at once so its wall time stays near its seconds.
SMOKE_SECONDS ?= 20
PREFIX ?= /usr/local
DESTDIR ?=
# The tools of the Windows build and its tests, and those of them missing.
WINDOWS_TOOLS := x86_64-w64-mingw32-g++-posix wine wineboot wineserver
WINDOWS_MISSING := $(shell for t in $(WINDOWS_TOOLS); do command -v $$t >/dev/null 2>&1 || printf '%s ' $$t; done)
# The Debian packages that hold them.
WINDOWS_PACKAGES := g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev wine64 wine
WINDOWS_WERROR ?= OFF
# The tools of the page's build and its browser test, and those missing;
# the native tool the test compares the page with; the port of web-serve.
WEB_TOOLS := emcc em++ emcmake node npm chromium
WEB_MISSING := $(shell for t in $(WEB_TOOLS); do command -v $$t >/dev/null 2>&1 || printf '%s ' $$t; done)
# The Debian packages that hold them (emscripten's optimizer needs node-acorn).
WEB_PACKAGES := emscripten node-acorn nodejs npm chromium
WEB_TOOL ?= build/hd61dis
WEB_PORT ?= 8061

.PHONY: all release test fuzz fuzz-smoke demo patch-example trace-example bench clean install package package-check package-check-if-available windows windows-if-available web web-serve web-packages web-test web-test-if-available web-screenshot

all: release

release:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DHD61_TESTS=OFF
	cmake --build build -j $(JOBS) --target hd61dis

test: windows-if-available
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DHD61_SANITIZE=ON -DHD61_WERROR=ON \
	  -DHD61_WINDOWS_TOOL=$(if $(WINDOWS_MISSING),,$(CURDIR)/build-windows/hd61dis.exe)
	cmake --build build-test -j $(JOBS)
	cd build-test && ctest --output-on-failure -j $(JOBS)
	$(MAKE) web-test-if-available WEB_TOOL=build-test/hd61dis
	$(MAKE) fuzz-smoke
	$(MAKE) package-check-if-available

# Statically linked, with release flags; no tests are built for Windows.
windows:
	cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DHD61_TESTS=OFF -DHD61_WERROR=$(WINDOWS_WERROR)
	cmake --build build-windows -j $(JOBS) --target hd61dis

windows-if-available:
ifeq ($(strip $(WINDOWS_MISSING)),)
	$(MAKE) windows WINDOWS_WERROR=ON
else
	@echo "Windows build and its tests under wine skipped: $(strip $(WINDOWS_MISSING)) not installed (Debian: apt-get install $(WINDOWS_PACKAGES))"
endif

# The page: the tool compiled to WebAssembly, in build-web/ around index.html.
web:
	web/build.sh $(JOBS)

web-serve: web
	@echo "Serving the page at http://127.0.0.1:$(WEB_PORT)/ (it opens from disk too: build-web/index.html)"
	cd build-web && python3 -m http.server $(WEB_PORT) --bind 127.0.0.1

# The browser test's packages, as the lock file pins them (no browser is
# downloaded: the test drives the system's chromium).
web-packages: web/node_modules/.package-lock.json

web/node_modules/.package-lock.json: web/package.json web/package-lock.json
	cd web && npm ci --no-audit --no-fund

web-test: web web-packages $(if $(filter build/hd61dis,$(WEB_TOOL)),release)
	HD61_TOOL=$(WEB_TOOL) node --test web/listing_markup_test.js web/shell_words_test.js
	node web/browser_test.js --page build-web --tool $(WEB_TOOL) --out build-web-test

web-test-if-available:
ifeq ($(strip $(WEB_MISSING)),)
	$(MAKE) web-test
else
	@echo "Page build and its browser test skipped: $(strip $(WEB_MISSING)) not installed (Debian: apt-get install $(WEB_PACKAGES))"
endif

web-screenshot: web-test
	mkdir -p docs
	cp build-web-test/listing.png docs/page-listing.png

fuzz:
	FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_JOBS=$(FUZZ_JOBS) fuzz/fuzz.sh

fuzz-smoke:
	FUZZ_SECONDS=$(SMOKE_SECONDS) FUZZ_JOBS=64 FUZZ_IF_AVAILABLE=1 fuzz/fuzz.sh

install: release
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"

# The package is built from a release build of its own, with the binary
# stripped and the shared C library, as Debian's policy asks.
package:
	cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DHD61_TESTS=OFF -DHD61_STATIC_RUNTIME=OFF
	rm -f build-package/hd61dis_*.deb
	cmake --build build-package -j $(JOBS) --target package

# Installs the package with dpkg, runs the installed tool on the example,
# removes it again and runs lintian; then checks `make install`.
package-check: package
	packaging/check_package.sh build-package/hd61dis_*.deb
	packaging/check_install.sh make .

package-check-if-available:
	@if packaging/check_package.sh --available; then $(MAKE) package-check; fi

clean:
	rm -rf build build-test build-bench build-fuzz build-windows build-package build-wasm build-web build-web-test

# Disassembles the example program with its symbol file in build/demo.
demo: release
	mkdir -p build/demo
	cp examples/demo.bin examples/symbol.h build/demo/
	cd build/demo && ../hd61dis demo.bin /adr 0x7000 0x7000
	@echo "Listing written to build/demo/demo.lst"

# Traces the example program and draws its call graph with Graphviz's dot:
# the traced listing and the picture that the README shows, from the real
# output.
trace-example: release
	mkdir -p build/trace
	cp examples/demo.bin examples/symbol.h build/trace/
	cd build/trace && ../hd61dis demo.bin /adr 0x7000 0x7000 --trace \
	  --jump-table 0x701C,0x701F --graph demo.dot -o demo-trace.lst
	cp build/trace/demo-trace.lst examples/demo-trace.lst
	dot -Tsvg build/trace/demo.dot -o examples/demo-calls.svg
	@echo "Traced listing and call graph written to examples/demo-trace.lst and examples/demo-calls.svg"

# The README's patch flow on the example program, in build/patch.
patch-example: release
	examples/patch.sh "$(CURDIR)/build/hd61dis" build/patch

# Times the release binary on 64 KB workloads next to a floor program that
# only reads and writes, objdump, and da65 when installed.
bench:
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DHD61_TESTS=OFF -DHD61_BENCH=ON
	cmake --build build-bench -j $(JOBS) --target hd61_bench hd61_floor hd61dis
	mkdir -p build-bench/run
	./build-bench/hd61_bench build-bench/run build-bench/hd61dis build-bench/floor
