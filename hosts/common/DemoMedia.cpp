/*
 * Finds the built-in project's three sounds by trying a list of folders in order, the first that
 * has the file winning. The same list is returned as text, so a caller can say where it looked.
 */
#include "DemoMedia.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace nuv::demo {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> mediaFolders()
{
    std::vector<fs::path> folders;
    std::error_code error;
    // The link names the running program, so the search does not depend on the current directory.
    // If it cannot be read, the folders relative to it are left out.
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        folders.push_back(executable.parent_path() / "media");
#ifdef NUV_DEMO_INSTALLED_MEDIA
        folders.push_back((executable.parent_path() / NUV_DEMO_INSTALLED_MEDIA).lexically_normal());
#endif
    }
#ifdef NUV_DEMO_MEDIA_DIR
    folders.emplace_back(NUV_DEMO_MEDIA_DIR);
#endif
    return folders;
}

std::string find(const std::vector<fs::path>& folders, const char* name)
{
    for (const fs::path& folder : folders) {
        std::error_code error;
        const fs::path file = folder / name;
        // The error_code form does not throw; a folder that cannot be read counts as not having
        // the file.
        if (fs::is_regular_file(file, error))
            return fs::absolute(file, error).string();
    }
    return {};
}

}  // namespace

DemoSounds findDemoSounds(std::string& folders)
{
    const std::vector<fs::path> candidates = mediaFolders();
    folders.clear();
    for (const fs::path& folder : candidates)
        folders += (folders.empty() ? "" : ", ") + folder.string();
    return {find(candidates, "drums.flac"), find(candidates, "bass.flac"), find(candidates, "pad.ogg")};
}

}  // namespace nuv::demo
