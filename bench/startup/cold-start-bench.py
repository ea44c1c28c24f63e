#!/usr/bin/env python3
"""Cold start benchmark: the time from starting the client to its scripts' OnLuaInit.

usage: cold-start-bench.py [BUILD_DIR] [--runs N] [-- CLIENT_ARGS...]

Runs the Release client of BUILD_DIR (default build/release) offline with its default package on the fixed
clock, RUNS times (default 20) each way, and reads its standard output until the demo's OnLuaInit line:
- first start: a fresh data folder each run (the store is created, the package's version files copied);
- later start: one data folder that a first run has set up, as a player starts the game every day.
Prints the median and the fastest run of each in milliseconds. Goal: under 30 ms.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

MARKER = b"OnLuaInit"


def one_run(client, data, extra):
    start = time.perf_counter()
    proc = subprocess.Popen([client, "--offline", "--frames", "100", "--data", data] + extra,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    elapsed = None
    for line in proc.stdout:
        if MARKER in line:
            elapsed = time.perf_counter() - start
            break
    proc.stdout.close()
    proc.wait()
    if elapsed is None:
        sys.exit(f"cold-start-bench: the client exited with {proc.returncode} before OnLuaInit")
    return elapsed * 1000


def report(name, times):
    print(f"{name}: median {statistics.median(times):.1f} ms, fastest {min(times):.1f} ms "
          f"over {len(times)} runs")


def main():
    args = sys.argv[1:]
    extra = []
    if "--" in args:
        extra = args[args.index("--") + 1:]
        args = args[:args.index("--")]
    runs = 20
    if "--runs" in args:
        i = args.index("--runs")
        runs = int(args[i + 1])
        del args[i:i + 2]
    repo = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    build = args[0] if args else os.path.join(repo, "build", "release")
    client = os.path.join(build, "apps", "saltmarch", "saltmarch")
    if not os.access(client, os.X_OK):
        sys.exit(f"cold-start-bench: missing {client} (build it in Release)")
    first = []
    for _ in range(runs):
        with tempfile.TemporaryDirectory() as data:
            first.append(one_run(client, data, extra))
    with tempfile.TemporaryDirectory() as data:
        one_run(client, data, extra)
        later = [one_run(client, data, extra) for _ in range(runs)]
    report("first start to OnLuaInit", first)
    report("later start to OnLuaInit", later)


if __name__ == "__main__":
    main()
