/*
 * Keeps one set of missing paths per thread: the outermost memo lends its m_paths through a
 * thread-local pointer, which the static functions use and find null outside a scope.
 */
#include "audio/MissingPathMemo.h"

namespace nuv::audio {

namespace {

thread_local std::unordered_set<std::string>* current = nullptr;

}  // namespace

MissingPathMemo::MissingPathMemo()
{
    // A nested memo leaves its own set unused.
    if (!current) {
        current = &m_paths;
        m_outermost = true;
    }
}

MissingPathMemo::~MissingPathMemo()
{
    if (m_outermost)
        current = nullptr;
}

bool MissingPathMemo::knownMissing(const std::string& path) { return current && current->count(path) != 0; }

void MissingPathMemo::noteMissing(const std::string& path)
{
    if (current)
        current->insert(path);
}

void MissingPathMemo::noteCreated(const std::string& path)
{
    if (current)
        current->erase(path);
}

}  // namespace nuv::audio
