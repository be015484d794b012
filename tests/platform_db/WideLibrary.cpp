// A library that defines the wide entry point by which the database layer
// tells a driver that takes wide text, and nothing else: the driver files
// that the tests craft are made from it.
extern "C" __attribute__((visibility("default"))) int SQLExecDirectW() {
    return 0;
}
