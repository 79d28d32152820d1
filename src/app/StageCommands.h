// The command line's stage tools, which run without a game: a stage file's share code and back.
#pragma once

#include <string>

namespace app {

// --export-code: prints the share code of a stage file (0), or says on standard error why it has
// none (2: unreadable, not a stage, or a stage with problems).
int ExportStageCode(const std::string& file);
// --import-code: writes the stage of a code as a stage file (0); a bad code is the one message of
// the code's reader on standard error (2), and nothing is written.
int ImportStageCode(const std::string& code, const std::string& file);

}  // namespace app
