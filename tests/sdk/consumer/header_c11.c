/* The public header on its own, as strict C11. */
#include <ZubFisheye.h>
