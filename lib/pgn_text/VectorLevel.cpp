/*
 * Works out the vector level once, in a function-local static: AVX2 where it is built for and the
 * CPU reports it, otherwise SSE2 or portable as the build allows.
 */
#include "lib/pgn_text/VectorLevel.h"

namespace pgn_text {

VectorLevel vectorLevel()
{
    static const VectorLevel level = [] {
#if defined(PGNTEXT_AVX2_TARGET)
        if (__builtin_cpu_supports("avx2"))
            return VectorLevel::Avx2;
#endif
#if defined(__SSE2__)
        return VectorLevel::Sse2;
#else
        return VectorLevel::Portable;
#endif
    }();
    return level;
}

}  // namespace pgn_text
