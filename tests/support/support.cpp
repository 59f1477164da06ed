// Keeps the support library non-empty while most of it is header-only.
#include "fixed_clock.h"
