/* The public headers on their own, as strict C11. */
#include <ZubFisheye.h>
#include <zubfisheye/commands.h>
