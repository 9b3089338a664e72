/*
 * Chooses and creates the folders the demo writes to, and reserves a working folder for one
 * process. workingFolderFor derives a repeatable folder name from the project's path, and
 * WorkingFolderClaim locks a file beside that folder or falls back to a folder named after the
 * process id. The documents lookup is separate: it reads the user-dirs file and settles for the
 * home folder. Environment variables are read through the function passed in, and failures come
 * back as empty strings.
 */
#include "DemoFolders.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits.h>

namespace nuv::demo {
namespace {

bool isFolder(const std::string& path)
{
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool exists(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

bool makeFolder(const std::string& path)
{
    // A folder that already exists is fine, but a plain file of that name is a failure. Only the
    // last level is created, so the parent must exist.
    return mkdir(path.c_str(), 0700) == 0 || (errno == EEXIST && isFolder(path));
}

// Letters, digits, '.', '-' and '_' of the name, at most 40; "project" when
// none is left (a name of dots only would climb out of the folder).
std::string safeName(const std::string& name)
{
    std::string safe;
    for (char c : name)
        if (safe.size() < 40 && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                 c == '.' || c == '-' || c == '_'))
            safe += c;
    if (safe.find_first_not_of('.') == std::string::npos)
        safe = "project";
    return safe;
}

// 64-bit FNV-1a with wrapping multiplication. It depends on the bytes alone, so a project finds
// the same folder again on the next run.
uint64_t fnv1a(const std::string& text)
{
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string absolutePath(const std::string& path)
{
    char resolved[PATH_MAX];
    // Symbolic links are resolved, so two routes to one file give one hash. For a file that does
    // not exist this fails and the path is used as given, even if relative.
    if (realpath(path.c_str(), resolved))
        return resolved;
    return path;
}

// XDG_DOCUMENTS_DIR="$HOME/Documents" or an absolute path, as xdg-user-dirs writes it.
std::string documentsFromUserDirs(const std::string& file, const std::string& home)
{
    std::ifstream in(file);
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=";
    while (std::getline(in, line)) {
        const size_t at = line.find_first_not_of(" \t");
        // The first line with the key decides: a malformed value there returns empty instead of
        // searching on. A missing file yields no lines and ends up empty as well.
        if (at == std::string::npos || line.compare(at, key.size(), key) != 0)
            continue;
        std::string value = line.substr(at + key.size());
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
            value.pop_back();
        if (value.size() < 2 || value.front() != '"' || value.back() != '"')
            return {};
        value = value.substr(1, value.size() - 2);
        // Only a leading $HOME is expanded: "$HOME/Music" with home "/home/u" becomes
        // "/home/u/Music". Without a home the value turns empty and is rejected below.
        if (value.rfind("$HOME", 0) == 0)
            value = home.empty() ? std::string() : home + value.substr(5);
        // The home folder itself means "no documents folder".
        if (value.empty() || value.front() != '/' || value == home || value == home + "/")
            return {};
        return value;
    }
    return {};
}

}  // namespace

Environment processEnvironment()
{
    return [](const char* name) {
        const char* value = std::getenv(name);
        // A std::string must not be built from a null pointer, which getenv returns for an unset
        // variable.
        return std::string(value ? value : "");
    };
}

std::string workingFolderFor(const std::string& projectFile, const Environment& env)
{
    std::string base = env("TMPDIR");
    if (base.empty() || !isFolder(base))
        base = "/tmp";
    base += "/nuvtimeline-demo";
    std::string name = "built-in";
    if (!projectFile.empty()) {
        const std::string absolute = absolutePath(projectFile);
        const size_t slash = absolute.find_last_of('/');
        // Holds 16 hex digits and the terminator.
        char hash[20];
        std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(fnv1a(absolute)));
        name = safeName(slash == std::string::npos ? absolute : absolute.substr(slash + 1)) + "-" + hash;
    }
    const std::string folder = base + "/" + name;
    // base comes first, since makeFolder does not create missing parents.
    if (!makeFolder(base) || !makeFolder(folder))
        return {};
    return folder;
}

WorkingFolderClaim::WorkingFolderClaim(const std::string& projectFile, const Environment& env)
{
    const std::string folder = workingFolderFor(projectFile, env);
    if (folder.empty())
        return;
    // Beside the folder, not in it: clearing the folder's unused files would delete it.
    m_lock = open((folder + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // LOCK_NB makes a held lock fail at once instead of blocking. The lock belongs to the open
    // descriptor, so the system drops it even when the process crashes, and a leftover lock file
    // blocks nobody.
    if (m_lock >= 0 && flock(m_lock, LOCK_EX | LOCK_NB) == 0) {
        m_folder = folder;
        return;
    }
    // Also reached when the lock file cannot be opened. m_lock may then be an open descriptor
    // without the lock, which the destructor still closes.
    m_shared = true;
    const std::string own = folder + "-" + std::to_string(getpid());
    if (makeFolder(own))
        m_folder = own;
}

WorkingFolderClaim::~WorkingFolderClaim()
{
    // Closing gives up the lock; the folder and the lock file stay on disk.
    if (m_lock >= 0)
        close(m_lock);
}

WorkingFolderClaim::WorkingFolderClaim(WorkingFolderClaim&& other) noexcept
    : m_folder(std::move(other.m_folder)), m_lock(other.m_lock), m_shared(other.m_shared)
{
    // Otherwise the moved-from object's destructor would close the descriptor and release the lock
    // under the new owner.
    other.m_lock = -1;
}

WorkingFolderClaim& WorkingFolderClaim::operator=(WorkingFolderClaim&& other) noexcept
{
    // Without this test a self-assignment would close its own lock.
    if (this != &other) {
        if (m_lock >= 0)
            close(m_lock);
        m_folder = std::move(other.m_folder);
        m_lock = other.m_lock;
        m_shared = other.m_shared;
        other.m_lock = -1;
    }
    return *this;
}

std::string documentsFolder(const Environment& env)
{
    const std::string home = env("HOME");
    std::string config = env("XDG_CONFIG_HOME");
    // A relative path is ignored in favour of the default below the home folder.
    if (config.empty() || config.front() != '/')
        config = home.empty() ? std::string() : home + "/.config";
    if (!config.empty()) {
        const std::string documents = documentsFromUserDirs(config + "/user-dirs.dirs", home);
        // isFolder is false for an empty string, so a missing or rejected entry falls through to
        // the home folder.
        if (isFolder(documents))
            return documents;
    }
    return isFolder(home) ? home : std::string();
}

std::string datedProjectPath(const std::string& folder, std::time_t now)
{
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
    const std::string stem = folder + "/nuvtimeline-demo-" + stamp;
    std::string path = stem + ".xml";
    // A second project saved within the same second gets -2, the next -3; the bound keeps the
    // search finite.
    for (int n = 2; exists(path) && n < 1000; ++n)
        path = stem + "-" + std::to_string(n) + ".xml";
    return path;
}

}  // namespace nuv::demo
