// ClearNotUsesTempFile: the clean-up of the working folder.
#include "automation/TimeLines.h"

#include "audio/WorkingFileNames.h"
#include "model/Line.h"
#include "model/Selection.h"

#include <nuv/BstrUtf8.h>

#include <filesystem>
#include <set>
#include <system_error>

namespace nuv::automation {

using namespace control;  // the parts this face forwards to

// Deletes what no selection of the control uses.  Kept: the working file and
// the peak files of every selection.  Only regular files go (no folders, no
// symbolic links), and nothing happens without a working folder: an empty
// WorkingDir would otherwise name the root of the file system.
HRESULT TimeLines::ClearNotUsesTempFile()
{
    const std::u16string& dir = m_props.workingDir;
    std::error_code error;
    const std::filesystem::path folder = audio::toPath(dir);
    if (dir.empty() || !std::filesystem::is_directory(std::filesystem::symlink_status(folder, error)))
        return S_FALSE;

    std::set<std::u16string> kept;
    for (const ComPtr<model::Line>& line : m_lines.lines()) {
        for (const ComPtr<model::Selection>& selection : line->selections()) {
            kept.insert(selection->workingFilePath());
            for (int channel = 0; channel < std::max<int>(selection->state().countChannels, 1); ++channel)
                kept.insert(selection->peakFilePath(channel));
        }
    }
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        std::error_code ignored;
        if (!entry->is_regular_file(ignored) || entry->is_symlink(ignored))
            continue;
        const std::u16string path = dir + u"/" + Utf16FromUtf8(entry->path().filename().string());
        if (!kept.contains(path))
            std::filesystem::remove(entry->path(), ignored);
    }
    return S_OK;
}

}  // namespace nuv::automation
