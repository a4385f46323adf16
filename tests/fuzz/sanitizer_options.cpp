// Linked into every fuzz target. One run allocates well under a megabyte, so
// a quarantine of 16 MB still keeps everything a run frees poisoned until the
// run ends; the default of 256 MB hands each run fresh pages to fault in and
// zero, which costs more than many a run itself.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }
