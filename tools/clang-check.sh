#!/usr/bin/env bash
# Checks that every product file is standard C++17 that a second compiler takes: clang's syntax
# check for the same target (x86_64-w64-mingw32), with the GCC MinGW headers (libstdc++ and the
# Windows headers) as system include folders and clang's own built-in headers. Any warning fails.
# Run by ctest as clang_check; ./test installs clang (tools/setup.sh).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
gxx=x86_64-w64-mingw32-g++-posix
command -v clang++ >/dev/null || { echo "clang++ is missing (apt-get install clang)"; exit 1; }

# One response file with every flag, each quoted: GCC's search list without its own intrinsics
# folders (include, include-fixed, which only GCC understands), then clang's built-in headers.
flags=$(mktemp)
trap 'rm -f "$flags"' EXIT
quote() { printf '"%s"\n' "$1"; }
{
    printf '%s\n' --target=x86_64-w64-mingw32 -std=c++17 -fsyntax-only -nostdinc
    while read -r dir; do
        case "$dir" in
            */c++|*/c++/*|*/x86_64-w64-mingw32/include) echo -isystem; quote "$dir" ;;
        esac
    done < <(echo | "$gxx" -x c++ -E -v - 2>&1 | sed -n '/#include <...> search starts here:/,/End of search list/p' | sed -n 's/^ //p')
    echo -isystem; quote "$(clang++ -print-resource-dir)/include"
    quote "-I$root"
    printf '%s\n' -DUNICODE -D_UNICODE -D_WIN32_WINNT=0x0601 -DWINVER=0x0601 -DNOMINMAX \
        -Wall -Wextra -Wpedantic -Wshadow -Werror
} >"$flags"

cd "$root"
files=(core/*.cpp settings/*.cpp app/*.cpp results/*.cpp picture/*.cpp outline/*.cpp front/*.cpp freeze/*.cpp marker/*.cpp loupe/*.cpp screen/*.cpp options/*.cpp res/*.cpp)
out=$(printf '%s\0' "${files[@]}" |
      xargs -0 -P "$(nproc)" -I{} sh -c 'clang++ "@$0" "$1" 2>&1 || echo "clang rejects $1"' "$flags" {})
if [ -n "$out" ]; then
    echo "$out"
    echo "clang: $(grep -c '^clang rejects' <<<"$out") of ${#files[@]} product files rejected"
    exit 1
fi
echo "clang: all ${#files[@]} product files are standard C++17"
