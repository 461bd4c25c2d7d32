# Quillbeck: `make run` builds and starts the program, `make test` builds and runs every test.
# Both install missing Debian/Ubuntu packages with apt-get when run as root; otherwise they
# print the exact command to run and stop.

SHELL := /bin/bash
# Every build is one of CMakePresets.json's, in the folder it names: dev (build), clang
# (build-clang), asan (build-asan), windows (build-windows), fuzz (build-fuzz).
BUILD := build
JOBS ?= $(shell nproc)

BUILD_PACKAGES := cmake ninja-build g++ qt6-base-dev libgl-dev fonts-liberation2
# The Windows leg: the mingw-w64 cross compiler, and Wine to run what it builds.
WINDOWS_PACKAGES := g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 \
                    wixl msitools
# The Debian package: dpkg-shlibdeps works out its dependencies, lintian checks it,
# appstreamcli checks what software centres read, and xdg-open opens a log with it on a
# display of its own.
PACKAGE_PACKAGES := dpkg-dev file lintian desktop-file-utils shared-mime-info libglib2.0-bin \
                    appstream xdg-utils libfile-mimeinfo-perl xvfb x11-utils xdotool procps
# The screen-reader tests: the accessibility bus, its Python client, a D-Bus session, and
# Orca with speech-dispatcher (its dummy module) and libao (its null driver).
ACCESSIBILITY_PACKAGES := at-spi2-core python3-pyatspi dbus-daemon dbus-bin orca speech-dispatcher \
                          libao4
TEST_PACKAGES := $(BUILD_PACKAGES) googletest libgtest-dev xvfb xauth x11-utils xdotool clang \
                 $(ACCESSIBILITY_PACKAGES) \
                 libclang-rt-14-dev $(WINDOWS_PACKAGES) $(PACKAGE_PACKAGES)

