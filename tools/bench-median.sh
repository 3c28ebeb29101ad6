# Sourced by the bench tools. Needs $work, a scratch folder of the caller's.
# median RUNS_MIN RUNS_MAX DECIMALS COMMAND: the median wall time of COMMAND in
# milliseconds (hyperfine, one warm-up run).
median() {
  hyperfine -N --style none --warmup 1 --min-runs "$1" --max-runs "$2" --export-json "$work/run.json" "$4" >/dev/null 2>&1
  python3 -c 'import json,sys; print("%.*f" % (int(sys.argv[2]), json.load(open(sys.argv[1]))["results"][0]["median"]*1000))' "$work/run.json" "$3"
}
