/*
 * Provides scanFile, which reads nothing. It returns a ScanResult whose error is the path followed
 * by "not searched yet", whatever the query, callback and options.
 */
#include "PgnScan.h"

namespace pgnscan {

ScanResult scanFile(const std::string& path, const Query&, const std::function<void(const GameRecord&)>&,
                    const ScanOptions&)
{
    ScanResult result;
    result.error = path + ": not searched yet";
    return result;
}

}  // namespace pgnscan
