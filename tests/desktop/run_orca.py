#!/usr/bin/python3
"""Starts Orca as its own launcher does, with the same arguments, except that it runs
beside another Orca of the same user: the launcher refuses to, but each test has a
desktop session of its own, and two tests may run at once."""
import runpy
import sys

launcher = runpy.run_path("/usr/bin/orca", run_name="orca_launcher")
launcher["main"].__globals__["otherOrcas"] = lambda: []
sys.argv[0] = "orca"
sys.exit(launcher["main"]())
