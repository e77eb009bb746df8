#!/bin/sh
# Builds the page in build-web/ with emscripten: the tool's library and its
# entry point compiled to WebAssembly in build-wasm/, then the page's files
# put together around it. Usage: web/build.sh [JOBS], from the source tree.
set -eu
jobs=${1:-2}
# emscripten's optimizer needs Debian's acorn, which a node that is not
# Debian's own finds only here.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

emcmake cmake -S . -B build-wasm -DCMAKE_BUILD_TYPE=Release -DHD61_TESTS=OFF >/dev/null
cmake --build build-wasm -j "$jobs" --target hd61
# One instance per run: it starts from main with nothing of a run before,
# and exit() flushes its streams. The page reaches the file system, main,
# the mask for created files and the kind of output a command line asks for.
em++ -std=c++20 -O3 -Wall -Wextra -Werror -Isrc src/app/main.cpp web/output_kind.cpp build-wasm/libhd61.a \
  -o build-wasm/hd61dis.js \
  -sMODULARIZE=1 -sEXPORT_NAME=createTool -sINVOKE_RUN=0 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1 \
  -sFORCE_FILESYSTEM=1 -sENVIRONMENT=worker \
  "-sEXPORTED_FUNCTIONS=['_main','_umask','_page_output_kind','_malloc']" \
  "-sEXPORTED_RUNTIME_METHODS=['FS','callMain','allocateUTF8','setValue']"
node web/build_page.js build-wasm build-web
