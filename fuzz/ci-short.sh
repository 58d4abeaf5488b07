#!/bin/bash
# The short fuzz runs for CI: 60 s of each native target (FUZZ_SECONDS overrides).
exec "$(dirname "$0")/run.sh" short
