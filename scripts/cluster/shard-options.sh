# Sourced by the cluster scripts. A run's options serve its shards and its merge alike, except
# -o: a shard keeps its solutions in its result file, and only the merge writes them out.
#
#   shard_options "$@"   sets the array shard_options to the options without -o FILE
shard_options() {
    shard_options=()
    while [ $# -gt 0 ]; do
        case $1 in
        -o | --output) shift 2 || shift ;; # the option and its file
        --output=* | -o?*) shift ;;
        # Values of the other options, which could look like -o, stay with their option.
        -j | -s | --jobs | --seed | --first | --solutions | --count | --problem | --checkpoint-every)
            shard_options+=("${@:1:2}")
            shift 2 || shift
            ;;
        *)
            shard_options+=("$1")
            shift
            ;;
        esac
    done
}
