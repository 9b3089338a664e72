// Frame counts of sound tracks whose length only a full decode gives (lossy
// codecs, whose headers count the encoder's priming and padding), kept per
// file so that the several opens of one source, and the clips that share
// it, decode it once.  A file is known by its device, inode, size and
// modification time: a file rewritten in place is counted again.
// Safe to use from any thread.
#pragma once

#include <cstdint>
#include <optional>

struct stat;

namespace nuv::audio {

struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedNs = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of an open file descriptor; nothing when it cannot be read.
std::optional<FileIdentity> identityOf(int descriptor);
// The identity a stat gave.
FileIdentity identityOf(const struct ::stat& status);

std::optional<int64_t> knownDecodedLength(const FileIdentity& file);
void rememberDecodedLength(const FileIdentity& file, int64_t frames);

}  // namespace nuv::audio
