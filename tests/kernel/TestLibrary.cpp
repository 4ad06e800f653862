// A library for the LoadLibrary tests: one exported function with a known result.
extern "C" __attribute__((visibility("default"))) int kernel_test_answer()
{
    return 42;
}
