// Paths found missing while a document is read, so that the clips that name
// the same missing source or working file cost one failed stat together (a
// project of thousands of clips whose sources are gone reads at once).  The
// file system is taken as it was when the read looked: a file that appears
// while the document is read is seen by the next read.
//
// A scope per thread; scopes nest, the outermost one keeps the paths.
#pragma once

#include <string>
#include <unordered_set>

namespace nuv::audio {

class MissingPathMemo {
public:
    MissingPathMemo();
    ~MissingPathMemo();
    MissingPathMemo(const MissingPathMemo&) = delete;
    MissingPathMemo& operator=(const MissingPathMemo&) = delete;

    // False outside a scope.
    static bool knownMissing(const std::string& path);
    // Remembered only inside a scope.
    static void noteMissing(const std::string& path);
    // What creates a file inside a scope says so.
    static void noteCreated(const std::string& path);

private:
    std::unordered_set<std::string> m_paths;
    bool m_outermost = false;
};

}  // namespace nuv::audio
