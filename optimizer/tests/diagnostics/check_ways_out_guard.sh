#!/usr/bin/env bash
# The guard of the check mode's one way out (check_ways_out.sh) run on small
# objects of its own, compiled here: the stop's object and one of a pass,
# with the one change the case names; and the build's own refusals of what
# no object shows (a source of another kind under src/, a throw out of a
# noexcept function). A tree whose only way out is the stop's passes; each
# other way out fails, saying where.
# Usage: check_ways_out_guard.sh CASE <c++ compiler> <cmake> <the library's compile options, ';'-separated>
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
guard=$here/check_ways_out.sh
case_name=${1:-}
cxx=${2:?usage: check_ways_out_guard.sh CASE CXX CMAKE OPTIONS}
cmake=${3:?}
IFS=';' read -r -a library_options <<< "${4:-}"
tree=$(mktemp -d) || exit 2
trap 'rm -rf "$tree"' EXIT

# Writes stdin to the tree's file $1.
put() { mkdir -p "$(dirname "$tree/$1")" && cat > "$tree/$1"; }
# Compiles the tree's src/$1 (a .cpp) to build/src/$1.o, as CMake names it.
compile() {
  mkdir -p "$(dirname "$tree/build/src/$1")"
  "$cxx" -std=c++20 -O2 -I"$tree/src" -c "$tree/src/$1" -o "$tree/build/src/$1.o" || { echo "cannot compile $1"; exit 2; }
}
# The offer of a pass; its body is the case's.
offer() { put src/passes/Offer.cpp; }

put src/stops/CheckStop.cpp <<'X'
#include <cstdio>
#include <cstdlib>
void CheckStop(const char* where, const char* what)
{
    std::fprintf(stderr, "%s %s\n", what, where);
    std::abort();
}
X
offer <<'X'
void CheckStop(const char* where, const char* what);
void Offer(bool astray) { if (astray) CheckStop("Offer", "an offer went astray"); }
X

status=1
case $case_name in
  base) status=0 said="2 objects, none ends a run but the stop's" ;;
  macro_abort)
    offer <<'X'
#include <cstdlib>
#define HALT std::abort
void Offer(bool astray) { if (astray) HALT(); }
X
    said="src/passes/Offer.cpp: abort is reached from Offer(bool)" ;;
  builtin_abort)
    offer <<'X'
void Offer(bool astray) { if (astray) __builtin_abort(); }
X
    said="src/passes/Offer.cpp: abort is reached from Offer(bool)" ;;
  parenthesized_abort)
    offer <<'X'
#include <cstdlib>
void Offer(bool astray) { if (astray) (std::abort)(); }
X
    said="src/passes/Offer.cpp: abort is reached from Offer(bool)" ;;
  abort_pointer)
    offer <<'X'
#include <cstdlib>
void (*g_halt)() = &std::abort;
void Offer(bool astray) { if (astray) g_halt(); }
X
    said="src/passes/Offer.cpp: abort is reached from its data" ;;
  kill_self)
    offer <<'X'
#include <csignal>
#include <unistd.h>
void Offer(bool astray) { if (astray) kill(getpid(), SIGABRT); }
X
    said="src/passes/Offer.cpp: kill is reached from Offer(bool)" ;;
  raise_signal)
    offer <<'X'
#include <csignal>
void Offer(bool astray) { if (astray) std::raise(SIGABRT); }
X
    said="src/passes/Offer.cpp: raise is reached from Offer(bool)" ;;
  live_assert)
    offer <<'X'
#include <cassert>
void Offer(bool astray) { assert(!astray); }
X
    said="src/passes/Offer.cpp: __assert_fail is reached from Offer(bool)" ;;
  pasted_name)
    offer <<'X'
#include <cstdlib>
#define JOINED(a, b) a##b
void Offer(bool astray) { if (astray) std::JOINED(ab, ort)(); }
X
    said="src/passes/Offer.cpp: abort is reached from Offer(bool)" ;;
  abort_in_include)
    put src/passes/OfferStop.inc <<'X'
#include <cstdlib>
inline void OfferStop() { std::abort(); }
X
    offer <<'X'
#include "passes/OfferStop.inc"
void Offer(bool astray) { if (astray) OfferStop(); }
X
    said="src/passes/Offer.cpp: abort is reached from Offer(bool)" ;;
  terminate_call)
    offer <<'X'
#include <exception>
void Offer(bool astray) { if (astray) std::terminate(); }
X
    said="src/passes/Offer.cpp: std::terminate() is reached from Offer(bool)" ;;
  exit_call)
    offer <<'X'
#include <cstdlib>
void Offer(bool astray) { if (astray) std::exit(3); }
X
    said="src/passes/Offer.cpp: exit is reached from Offer(bool)" ;;
  deeper_unbuilt)
    put src/passes/offers/Deeper.cpp <<< 'void Deeper() {}'
    said="src/passes/offers/Deeper.cpp: no object of it is built" ;;
  throw_in_noexcept)
    # The build refuses it: with the library's options it does not compile.
    offer <<'X'
#include <stdexcept>
void Offer(bool astray) noexcept { if (astray) throw std::logic_error("an offer went astray"); }
X
    if "$cxx" -std=c++20 -O2 "${library_options[@]}" -c "$tree/src/passes/Offer.cpp" -o "$tree/Offer.o" 2>"$tree/err"; then
      echo "FAILED: a throw out of a noexcept function compiled with the library's options"
      exit 1
    fi
    cat "$tree/err"
    grep -q "Werror=terminate" "$tree/err" || { echo "FAILED: the compiler refused it for another reason"; exit 1; }
    exit 0 ;;
  sources_at_every_depth | other_kind_refused)
    # The library's list of sources (NestcoreSources.cmake) on this tree.
    put src/passes/offers/Deeper.cpp <<< 'void Deeper() {}'
    [[ $case_name == other_kind_refused ]] && put src/passes/OfferStop.inc <<< 'inline void OfferStop() {}'
    put list.cmake <<X
include("$here/../../NestcoreSources.cmake")
nestcore_sources("$tree" sources)
foreach(s IN LISTS sources)
  message(STATUS "source \${s}")
endforeach()
X
    out=$("$cmake" -P "$tree/list.cmake" 2>&1)
    got=$?
    printf '%s\n' "$out"
    if [[ $case_name == other_kind_refused ]]; then
      [[ $got != 0 ]] && grep -qF "src/passes/OfferStop.inc: only .cpp and .h files" <<< "$out" && exit 0
      echo "FAILED: a source of another kind under src/ was not refused"
      exit 1
    fi
    [[ $got == 0 ]] && grep -qF "source $tree/src/passes/offers/Deeper.cpp" <<< "$out" && exit 0
    echo "FAILED: a source two folders deep is not among the library's sources"
    exit 1 ;;
  *)
    echo "check_ways_out_guard.sh: no case '$case_name'" >&2
    exit 2 ;;
esac

objects=()
while IFS= read -r -d '' source; do
  rel=${source#"$tree/src/"}
  [[ $case_name == deeper_unbuilt && $rel == passes/offers/* ]] && continue
  compile "$rel"
  objects+=("$tree/build/src/$rel.o")
done < <(find "$tree/src" -name '*.cpp' -print0)
out=$(bash "$guard" "$tree" "${objects[@]}")
got=$?
printf '%s\n' "$out"
if [[ $got != "$status" ]]; then
  echo "FAILED: the guard ended with $got, not $status"
  exit 1
fi
if ! grep -qF -- "$said" <<< "$out"; then
  echo "FAILED: the guard did not say: $said"
  exit 1
fi
