#!/usr/bin/env bash
# The check mode's stops and their list agree. Every stop goes out one way,
# CheckStop("place", "message") (src/stops/CheckStop.h), with both in quotes
# at the call, so that the sources say every message a stopped run can
# print; each call stands in src/diagnostics/README.md with its file, place
# and message, and the list names no stop the sources no longer have. Every
# source under the optimizer's folder is read, however deep it stands (the
# tests' folder aside, whose fixtures stop on purpose), and none but
# src/stops/CheckStop.cpp may abort or exit: a stop that printed and aborted
# on its own would pass the list by.
# Usage: check_stops_listed.sh [the optimizer's folder]
# Exit status: 0 when they agree, 1 on a difference, 2 when it cannot read.
set -uo pipefail
export LC_ALL=C
root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
[[ -f $root/src/diagnostics/README.md ]] || { echo "no list of stops at $root/src/diagnostics/README.md"; exit 2; }

exec perl /dev/fd/3 "$root" 3<<'PERL'
use strict;
use warnings;
use File::Find;

my $root = $ARGV[0];
my $list = "$root/src/diagnostics/README.md";
my $way_out = 'src/stops/CheckStop.cpp';
my @faults;

# A file's name as the list writes it: under src/, others from there.
sub listed_name { my ($rel) = @_; $rel =~ s{^src/}{} ? $rel : "../$rel" }

my @files;
find({ no_chdir => 1, wanted => sub {
    if (-d $_ && $File::Find::name eq "$root/tests") { $File::Find::prune = 1; return }
    push @files, $File::Find::name if -f $_ && /\.(?:h|hh|hpp|hxx|c|cc|cpp|cxx|inl|ipp|tpp)$/;
} }, $root);

my $literal = qr/"(?:[^"\\\n]|\\.)*"/;
my @stops;    # [file, place, message, line]
for my $path (sort @files) {
    (my $rel = $path) =~ s{^\Q$root\E/}{};
    open my $in, '<', $path or do { print "cannot read $path: $!\n"; exit 2 };
    my $text = do { local $/; <$in> };
    close $in;
    # `code`: comments blanked; `bare`: string and character literals
    # blanked as well. Both keep every offset and line of the text.
    my ($code, $bare) = ('', '');
    while ($text =~ m{\G(?:(R"([^(\s]*)\(.*?\)\2")|($literal)|('(?:[^'\\\n]|\\.)*')|(//[^\n]*|/\*.*?\*/)|([^"'/R]+|.))}gs) {
        my $piece = $&;
        if (defined $5) {
            (my $blank = $piece) =~ s/[^\n]/ /g;
            $code .= $blank;
            $bare .= $blank;
        } else {
            $code .= $piece;
            if (defined $1 || defined $3 || defined $4) {
                (my $blank = substr($piece, 1, -1)) =~ s/[^\n]/ /g;
                $bare .= substr($piece, 0, 1) . $blank . substr($piece, -1);
            } else {
                $bare .= $piece;
            }
        }
    }
    my $line_at = sub { 1 + (substr($bare, 0, $_[0]) =~ tr/\n//) };

    while ($bare =~ /(?<![\w.>])(?:std::)?(abort|exit|_Exit|_exit|quick_exit|terminate|raise|__builtin_trap)\s*\(/g) {
        next if $rel eq $way_out;
        push @faults, "$rel:" . $line_at->($-[0]) . ": $1() ends the run without CheckStop, so no list holds its stop";
    }

    while ($bare =~ /\bCheckStop\b/g) {
        my ($start, $after) = ($-[0], $+[0]);
        # Its own declaration and definition.
        next if substr($bare, 0, $start) =~ /\bvoid\s+(?:optimization::)?\z/;
        my $where = "$rel:" . $line_at->($start);
        pos($bare) = $after;
        unless ($bare =~ /\G\s*\(/gc) {
            push @faults, "$where: CheckStop is named without a call, so the list cannot see what it stops with";
            next;
        }
        my ($open, $depth) = ($+[0] - 1, 1);
        my $close = $open;
        while ($depth && ++$close < length $bare) {
            my $c = substr($bare, $close, 1);
            $depth += $c eq '(' ? 1 : $c eq ')' ? -1 : 0;
        }
        pos($bare) = $close + 1;
        my $arguments = substr($code, $open + 1, $close - $open - 1);
        if ($depth || $arguments !~ /^\s*((?:$literal\s*)+),\s*((?:$literal\s*)+)$/) {
            (my $call = $arguments) =~ s/\s+/ /g;
            push @faults, "$where: CheckStop($call) does not say its place and its message in quotes, "
                . "so the list cannot be checked against it";
            next;
        }
        my @quoted = ($1, $2);
        my @said = map { join '', /"((?:[^"\\\n]|\\.)*)"/g } @quoted;
        push @stops, [listed_name($rel), @said, $where];
    }
}

# The list's rows: | `file` | `place` | "message" | what it checks |
my @rows;
open my $in, '<', $list or do { print "cannot read $list: $!\n"; exit 2 };
while (<$in>) {
    next unless /^\| `/;
    if (/^\| `([^`]+)` \| `([^`]+)` \| "(.*)" \|/) {
        push @rows, [$1, $2, $3, "src/diagnostics/README.md:$."];
    } else {
        chomp;
        push @faults, "src/diagnostics/README.md:$.: a row not read as | `file` | `place` | \"message\" |: $_";
    }
}
close $in;

push @faults, "no stop of the check mode found under $root" unless @stops;
# A place and a message name one stop: a stopped run says which it was.
for my $set ([\@stops, 'stands'], [\@rows, 'is listed']) {
    my %seen;
    for my $s (@{ $set->[0] }) {
        my $key = "$s->[1]\t$s->[2]";
        push @faults, "the stop $s->[1] \"$s->[2]\" $set->[1] twice: $seen{$key} and $s->[3]" if $seen{$key};
        $seen{$key} //= $s->[3];
    }
}
my %listed = map { (join "\t", @$_[0 .. 2]) => 1 } @rows;
my %found = map { (join "\t", @$_[0 .. 2]) => 1 } @stops;
for my $s (sort { $a->[3] cmp $b->[3] } @stops) {
    push @faults, "$s->[3]: the stop $s->[1] \"$s->[2]\" is not listed in src/diagnostics/README.md"
        unless $listed{ join "\t", @$s[0 .. 2] };
}
for my $r (@rows) {
    push @faults, "$r->[3]: the stop $r->[1] \"$r->[2]\" listed for $r->[0] is not in it"
        unless $found{ join "\t", @$r[0 .. 2] };
}
if (@faults) {
    print "$_\n" for @faults;
    exit 1;
}
print scalar(@stops), " stops of the check mode, every one listed\n";
exit 0;
PERL
