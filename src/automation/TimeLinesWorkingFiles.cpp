// ClearNotUsesTempFile: the clean-up of the working folder.
#include "automation/TimeLines.h"

#include "audio/WorkingFileNames.h"
#include "model/Line.h"
#include "model/Selection.h"
#include "platform/com/PendingFile.h"

#include <nuv/BstrUtf8.h>

#include <set>
#include <string>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nuv::automation {

using namespace control;  // the parts this face forwards to

namespace {

// The folder itself, never a link to one: trailing slashes are dropped,
// since "link/" would make the kernel follow the link despite O_NOFOLLOW.
int openWorkingFolder(const std::u16string& dir)
{
    std::string path = Utf8FromUtf16(dir);
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool endsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Names the control writes into the working folder: working copies and peak
// files (".tlt"), the working copies of video sources ("<n>.wav"), and the
// temporary names they are written under.  Anything else in the folder was
// put there by someone else and stays.
bool isWorkingName(std::string_view name)
{
    if (endsWith(name, ".tlt"))
        return name.size() > 4;
    return endsWith(name, ".wav") && name.size() > 4 && name[name.size() - 5] >= '0' && name[name.size() - 5] <= '9';
}

}  // namespace

// Deletes what no selection of the control uses.  Kept: the working file and
// the peak files of every selection, and the temporary files they are being
// written under.  Only regular files with the names the control gives its
// files go (no folders, no links, nothing else a user keeps there), and
// nothing happens without a working folder (an empty WorkingDir would
// otherwise name the root of the file system) or when the working folder
// is a symbolic link: it is opened once, and every name is looked at and
// deleted relative to that open folder, so no link is followed on the way.
HRESULT TimeLines::ClearNotUsesTempFile()
{
    const std::u16string& dir = m_props.workingDir;
    if (dir.empty())
        return S_FALSE;
    const int folder = openWorkingFolder(dir);
    if (folder < 0)
        return S_FALSE;

    std::set<std::u16string> kept;
    for (const ComPtr<model::Line>& line : m_lines.lines()) {
        for (const ComPtr<model::Selection>& selection : line->selections()) {
            kept.insert(selection->workingFilePath());
            for (int channel = 0; channel < std::max<int>(selection->state().countChannels, 1); ++channel)
                kept.insert(selection->peakFilePath(channel));
        }
    }
    const int listing = ::dup(folder);
    DIR* entries = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!entries) {
        if (listing >= 0)
            ::close(listing);
        ::close(folder);
        return S_FALSE;
    }
    while (const dirent* entry = ::readdir(entries)) {
        const std::string_view name = entry->d_name;
        const std::string pendingFor = com::PendingFile::finalNameOf(name);
        const std::string_view finalName = pendingFor.empty() ? name : std::string_view(pendingFor);
        if (!isWorkingName(finalName))
            continue;
        // A temporary file is kept while its final name is in use: its import may still be writing it.
        if (kept.contains(dir + u"/" + Utf16FromUtf8(std::string(finalName))))
            continue;
        struct stat status {};
        if (::fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode))
            continue;
        ::unlinkat(folder, entry->d_name, 0);
    }
    ::closedir(entries);
    ::close(folder);
    return S_OK;
}

}  // namespace nuv::automation
