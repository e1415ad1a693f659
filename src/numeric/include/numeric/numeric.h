// The whole numeric face of Velmora: the extended type and its arithmetic, the environment
// with its faults, the six-byte real, short texts, and the two exact text conversions.
#pragma once

#include "numeric/decimal_mark.h"
#include "numeric/errors.h"
#include "numeric/extended.h"
#include "numeric/extended_arithmetic.h"
#include "numeric/float_environment.h"
#include "numeric/number_to_text.h"
#include "numeric/short_text.h"
#include "numeric/single_real.h"
#include "numeric/six_byte_real.h"
#include "numeric/text_to_number.h"
