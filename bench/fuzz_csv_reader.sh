#!/bin/sh
# Fuzzes the CSV import reader with libFuzzer for a bounded time (default 300 s); not part of CI.
# Usage: bench/fuzz_csv_reader.sh [seconds]. Fails on any finding; the input is kept in the
# work folder named at the end.
set -eu
seconds=${1:-300}
root=$(cd "$(dirname "$0")/.." && pwd)
work=${TMPDIR:-/tmp}/pactilo-fuzz-csv
mkdir -p "$work/corpus"

missing=""
command -v clang++ >/dev/null 2>&1 || missing="$missing clang"
ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 ||
    missing="$missing libclang-rt-14-dev"
if [ -n "$missing" ]; then
    if [ "$(id -u)" -eq 0 ]; then apt-get install -y $missing; else sudo apt-get install -y $missing; fi
fi

clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -fPIC $(pkg-config --cflags Qt6Core) -I"$root/src" \
    "$root/bench/fuzz/fuzz_csv_reader.cpp" "$root/src/importexport/CsvImportReader.cpp" \
    $(pkg-config --libs Qt6Core) -o "$work/fuzz_csv_reader"

# Seeds: each fixture file behind option bytes (";" and double quotes, "," and apostrophes, tab).
for f in "$root"/tests/fixtures/csv/*; do
    name=$(basename "$f")
    { printf '\000\002'; cat "$f"; } >"$work/corpus/semi-$name"
    { printf '\001\001'; cat "$f"; } >"$work/corpus/comma-$name"
    { printf '\003\000'; cat "$f"; } >"$work/corpus/tab-$name"
done

"$work/fuzz_csv_reader" -max_total_time="$seconds" -timeout=5 -artifact_prefix="$work/" \
    "$work/corpus"
echo "no findings in $seconds s (work folder: $work)"
