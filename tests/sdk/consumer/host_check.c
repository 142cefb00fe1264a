/*
 * Counts failed checks in one static counter, which CheckResult turns into the exit code.
 */
#include "host_check.h"

#include <stdio.h>

static int g_failures;

void Check(int ok, const char* what) {
    if (ok) return;
    ++g_failures;
    fprintf(stderr, "failed: %s\n", what);
}

int CheckResult(const char* who) {
    if (g_failures == 0) printf("%s ok\n", who);
    return g_failures != 0;
}
