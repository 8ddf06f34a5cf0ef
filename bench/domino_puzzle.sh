# Sourced by the memory benchmarks: writes the puzzle of tiling ROWS x 8 with any number of
# dominoes, whose tilings grow fast with ROWS (2,245 at 4, 167,089 at 6, 12,988,816 at 8).
#   write_domino_puzzle ROWS FILE
write_domino_puzzle() {
    {
        printf 'fondix-puzzle 1\nboard\n'
        i=0
        while [ "$i" -lt "$1" ]; do
            printf '  ########\n'
            i=$((i + 1))
        done
        printf 'set domino count *\n'
    } >"$2"
}
