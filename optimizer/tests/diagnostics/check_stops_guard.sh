#!/usr/bin/env bash
# The guard of the check mode's stops (check_stops_listed.sh) run on a small
# tree of its own: a way out, a listed stop and its list, and the one change
# the case names. A tree whose stops all go out one way, in quotes and
# listed, passes; each way past the list fails, saying where.
# Usage: check_stops_guard.sh CASE
set -uo pipefail
guard=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/check_stops_listed.sh
tree=$(mktemp -d) || exit 2
trap 'rm -rf "$tree"' EXIT

# Writes stdin to the tree's file $1.
put() { mkdir -p "$(dirname "$tree/$1")" && cat > "$tree/$1"; }
# Writes a stop of its own to the tree's file $1.
offer() { put "$1" <<< 'void Offer() { CheckStop("Offer", "an offer went astray"); }'; }
# Adds a row to the list: file (under src/), place, message.
list() { printf '| `%s` | `%s` | "%s" | what it checks |\n' "$@" >> "$tree/src/diagnostics/README.md"; }

put src/stops/CheckStop.h <<'EOF'
[[noreturn]] void CheckStop(const char* where, const char* what);
EOF
put src/stops/CheckStop.cpp <<'EOF'
void CheckStop(const char* where, const char* what)
{
    std::fprintf(stderr, "%s %s\n", what, where);
    std::abort();
}
EOF
put src/placement/Place.cpp <<'EOF'
#include "stops/CheckStop.h"
void Place(bool took)
{
    if (took)
        CheckStop("Place", "a sheet took a part it refused"
                           " before");
}
EOF
put src/diagnostics/README.md <<'EOF'
| File (under `src/`) | Place | Message | What the long way checks |
| --- | --- | --- | --- |
EOF
list placement/Place.cpp Place "a sheet took a part it refused before"

# The case: its change to the tree, the guard's exit status and a line it
# must say.
case ${1:-} in
  base)
    status=0 said="1 stops of the check mode, every one listed" ;;
  comments_and_strings)
    put src/passes/Offer.cpp <<'EOF'
// Not a stop: CheckStop(what) or std::abort() in a comment,
/* exit(1) in another, */ const char* text = "abort() CheckStop(x) in a string";
EOF
    status=0 said="1 stops of the check mode, every one listed" ;;
  deeper_listed)
    offer src/passes/offers/Offer.h
    list passes/offers/Offer.h Offer "an offer went astray"
    status=0 said="2 stops of the check mode, every one listed" ;;
  deeper_unlisted)
    offer src/passes/offers/Offer.h
    status=1 said='src/passes/offers/Offer.h:1: the stop Offer "an offer went astray" is not listed' ;;
  unlisted)
    offer src/passes/Offer.cpp
    status=1 said='src/passes/Offer.cpp:1: the stop Offer "an offer went astray" is not listed' ;;
  listed_gone)
    list passes/Offer.cpp Offer "an offer went astray"
    status=1 said='the stop Offer "an offer went astray" listed for passes/Offer.cpp is not in it' ;;
  listed_elsewhere)
    offer src/passes/Offer.cpp
    list passes/Offers.cpp Offer "an offer went astray"
    status=1 said='src/passes/Offer.cpp:1: the stop Offer "an offer went astray" is not listed' ;;
  message_in_variable)
    put src/passes/Offer.cpp <<'EOF'
void Offer()
{
    const char* what = "an offer went astray";
    CheckStop("Offer", what);
}
EOF
    list passes/Offer.cpp Offer "an offer went astray"
    status=1 said='src/passes/Offer.cpp:4: CheckStop("Offer", what) does not say its place and its message in quotes' ;;
  message_chosen)
    put src/passes/Offer.cpp <<'EOF'
void Offer(bool alike) { CheckStop("Offer", alike ? "an offer went astray" : "an offer was lost"); }
EOF
    list passes/Offer.cpp Offer "an offer went astray"
    status=1 said='src/passes/Offer.cpp:1: CheckStop("Offer", alike ? "an offer went astray" : "an offer was lost") does not say' ;;
  named_without_call)
    put src/passes/Offer.cpp <<'EOF'
void Offer() { auto stop = &CheckStop; stop("Offer", "an offer went astray"); }
EOF
    status=1 said='src/passes/Offer.cpp:1: CheckStop is named without a call' ;;
  direct_abort)
    put src/passes/Offer.cpp <<'EOF'
void Offer(bool astray)
{
    if (astray) {
        std::fprintf(stderr, "an offer went astray\n");
        std::abort();
    }
}
EOF
    status=1 said='src/passes/Offer.cpp:5: abort() ends the run without CheckStop' ;;
  direct_exit)
    put include/nestcore/Offer.h <<'EOF'
inline void Offer(bool astray) { if (astray) exit(3); }
EOF
    status=1 said='include/nestcore/Offer.h:1: exit() ends the run without CheckStop' ;;
  stop_twice)
    put src/passes/Offer.cpp <<'EOF'
void Offer() { CheckStop("Place", "a sheet took a part it refused before"); }
EOF
    list passes/Offer.cpp Place "a sheet took a part it refused before"
    status=1 said='the stop Place "a sheet took a part it refused before" stands twice: src/passes/Offer.cpp:1 and src/placement/Place.cpp:5' ;;
  *)
    echo "check_stops_guard.sh: no case '${1:-}'" >&2
    exit 2 ;;
esac

out=$(bash "$guard" "$tree")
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
