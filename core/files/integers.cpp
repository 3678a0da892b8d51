/*
 * Wraps negative remainders upward, so -1 modulo 8 gives 7.
 */
#include "core/files/integers.h"

int positive_modulo(int a, int b) {
  if (b == 0) return 0;
  int remainder = a % b;
  return remainder < 0 ? remainder + b : remainder;
}
