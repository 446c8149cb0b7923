#!/usr/bin/env bash
# Builds the fuzz preset and runs every libFuzzer harness (or the ones named) for a fixed time each,
# as many side by side as there are cores; fails when any harness finds a crash. See docs/fuzzing.md.
# Usage: scripts/fuzz.sh [seconds per harness, default 20] [harness...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
shift || true
build=build/fuzz

scripts/install-deps.sh fuzz
scripts/configure.sh fuzz
cmake --build --preset fuzz --target umbra_fuzzers

harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
  for program in "$build"/bin/fuzz_*; do harnesses+=("${program##*/fuzz_}"); done
fi

# Seeds made from the shipped files, beside the regression seeds kept in fuzz/seeds/.
seeds="$build/seeds"
rm -rf "$seeds"
mkdir -p "$seeds"/{table_reader,table_compiler,settings,template,scene,store_file,level_map}
for source in data/tables/*.csv; do
  table=$(basename "$source" .csv)
  { echo "$table"; cat "$source"; } >"$seeds/table_compiler/$table"
  { echo "$table"; cat "$build/bin/assets/Pack/ExcelData/$table"; } >"$seeds/table_reader/$table"
done
cp "$build"/bin/assets/Settings/*.json "$seeds/settings/"
find "$build/bin/assets/Prefab" -name '*.json' -exec cp {} "$seeds/template/" \;
cp "$build"/bin/assets/Scenes/*.json "$seeds/scene/"
cp data/levels/*.txt "$seeds/level_map/"
store="$seeds/store_file/data"
"$build/bin/umbra-prefs" --data-dir "$store" set CurrLevel int 4 >/dev/null
"$build/bin/umbra-prefs" --data-dir "$store" set CurrTaskIDArray string '1,5;2,3;3,0;' >/dev/null
"$build/bin/umbra-prefs" --data-dir "$store" set Item_Gold double 120.5 >/dev/null
mv "$store/prefs.db" "$seeds/store_file/prefs.db"
rm -rf "$store"

# Dictionaries of the tokens each text format is made of, so mutations reach past the first parse error.
dicts="$build/dicts"
mkdir -p "$dicts"
cp fuzz/dicts/*.dict "$dicts/"
grep -rhoE 'UMBRA_COMPONENT\([A-Za-z_:]+' engine game | sed -E 's/.*[(:]([A-Za-z_]+)$/"\\"\1\\""/' | sort -u >>"$dicts/json.dict"
dictionary_of() {
  case "$1" in
    template | scene | settings) echo "$dicts/json.dict" ;;
    *) [ -f "$dicts/$1.dict" ] && echo "$dicts/$1.dict" ;;
  esac
}

# One fixed seed by default, so a run repeats the inputs an earlier run tried (a slower machine tries a
# prefix of them) and CI cannot turn red by chance; a longer hunt may pass another (UMBRA_FUZZ_SEED).
fuzz_seed="${UMBRA_FUZZ_SEED:-1}"

logs="$build/logs"
rm -rf "$logs"
mkdir -p "$logs" "$build/crashes"

# The leak check after each input is off: the engine's caches and the game's singletons keep what they
# allocate, so every input would pay a full heap scan (tenfold slower) to find memory that is still held.
run() {
  local harness=$1
  local corpus="$build/corpus/$harness" log="$logs/$harness.log" arguments=() dict
  mkdir -p "$corpus"
  for dir in "$seeds/$harness" "fuzz/seeds/$harness"; do [ -d "$dir" ] && arguments+=("$dir"); done
  if dict=$(dictionary_of "$harness"); then arguments+=(-dict="$dict"); fi
  if "$build/bin/fuzz_$harness" "$corpus" "${arguments[@]}" \
      -max_total_time="$seconds" -seed="$fuzz_seed" -timeout=10 -rss_limit_mb=2048 -detect_leaks=0 -print_final_stats=1 \
      -artifact_prefix="$build/crashes/$harness-" >"$log" 2>&1; then
    echo "fuzz: $harness: $(grep -o 'number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$') inputs, no crash"
  else
    echo "fuzz: $harness FAILED; the input is in $build/crashes/, the report in $log:"
    tail -n 40 "$log"
    touch "$logs/$harness.failed"
  fi
}

# The harnesses write their inputs to files (the parsers read files); a memory-backed folder spares the
# disk the syncs of the store, which would slow the store's harness tenfold.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
# Reports name functions and lines only through a symbolizer; clang 19 brings none of its own, 14's serves.
if [ -z "${ASAN_SYMBOLIZER_PATH:-}" ] && symbolizer=$(command -v llvm-symbolizer-19 || command -v llvm-symbolizer); then
  export ASAN_SYMBOLIZER_PATH="$symbolizer"
fi
for harness in "${harnesses[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n; done
  run "$harness" &
done
wait
failed=$(find "$logs" -name '*.failed' | wc -l)
echo "fuzz: $((${#harnesses[@]} - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
