// Names of a selection's working file and peak files inside the working folder.
#pragma once

#include <filesystem>
#include <string>

namespace nuv::audio {

// path up to (not including) the last "." of its last component, followed
// by suffix.  A last component without "." gets the suffix appended, so a
// "." in a folder name never cuts the path and a peak file never takes the
// working file's own name.
std::u16string replaceExtension(const std::u16string& path, const std::u16string& suffix);

// The working file: dir + "/" + outFileName, with ".wav" in place of the
// extension for a source read through the video component.
std::u16string workingFilePath(const std::u16string& dir, const std::u16string& outFileName, bool viaVideo);

// The peak file of channel c: the working file with its extension replaced
// by c (decimal) and ".tlt".
std::u16string peakFilePath(const std::u16string& workingFile, int channel);

// The first free working file name for source in dir: the source's file name
// with n and ".tlt" in place of its extension, for the smallest n whose
// channel-0 peak file does not exist (and whose working file does not
// either).  The name is taken as it is chosen: its channel-0 peak file is
// created empty, so two imports never share a name.  Returns the name
// without the folder.
std::u16string chooseOutFileName(const std::u16string& dir, const std::u16string& source);

// Gives a name back that chooseOutFileName took but no import will use (its
// source could not be opened): removes the empty channel-0 peak file that
// held it, and nothing else.
void releaseOutFileName(const std::u16string& dir, const std::u16string& outFileName);

// The last path component.
std::u16string fileNamePart(const std::u16string& path);

std::filesystem::path toPath(const std::u16string& path);

}  // namespace nuv::audio
