# make run    - install what is missing, build, start orv
# make chess  - the same, then start the chess program
# make test   - install, build, run every test and the folder-layer check (loopback-only network)
# make bench  - build and run the benchmarks
# make fuzz   - build the fuzz targets with clang and libFuzzer
# make fuzz-run [FUZZ_SECONDS=120 FUZZ_JOBS=4] - build them, run each in a loopback-only namespace (scripts/fuzz-run)
# make install [PREFIX=/usr/local] - build, then install orv and chess (stripped) under PREFIX
# make package - build, then make the Debian packages orv and chess (build/NAME_VERSION_ARCH.deb)
BUILD ?= build
PREFIX ?= /usr/local
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps configure build run chess test bench fuzz fuzz-run clean install package

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD)

run: build
	$(BUILD)/orv

chess: build
	$(BUILD)/chess

test: build
	scripts/run-tests $(BUILD)

bench: build
	scripts/run-bench $(BUILD)

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DORV_FUZZ=ON -DORV_SANITIZE=ON -DORV_BUILD_UI=OFF \
	  -DORV_BENCH=OFF -DCMAKE_CXX_FLAGS= -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build-fuzz

fuzz-run: fuzz
	scripts/fuzz-run build-fuzz

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

package: build
	cd $(BUILD) && cpack

clean:
	rm -rf $(BUILD) build-asan build-fuzz
