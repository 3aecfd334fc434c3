// The main of a benchmark program made of several files.

#include "bench/BenchStage.h"

int main(int argc, char** argv) { return runBenchmarks(argc, argv); }
