#pragma once
// Which vector instructions this processor runs, asked once for the whole
// program: every search over raw bytes picks its widest form by it and keeps
// its own loop.

// The compiler can build functions for AVX2 (run only where vectorLevel() says so).
#if defined(__GNUC__) && defined(__x86_64__)
#define PGNTEXT_AVX2_TARGET 1
#endif

namespace pgn_text {

enum class VectorLevel { Portable, Sse2, Avx2 };

VectorLevel vectorLevel();

}  // namespace pgn_text
