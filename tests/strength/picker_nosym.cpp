// A library named like the material picker that exports no picker function.
extern "C" __attribute__((visibility("default"))) int not_the_picker() { return 42; }
