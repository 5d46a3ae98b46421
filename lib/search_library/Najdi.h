#ifndef TARNEL_NAJDI_H
#define TARNEL_NAJDI_H

/* The Tarnel library's one routine: finds the next game of the database
   ../dataTarnel/book_x_xx.pgn (relative to the current directory) whose header
   values begin with the criteria that are on. */

#include <stdint.h>

#if defined(_WIN32)
#if defined(TARNEL_BUILDING_LIBRARY)
#define TARNEL_API __declspec(dllexport)
#else
#define TARNEL_API __declspec(dllimport)
#endif
#else
#define TARNEL_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The results of Najdi_ other than a game's offset. A failure code is the
   negative of the number of the text the Tarnel program shows for it. */
enum NajdiResult {
    NajdiNoMatch = -30,          /* no game matches; *NextOffset = -1 */
    NajdiCannotOpen = -208,      /* the database cannot be opened */
    NajdiReadTooLong = -209,     /* a read returned more than asked */
    NajdiReadFailed = -210,      /* a read failed */
    NajdiNotAtGameMarker = -211, /* the start offset is not at a game's first byte */
    NajdiSiteMissing = -212,     /* a tag is not where the layout puts it: Site ... */
    NajdiDateMissing = -213,
    NajdiRoundMissing = -214,
    NajdiWhiteMissing = -215,
    NajdiBlackMissing = -216,
    NajdiResultMissing = -217,
    NajdiEcoMissing = -218,  /* ... to ECO */
    NajdiNoGameMarker = -219 /* a chunk holds no further game start */
};

/* Result: the byte offset of the first matching game at or after StartOffset,
   with *NextOffset set to the offset of the game after it (-1 after the last);
   NajdiNoMatch when no game matches; a failure code, which leaves *NextOffset
   unchanged. Each criterion is (text, length in bytes, on);
   text is 8-bit, need not end with NUL, and is cut to 19 bytes. Calls share
   one chunk buffer: they must not overlap. */
TARNEL_API int32_t Najdi_(int32_t StartOffset, int32_t* NextOffset, const char* SiteText, int32_t SiteLength,
                          int32_t SiteOn, const char* YearText, int32_t YearLength, int32_t YearOn,
                          const char* RoundText, int32_t RoundLength, int32_t RoundOn, const char* WhiteText,
                          int32_t WhiteLength, int32_t WhiteOn, const char* BlackText, int32_t BlackLength,
                          int32_t BlackOn, const char* ResultText, int32_t ResultLength, int32_t ResultOn,
                          const char* EcoText, int32_t EcoLength, int32_t EcoOn);

/* The type of Najdi_ for callers that bind it by name at run time. */
typedef int32_t (*NajdiFunction)(int32_t, int32_t*, const char*, int32_t, int32_t, const char*, int32_t, int32_t,
                                 const char*, int32_t, int32_t, const char*, int32_t, int32_t, const char*, int32_t,
                                 int32_t, const char*, int32_t, int32_t, const char*, int32_t, int32_t);

#ifdef __cplusplus
}
#endif

#endif
