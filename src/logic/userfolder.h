#pragma once

#include <QString>

#include "logic/datafile.h"
#include "logic/settings.h"

namespace logic {

// An installed program's files in the user's data folder, before the data
// file is opened. Creates the folder when missing and refreshes the
// manual's copy from the package. When the folder holds no entry "data"
// yet (the first start of this user), a copy of the package's fresh data
// file becomes data/car.cld: written in a folder of its own beside it,
// which is then renamed to "data", so that a failed start leaves no half
// data folder and two starts at once make one. Once "data" is there,
// nothing is ever created in it: a missing or damaged data file is
// refused by the checks as in the portable layout. Portable: does nothing.
struct UserFolderSetUp {
  DataFileCheck check;  // why the folder could not be set up
  bool copiedDataFile = false;
};
UserFolderSetUp setUpUserFolder(const ProgramPaths& paths);

// Said once, after the first start's copy: where the data file and the
// other files now are.
QString firstStartNotice(const ProgramPaths& paths);

}  // namespace logic
