# Writes the package's lintian overrides: the fixed ones of TEMPLATE, and the one for the zlib
# that the statically linked SOLVER holds when it reads compressed puzzle files, only then, so
# that no override is ever unused. Run at build time: cmake -DTEMPLATE=... -DSOLVER=...
# -DOUTPUT=... -P write_overrides.cmake
file(READ "${TEMPLATE}" overrides)
# zlib's banner, which lintian looks for too.
file(STRINGS "${SOLVER}" zlib REGEX "(de|in)flate [0-9][0-9.]* Copyright" LIMIT_COUNT 1)
if(zlib)
    string(APPEND overrides
"# Linked statically with the solver (see above), zlib reads the compressed puzzle files.
fondix64: embedded-library zlib [usr/bin/fondix-solve]
")
endif()
file(CONFIGURE OUTPUT "${OUTPUT}" CONTENT "${overrides}" @ONLY)
