// The selection's source file, working file and format members.
#include "model/Selection.h"

#include "model/PropertyHelpers.h"

#include <nuv/BstrUtf8.h>

#include <filesystem>
#include <system_error>

namespace nuv::model {

namespace {

// path up to (not including) its last "." followed by suffix; a path without
// "." is returned unchanged.  The search covers the folders too.
std::u16string replaceExtension(const std::u16string& path, const std::u16string& suffix)
{
    const size_t dot = path.rfind(u'.');
    if (dot == std::u16string::npos)
        return path;
    return path.substr(0, dot) + suffix;
}

std::u16string decimal(int value)
{
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace

std::u16string Selection::workingFilePath() const
{
    std::u16string path = m_control ? m_control->workingDir() : std::u16string();
    path += u'/';
    path += m_state.outFileName;
    if (m_state.viaVideo)
        path = replaceExtension(path, u".wav");
    return path;
}

HRESULT Selection::get_FileName(BSTR* pVal) { return onUiThread([&] { return copyString(m_state.fileName, pVal); }); }

// Provided with the audio import.
HRESULT Selection::put_FileName(BSTR) { return onUiThread([&] { return E_NOTIMPL; }); }

// Provided with the audio import.
HRESULT Selection::PutFileName(BSTR, LONG, LONG) { return onUiThread([&] { return E_NOTIMPL; }); }

// Provided with the audio import.
HRESULT Selection::ReplaceWorkFileName(BSTR) { return onUiThread([&] { return E_NOTIMPL; }); }

// Provided with the audio import.
HRESULT Selection::GetOutFileName(BSTR* pVal)
{
    return onUiThread([&] { return copyString(workingFilePath(), pVal); });
}

HRESULT Selection::GetFrequency(LONG* pVal) { return onUiThread([&] { return readValue(m_state.frequency, pVal); }); }

HRESULT Selection::GetChannels(SHORT* pVal)
{
    return onUiThread([&] { return readValue(m_state.countChannels, pVal); });
}

// Deletes the peak file of every channel: the working file's extension
// replaced by the channel number and ".tlt".
HRESULT Selection::ClearTempFile()
{
    return onUiThread([&] {
        const std::u16string working = workingFilePath();
        for (int channel = 0; channel < m_state.countChannels; ++channel) {
            const std::filesystem::path peakFile(Utf8FromUtf16(replaceExtension(working, decimal(channel) + u".tlt")));
            std::error_code ignored;
            if (std::filesystem::is_regular_file(peakFile, ignored))
                std::filesystem::remove(peakFile, ignored);
        }
        return S_OK;
    });
}

HRESULT Selection::SetFormatEx(LONG compressFormatEx, LONG frequencyEx, LONG channelsEx, LONG bitPerSampleEx)
{
    return onUiThread([&] {
        m_state.compressFormatEx = compressFormatEx;
        m_state.frequencyEx = frequencyEx;
        m_state.channelsEx = channelsEx;
        m_state.bitPerSampleEx = bitPerSampleEx;
        return S_OK;
    });
}

}  // namespace nuv::model
