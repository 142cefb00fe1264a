/* The checks of the C hosts: each failure is reported on standard error and
 * counted for the exit code. */
#ifndef SDK_HOST_CHECK_H
#define SDK_HOST_CHECK_H

void Check(int ok, const char* what);
/* Prints "WHO ok" when every check passed; the exit code of the host. */
int CheckResult(const char* who);

#endif
