# The two commands of the quick start, and the steps they are made of.
#   make run    build and run the command-line designer on the default inputs
#   make test   build all three targets and run every test, native and under Wine
#   make test-i686   the real i686 programs in a few scenarios under 32-bit Wine
#                    (sets up the 32-bit emulation if missing; slow)
#   make screenshots   pictures of the Windows program's forms (build/win64/screenshots)
#                      and of setup.exe and its wizard pages (build/win64/setup-screenshots,
#                      build/win64/setup-pages-screenshots)
#   make bench  the benchmarks (not tests): they print figures, judge nothing
#   make bench-product   install and uninstall of Zentrik's packaged setup under
#                        Wine, timed (part of make bench)
#   make bench-installer   express setup and silent removal of a generated
#                          payload of 200 files (50 MiB) under Wine, timed
#                          (part of make bench; INSTALLER_BENCH_OTHER=FOLDER
#                          times that folder's setup.exe and uninstall.exe
#                          in the same turns)
#   make package   Zentrik's setup for users in dist/, i686 and x86-64, each as
#                  a folder and as one zip, from stripped release programs

CMAKE ?= cmake
CTEST ?= ctest
XVFB  := xvfb-run -a -s "-screen 0 1024x768x24"

.PHONY: run test deps native win64 win32 test-native test-win64 test-win32-imports screenshots bench bench-extraction bench-driver bench-setup bench-sweep bench-product bench-installer package clean

run: deps
	@mkdir -p build && $(CMAKE) --preset native >build/configure-native.log 2>&1 || { cat build/configure-native.log; exit 1; }
	@echo "Building the designer (build/native)..."
	@$(CMAKE) --build --preset native --target zentrik >build/build-native.log 2>&1 || { cat build/build-native.log; exit 1; }
	@echo
	@build/native/design-tool/cli/zentrik

test: deps native win64 win32 test-native test-win64 test-win32-imports

deps:
	@scripts/install-deps.sh

native win64 win32: deps
	@echo "== Building $@"
	@$(CMAKE) --preset $@ >/dev/null
	@$(CMAKE) --build --preset $@

test-native: native
	@echo "== Native tests"
	@$(CTEST) --preset native

# Windows programs run under Wine; the GUI tests need an X display.
test-win64: win64
	@echo "== Windows x86-64 tests under Wine"
	@$(XVFB) $(CTEST) --preset win64; status=$$?; build/win64/wine-run.sh --kill >/dev/null 2>&1; exit $$status

# Every import of the i686 programs is in testing/i686/imports.md and on
# Windows 95 and NT 4, and the check rejects a program that is not: read
# from the programs themselves, so it needs no Wine and runs with the other
# tests (make test-i686 runs it again).
test-win32-imports: win32
	@echo "== Imports, instructions and manifests of the i686 programs"
	@$(CTEST) --preset win32 -R 'imports_old_windows_have|instructions_old_processors_have|manifests_embedded|delay_import_pointers'

# The real i686 programs, in a few scenarios under 32-bit Wine, compared with
# the x86-64 build's programs.  Where the kernel runs no 32-bit code, QEMU
# emulates every 32-bit process: a start takes about a minute.
.PHONY: test-i686
test-i686: deps
	@scripts/install-i686-emulation.sh
	@echo "== Building the x86-64 programs the i686 ones are compared with"
	@$(CMAKE) --preset win64 >/dev/null
	@$(CMAKE) --build --preset win64 --target zentrik setupcheck setup uninstall setuppack
	@echo "== Building the i686 programs and their Wine prefix"
	@$(CMAKE) --preset win32 >/dev/null
	@$(CMAKE) --build --preset win32 --target i686_scenarios import_probe
	@echo "== Windows i686 scenarios under 32-bit Wine"
	@$(XVFB) $(CTEST) --preset win32; status=$$?; build/win32/wine-run.sh --kill >/dev/null 2>&1; exit $$status

# A picture of every form of the Windows program, in build/win64/screenshots.
screenshots: win64
	@$(CMAKE) --build --preset win64 --target screenshots
	@$(CMAKE) --build --preset win64 --target setup_screenshots
	@$(CMAKE) --build --preset win64 --target setup_pages_screenshots

# Benchmarks build their programs optimised and without sanitizers (the
# bench preset) and for Windows (win64, run under Wine).
bench: bench-extraction bench-driver bench-setup bench-sweep bench-product bench-installer

# Extraction of setup.zip against unzip, natively and under Wine.
bench-extraction: deps
	@$(CMAKE) --preset bench >/dev/null
	@$(CMAKE) --build --preset bench --target archive_bench >/dev/null
	@$(CMAKE) --preset win64 >/dev/null
	@$(CMAKE) --build --preset win64 --target archive_bench wineprefix >/dev/null
	@echo "== Extraction of setup.zip against unzip"
	@python3 setup/engine/archive/bench/run_bench.py --work build/bench/extraction \
	    --native build/bench/setup/engine/archive/archive_bench \
	    --windows build/win64/setup/engine/archive/archive_bench.exe --wine-run build/win64/wine-run.sh; \
	    status=$$?; build/win64/wine-run.sh --kill >/dev/null 2>&1; exit $$status

# A whole installation run of the same archive under Wine: the time beyond
# the mandated pause per record.
bench-driver: deps
	@$(CMAKE) --preset win64 >/dev/null
	@$(CMAKE) --build --preset win64 --target driver_bench wineprefix >/dev/null
	@echo "== The installation driver under Wine"
	@$(XVFB) python3 setup/engine/driver/bench/run_driver_bench.py --work build/bench/driver \
	    --program build/win64/setup/engine/driver/driver_bench.exe --wine-run build/win64/wine-run.sh; \
	    status=$$?; build/win64/wine-run.sh --kill >/dev/null 2>&1; exit $$status

# setup.exe's start to its first page and Zentrik.exe's to its first window
# against a trivial program's, and the stripped size of the i686 setup.exe.
bench-setup: deps
	@CMAKE=$(CMAKE) setup/setup-exe/bench.sh

# zentrik sweep against the same designs one at a time, natively.
bench-sweep: deps
	@$(CMAKE) --preset bench >/dev/null
	@$(CMAKE) --build --preset bench --target sweep_bench >/dev/null
	@echo "== The design sweep against single designs"
	@build/bench/design-tool/engine/sweep_bench

# Zentrik's packaged x86-64 setup installed (express) and removed (/s)
# under Wine, against a trivial program's start.
bench-product: deps
	@$(CMAKE) --preset win64 >/dev/null
	@echo "== Zentrik's packaged setup: install and uninstall under Wine"
	@$(CMAKE) --build --preset win64 --target product_bench

# A generated payload of 200 files in 12 folders, 50 MiB, installed by the
# express setup and removed by uninstall.exe /s under Wine, against a
# trivial program's start; medians of 5 runs.
bench-installer: deps
	@$(CMAKE) --preset win64 >/dev/null
	@echo "== The installer on 200 files: express setup and silent removal under Wine"
	@$(CMAKE) --build --preset win64 --target installer_bench

package: deps
	@CMAKE=$(CMAKE) scripts/package.sh

clean:
	rm -rf build dist
