/*
 * Throws EOverflow with the loaded overflow message; control never returns.
 */
#include "numeric/six_byte_real.h"

#include "numeric/errors.h"

namespace velmora {

void detail::RaiseSixByteOverflow() { throw EOverflow(LoadString(StringId::Overflow)); }

}  // namespace velmora
