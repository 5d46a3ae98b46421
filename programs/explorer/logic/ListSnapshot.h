#pragma once

#include "programs/explorer/logic/FileStamp.h"
#include "programs/explorer/logic/GameList.h"

#include <QString>
#include <vector>

// The games a search listed, as they were when it ended: what the work on the
// list reads. Made once and never changed, and shared by the jobs that read
// it (std::shared_ptr<const ListSnapshot>), so a list cleared or listed anew
// never takes anything from under a job still reading the old one.
struct ListSnapshot {
    QString file;
    FileStamp searched;                   // the file when searched: the places hold while it is so
    std::vector<GameList::Place> places;  // in found order, which is the file's
};
