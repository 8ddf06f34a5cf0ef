#!/bin/sh
# Stands in for fondix-solve when help2man makes its manual page (FONDIX_SOLVE_FOR_MAN names the
# solver). The solver lines up its second usage line under the first; help2man takes only
# "or: PROGRAM ..." lines for more usages, and would open the DESCRIPTION with that line instead.
set -eu
text=$("$FONDIX_SOLVE_FOR_MAN" "$@")
printf '%s\n' "$text" | sed '/^Usage:/,/^$/ s/^ \{2,\}\(fondix-solve \)/   or: \1/'