# The version is set once, in CMakeLists.txt; the file names below take it from there.
VERSION := $(shell sed -n 's/^project.Quillbeck VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

# Configures and builds the preset $(1); $(2) names targets, all of them when empty.
PRESET_BUILD = cmake --preset $(1) >/dev/null && cmake --build --preset $(1) -j $(JOBS) $(if $(2),--target $(2))

.PHONY: all build run test test-core test-clang test-sanitizers test-windows test-package \
        windows package fuzz bench deps-build deps-test clean

all: build

# Installs what is missing from the given list, or says how to.
define ensure_packages
	@missing=""; \
	for p in $(1); do \
	  dpkg-query -W -f='$${Status}' "$$p" 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing >/dev/null || exit 1; \
	  else \
	    echo "Missing packages. Run this, then try again:"; \
	    echo "  sudo apt-get install -y$$missing"; \
	    exit 1; \
	  fi; \
	fi
endef

# The Windows leg's file names outside ASCII need a UTF-8 locale on the Unix side of Wine,
# whatever the user's own (tests/scripts/run_under_wine.sh takes C.UTF-8 when it must). Every
# glibc has it; where one does not, it is installed as root, or the command is printed.
define ensure_utf8_locale
	@if [ "$$(LC_ALL=C.UTF-8 locale charmap 2>/dev/null)" != UTF-8 ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing: locales-all (for the C.UTF-8 locale)"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq locales-all >/dev/null || exit 1; \
	  else \
	    echo "No UTF-8 locale (C.UTF-8) on this machine. Run this, then try again:"; \
	    echo "  sudo apt-get install -y locales-all"; \
	    exit 1; \
	  fi; \
	fi
endef

deps-build:
	$(call ensure_packages,$(BUILD_PACKAGES))

deps-test:
	$(call ensure_packages,$(TEST_PACKAGES))

build: deps-build
	$(call PRESET_BUILD,dev)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "No display: Quillbeck needs a desktop session (DISPLAY or WAYLAND_DISPLAY is not set)."; \
	  exit 1; \
	fi
	$(BUILD)/quillbeck

# The fast Linux leg first, so that a plain fault fails within a minute; the Wine leg later.
test: deps-test test-core test-clang test-sanitizers test-windows test-package fuzz

test-core:
	$(call PRESET_BUILD,dev)
	ctest --preset dev -j $(JOBS)

# clang warns of what gcc lets pass (an unused private field, missing braces).
test-clang:
	$(call PRESET_BUILD,clang)
	ctest --preset clang -j $(JOBS)

test-sanitizers:
	$(call PRESET_BUILD,asan)
	ctest --preset asan -j $(JOBS)

# The core and its tests cross-built for Windows and run under Wine; the Wine prefix lives in
# the build folder. Wine's server is stopped afterwards so that nothing outlives the run.
WINDOWS_BUILD = $(BUILD)-windows
test-windows:
	$(call ensure_utf8_locale)
	$(call PRESET_BUILD,windows)
	ctest --preset windows -j $(JOBS); \
	  status=$$?; WINEPREFIX=$(abspath $(WINDOWS_BUILD))/wineprefix wineserver -k 2>/dev/null; exit $$status

# The Windows programs: Quillbeck.exe and quillbeck-cli.exe, each one file linked statically,
# in $(WINDOWS_BUILD)/bin; the installer Quillbeck-<version>-x64.msi; and a zip of both
# programs with a short text for Windows users, for those who want no installer.
WINDOWS_ZIP = $(WINDOWS_BUILD)/Quillbeck-$(VERSION)-windows.zip
windows:
	$(call ensure_packages,cmake ninja-build googletest $(WINDOWS_PACKAGES))
	$(call PRESET_BUILD,windows,Quillbeck quillbeck-cli msi)
	rm -rf $(WINDOWS_BUILD)/zip $(WINDOWS_ZIP) && mkdir -p $(WINDOWS_BUILD)/zip
	cp $(WINDOWS_BUILD)/README.txt $(WINDOWS_BUILD)/zip/README.txt
	x86_64-w64-mingw32-strip -o $(WINDOWS_BUILD)/zip/Quillbeck.exe $(WINDOWS_BUILD)/bin/Quillbeck.exe
	x86_64-w64-mingw32-strip -o $(WINDOWS_BUILD)/zip/quillbeck-cli.exe $(WINDOWS_BUILD)/bin/quillbeck-cli.exe
	cd $(WINDOWS_BUILD)/zip && cmake -E tar cf ../$(notdir $(WINDOWS_ZIP)) --format=zip \
	  Quillbeck.exe quillbeck-cli.exe README.txt
	@echo "Built $(WINDOWS_BUILD)/bin/Quillbeck.exe, quillbeck-cli.exe, $(WINDOWS_ZIP) and" \
	  $(WINDOWS_BUILD)/Quillbeck-*-x64.msi

# The Debian package, from the build of `make test`: build/quillbeck_<version>_amd64.deb.
package: deps-build
	$(call ensure_packages,$(PACKAGE_PACKAGES))
	$(call PRESET_BUILD,dev)
	cd $(BUILD) && rm -f quillbeck_*.deb && cpack >/dev/null && ls quillbeck_*.deb

test-package: package
	QUILLBECK_LOCK_DIR=$(CURDIR)/$(BUILD) tests/scripts/check_package.sh $(BUILD)/quillbeck_$(VERSION)_amd64.deb tests/data/logs/thxo-CQWPX.log

FUZZ_SECONDS ?= 30
FUZZ_BUILD = $(BUILD)-fuzz
fuzz:
	$(call PRESET_BUILD,fuzz)
	@for target in Replace Reader Shorten; do \
	  corpus=$(FUZZ_BUILD)/corpus/$$target; mkdir -p $$corpus; \
	  case $$target in \
	    Replace) seeds=fuzz/corpus/replace;; \
	    Reader) seeds=tests/data/logs;; \
	    Shorten) seeds=fuzz/corpus/shorten;; \
	  esac; \
	  echo "fuzz_$$target for $(FUZZ_SECONDS) s"; \
	  $(FUZZ_BUILD)/fuzz/fuzz_$$target -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/ $$corpus $$seeds 2>&1 | grep -E "^(stat::number_of_executed_units|INFO: seed corpus|==[0-9]+==|SUMMARY|artifact)" ; \
	  test $${PIPESTATUS[0]} -eq 0 || exit 1; \
	done

bench: deps-build
	$(call ensure_packages,time)
	$(call PRESET_BUILD,dev,rewrite-log block-copy quillbeck-cli)
	python3 bench/run_bench.py $(BUILD)/bench/rewrite-log

clean:
	rm -rf $(BUILD) $(BUILD)-clang $(BUILD)-asan $(BUILD)-fuzz $(BUILD)-windows
