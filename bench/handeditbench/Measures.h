#pragma once
// What the bench reads off the program: the wall clock of the program
// thread, the processor time it spent (which the machine's load moves far
// less than the wall clock) and the allocator's bytes in use, which the
// load does not move.

#include <QElapsedTimer>

#include <vector>

// Bytes the allocator has handed out and not had back.
long long HeldBytes();

double Milliseconds(const QElapsedTimer& timer);

// Milliseconds of processor time the calling thread has spent so far.
double ThreadCpuMs();

// The middle value (the upper one of an even count) and the largest; 0 for
// none.
double Median(std::vector<double> values);
double Max(const std::vector<double>& values);
