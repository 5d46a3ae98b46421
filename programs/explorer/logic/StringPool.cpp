/*
 * intern returns the id of an equal text already held, or appends the text with the next id. clear
 * resets the pool to the empty text at id 0.
 */
#include "programs/explorer/logic/StringPool.h"

StringPool::Id StringPool::intern(std::string_view text)
{
    if (const auto found = ids_.find(text); found != ids_.end())
        return found->second;
    const Id id = Id(texts_.size());
    ids_.emplace(texts_.emplace_back(text), id);
    return id;
}

void StringPool::clear()
{
    texts_.clear();
    ids_.clear();
    intern({});
}
