#!/bin/bash
# Compares what two builds compute: runs tests/velmora-dump of each build
# folder with the same arguments and compares the dumps byte for byte.
#
#   scripts/dump-compare.sh BUILD_A BUILD_B [velmora-dump arguments]
#
# e.g. scripts/dump-compare.sh ../base/build build --count 300
#      scripts/dump-compare.sh ../base/build build --db --count 30
# Exits 0 when the dumps are identical, 1 with the first differing lines.
set -euo pipefail
if [ $# -lt 2 ]; then
    echo "usage: $0 BUILD_A BUILD_B [velmora-dump arguments]" >&2
    exit 2
fi
a=$1
b=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$a/tests/velmora-dump" "$@" > "$work/a.txt"
"$b/tests/velmora-dump" "$@" > "$work/b.txt"
loans=$(grep -c '^### ' "$work/a.txt" || true)
commands=$(grep -c '^== ' "$work/a.txt" || true)
if cmp -s "$work/a.txt" "$work/b.txt"; then
    echo "identical: $loans loans, $commands commands, $(wc -c < "$work/a.txt") bytes," \
         "sha256 $(sha256sum < "$work/a.txt" | cut -d' ' -f1)"
    exit 0
fi
echo "different ($loans loans, $commands commands in $a):"
diff "$work/a.txt" "$work/b.txt" | head -20 | cut -c1-300
exit 1
