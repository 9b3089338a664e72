// MulDiv: (number * numerator) / denominator through a 64-bit product,
// rounded to nearest with halves away from zero.
#include <nuv/ComInterfaces.h>

#include <cstdint>

int MulDiv(int nNumber, int nNumerator, int nDenominator)
{
    if (nDenominator == 0)
        return -1;
    // |product| <= 2^62 and |denominator| <= 2^31: nothing here can overflow.
    const int64_t product = int64_t{nNumber} * nNumerator;
    const bool negative = (product < 0) != (nDenominator < 0);
    const uint64_t magnitude = product < 0 ? 0 - static_cast<uint64_t>(product) : static_cast<uint64_t>(product);
    const uint64_t divisor = nDenominator < 0 ? 0 - static_cast<uint64_t>(int64_t{nDenominator})
                                              : static_cast<uint64_t>(nDenominator);
    const uint64_t quotient = (magnitude + divisor / 2) / divisor;
    if (negative ? quotient > uint64_t{1} << 31 : quotient > INT32_MAX)
        return -1;
    return negative ? static_cast<int>(-static_cast<int64_t>(quotient)) : static_cast<int>(quotient);
}
