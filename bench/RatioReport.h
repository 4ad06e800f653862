// Prints, after the usual table, each benchmark's speed as a ratio of a reference measured
// in the same run: a benchmark named "X/ref:NAME" is compared with the benchmark "NAME".
// Ratios say how close a kernel comes to the machine's own limits, whatever the machine.
#pragma once

int runBenchmarksWithRatios(int argc, char** argv);
