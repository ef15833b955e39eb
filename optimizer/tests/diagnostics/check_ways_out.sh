#!/usr/bin/env bash
# The check mode's one way out, read from what is built: of the library's
# objects only the stop's (src/stops/CheckStop.cpp) may call or take the
# address of a function that ends the process, raises a signal or ends it
# through the runtime (abort, an assert's failure, std::terminate, exit,
# raise, kill, ...). Read from the objects' relocations, a way out is found
# however the source writes it: through a macro, a pasted name, a pointer,
# in parentheses, as a builtin, in a file of any name that a source includes,
# or from a header's inline function inlined into ours. A throw out of a
# noexcept function compiles to no such call; the build refuses it instead
# (-Werror=terminate on the library's objects).
# Every .cpp under src/, at any depth, must be among the objects read: a
# source the build leaves out is never checked, nor ever run.
# Usage: check_ways_out.sh <the optimizer's folder> <object>...
#   (an object of src/<path>.cpp is named .../src/<path>.cpp.o, as CMake
#   names them; objects may also come as one argument separated by ';')
# Exit status: 0 when only the stop's object goes out, 1 otherwise, 2 when
# it cannot read.
set -uo pipefail
export LC_ALL=C
(( $# >= 2 )) || { echo "usage: check_ways_out.sh <the optimizer's folder> <object>..."; exit 2; }
root=$1
shift
command -v readelf >/dev/null && command -v c++filt >/dev/null || { echo "readelf and c++filt are needed"; exit 2; }

exec perl /dev/fd/3 "$root" "$@" 3<<'PERL'
use strict;
use warnings;
use File::Find;

my ($root, @given) = @ARGV;
my @objects = map { split /;/ } @given;
my $way_out = 'src/stops/CheckStop.cpp';

# What ends the process: C's and the runtime's exits, the failing assert,
# std::terminate and the paths to it, and signals sent to oneself.
my %ends = map { $_ => 1 } qw(
    abort exit _exit _Exit quick_exit
    __assert_fail __assert_perror_fail __assert
    _ZSt9terminatev _ZSt10unexpectedv __cxa_call_terminate __clang_call_terminate __cxa_call_unexpected
    raise kill killpg tgkill tkill pthread_kill sigqueue
    _ZN3tbb6detail2r117assertion_failureEPKciS3_S3_
);
# Ways out that a header's own function holds, not ours: the task TBB
# enqueues ends the process when it is cancelled, which no caller can do.
my @headers_own = (
    [qr/^_ZN3tbb6detail2r117assertion_failure/, qr/^tbb::detail::d1::enqueue_task<.*>::cancel\(/],
);

sub demangle {
    my ($name) = @_;
    open my $f, '-|', 'c++filt', $name or die "c++filt: $!";
    my $d = <$f>;
    close $f;
    chomp $d;
    return $d;
}
sub read_lines {
    my @cmd = @_;
    open my $f, '-|', @cmd or do { print "cannot run @cmd: $!\n"; exit 2 };
    my @lines = <$f>;
    close $f;
    if ($?) { print "@cmd failed\n"; exit 2 }
    return @lines;
}

my @faults;
my $stop_seen = 0;
my %built;
for my $object (@objects) {
    -r $object or do { print "cannot read $object\n"; exit 2 };
    my $source = $object =~ m{(?:^|/)(src/.+?\.cpp)(?:\.o|\.obj)$} ? $1 : $object;
    $built{$source} = 1;
    if ($source eq $way_out) { $stop_seen = 1; next }

    # Section numbers and names; functions by section and span.
    my (%section, %functions);
    for (read_lines('readelf', '-SW', $object)) {
        $section{$1} = $2 if /^\s*\[\s*(\d+)\]\s+(\S+)/;
    }
    for (read_lines('readelf', '-sW', $object)) {
        next unless /^\s*\d+:\s+([0-9a-f]+)\s+(\d+)\s+FUNC\s+\S+\s+\S+\s+(\d+)\s+(\S+)/;
        push @{ $functions{ $section{$3} // '' } }, [hex $1, $2, $4];
    }
    my $target = '';
    for (read_lines('readelf', '-rW', $object)) {
        if (/^Relocation section '\.rela?(\S*)'/) { $target = $1; next }
        next unless /^([0-9a-f]+)\s+[0-9a-f]+\s+\S+\s+[0-9a-f]+\s+(\S+)/;
        my ($offset, $symbol) = (hex $1, $2);
        $symbol =~ s/@.*//;
        next unless $ends{$symbol};
        my ($in) = map { $_->[2] } grep { $_->[0] <= $offset && $offset < $_->[0] + $_->[1] } @{ $functions{$target} // [] };
        my $holder = defined $in ? demangle($in) : "its data ($target)";
        next if grep { $symbol =~ $_->[0] && $holder =~ $_->[1] } @headers_own;
        push @faults, "$source: " . demangle($symbol) . " is reached from $holder, so a run can end there without CheckStop and no list holds that stop";
    }
}
push @faults, "no object of $way_out among the objects read" unless $stop_seen;

my @sources;
find({ no_chdir => 1, wanted => sub { push @sources, $File::Find::name if -f $_ && /\.cpp$/ } }, "$root/src");
for my $path (sort @sources) {
    (my $rel = $path) =~ s{^\Q$root\E/}{};
    push @faults, "$rel: no object of it is built, so it never runs and nothing checks it" unless $built{$rel};
}
if (@faults) {
    print "$_\n" for @faults;
    exit 1;
}
print scalar(@objects), " objects, none ends a run but the stop's\n";
exit 0;
PERL
