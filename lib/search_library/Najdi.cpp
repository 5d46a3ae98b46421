/*
 * Exported C entry point: it packs its seven (text, length, on) triples into Criteria and hands
 * the search to scanDatabase.
 */
#include "lib/search_library/Najdi.h"

#include "lib/search_library/ChunkScan.h"

extern "C" TARNEL_API int32_t Najdi_(int32_t StartOffset, int32_t* NextOffset, const char* SiteText, int32_t SiteLength,
                                     int32_t SiteOn, const char* YearText, int32_t YearLength, int32_t YearOn,
                                     const char* RoundText, int32_t RoundLength, int32_t RoundOn, const char* WhiteText,
                                     int32_t WhiteLength, int32_t WhiteOn, const char* BlackText, int32_t BlackLength,
                                     int32_t BlackOn, const char* ResultText, int32_t ResultLength, int32_t ResultOn,
                                     const char* EcoText, int32_t EcoLength, int32_t EcoOn)
{
    // The order must match the tag order that HeaderMatcher searches: Site, then Year tested as a
    // prefix of the Date value, Round, White, Black, Result and ECO. Swapping two entries would
    // test a criterion against the wrong tag.
    const Criteria criteria = {
        Criterion::fromCall(SiteText, SiteLength, SiteOn),    Criterion::fromCall(YearText, YearLength, YearOn),
        Criterion::fromCall(RoundText, RoundLength, RoundOn), Criterion::fromCall(WhiteText, WhiteLength, WhiteOn),
        Criterion::fromCall(BlackText, BlackLength, BlackOn), Criterion::fromCall(ResultText, ResultLength, ResultOn),
        Criterion::fromCall(EcoText, EcoLength, EcoOn),
    };
    return scanDatabase(StartOffset, NextOffset, criteria);
}
