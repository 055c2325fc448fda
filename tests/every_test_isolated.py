#!/usr/bin/python3
"""Fails when a test of the build escapes the isolation, the time limit or the skip
status: every test must run through run_isolated, carry a TIMEOUT of at most the limit, or
of the long limit where it is labelled long, and take the skip status as skipped, so that
a test registered by hand cannot share a bus or a home with another, nor hang a run, nor
fail where what it needs is not installed.

every_test_isolated.py CTEST BUILD_DIR RUN_ISOLATED LIMIT_SECONDS LONG_LIMIT_SECONDS SKIP_STATUS
"""
import json
import subprocess
import sys


def main(ctest, build, run_isolated, limit, long_limit, skip_status):
    listing = subprocess.run([ctest, "--test-dir", build, "--show-only=json-v1"], check=True,
                             capture_output=True, text=True).stdout
    tests = json.loads(listing)["tests"]
    faults = []
    for test in tests:
        command = test.get("command") or [""]
        properties = {p["name"]: p["value"] for p in test.get("properties", [])}
        timeout = properties.get("TIMEOUT")
        bound = long_limit if "long" in properties.get("LABELS", []) else limit
        if command[0] != run_isolated:
            faults.append(f"{test['name']}: runs {command[0]!r}, not through {run_isolated}")
        if timeout is None or not 0 < timeout <= bound:
            faults.append(f"{test['name']}: TIMEOUT is {timeout}, not within {bound} s")
        if properties.get("SKIP_RETURN_CODE") != skip_status:
            faults.append(f"{test['name']}: SKIP_RETURN_CODE is {properties.get('SKIP_RETURN_CODE')}, not {skip_status}")
    for fault in faults:
        print(fault)
    return 1 if faults or not tests else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4]), float(sys.argv[5]), int(sys.argv[6])))
