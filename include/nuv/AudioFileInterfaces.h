// The audio and video file components the control imports and plays its
// sources through.  A host may create them itself:
//
//   INuvAudioFile2* file = nullptr;
//   CoCreateInstance(CLSID_NuvAudioFile2, nullptr, CLSCTX_ALL, IID_INuvAudioFile2,
//                    reinterpret_cast<void**>(&file));
//
// Sample arrays are one-dimensional SAFEARRAYs of VT_I2, channels interleaved;
// a frame is one value per channel.  Every member returns S_OK for a valid
// call (E_POINTER for a null out-argument); what an operation achieved is its
// LONG result: 0 on success, a negative code otherwise.
#pragma once

#include <nuv/ComInterfaces.h>

inline constexpr CLSID CLSID_NuvAudioFile2 = {0x4F1E6A0B, 0x8C2D, 0x4B7E, {0x9A, 0x31, 0x5D, 0x60, 0x2E, 0x7F, 0x11, 0xA4}};
inline constexpr CLSID CLSID_NuvVideoFile = {0x4F1E6A0C, 0x8C2D, 0x4B7E, {0x9A, 0x31, 0x5D, 0x60, 0x2E, 0x7F, 0x11, 0xA4}};
inline constexpr IID IID_INuvAudioFile2 = {0x2B9C7D41, 0x6E05, 0x4F3A, {0x8D, 0x12, 0x47, 0xB0, 0x93, 0xC6, 0x5E, 0x21}};
inline constexpr IID IID_INuvVideoFile = {0x2B9C7D42, 0x6E05, 0x4F3A, {0x8D, 0x12, 0x47, 0xB0, 0x93, 0xC6, 0x5E, 0x21}};

// Results of the operations.
inline constexpr LONG NUV_FILE_OK = 0;
inline constexpr LONG NUV_FILE_NOT_OPEN = -1;      // no file is open (or it was opened for writing)
inline constexpr LONG NUV_FILE_CANNOT_OPEN = -2;   // missing, unreadable, or no decodable sound
inline constexpr LONG NUV_FILE_CANNOT_CREATE = -3;
inline constexpr LONG NUV_FILE_WRITE_FAILED = -4;  // includes a file that would pass 2 GiB
inline constexpr LONG NUV_FILE_BAD_FORMAT = -5;    // an array or format that does not fit the file
inline constexpr LONG NUV_FILE_END = -6;           // nothing more to read

// OpenFile kinds of INuvAudioFile2.
inline constexpr LONG NUV_OPEN_ANY = 0;      // any container or codec the decoder knows, or a headerless input
inline constexpr LONG NUV_OPEN_OWN_WAV = 1;  // only a 16-bit PCM WAVE file as the writer makes them

// SetRawFormat compress formats (the WAVE format tags).
inline constexpr LONG NUV_RAW_PCM = 1;    // 8-bit unsigned, 16/24/32-bit signed little-endian
inline constexpr LONG NUV_RAW_FLOAT = 3;  // 32/64-bit IEEE little-endian
inline constexpr LONG NUV_RAW_ALAW = 6;
inline constexpr LONG NUV_RAW_MULAW = 7;

// SetReadPosition mode: position counted in frames from the start, at the output rate.
inline constexpr LONG NUV_SEEK_FRAMES = 3;

// Stream kinds of INuvVideoFile::OpenFile.
inline constexpr LONG NUV_VIDEO_WITH_SOUND = 1;
inline constexpr LONG NUV_VIDEO_SILENT = 2;
inline constexpr LONG NUV_SOUND_ONLY = 3;

// Reads and writes audio files.  A reader delivers 16-bit PCM at the file's
// own rate and channel count until SetOutputFormat asks for another.
struct INuvAudioFile2 : IDispatch {
    NUV_INTERFACE_ID(INuvAudioFile2)
    virtual HRESULT OpenFile(BSTR path, LONG kind, LONG flag, LONG* result) = 0;  // 1
    virtual HRESULT CloseFile() = 0;                                              // 2
    virtual HRESULT CreateFile(BSTR path, LONG kind, LONG* result) = 0;           // 3
    virtual HRESULT WriteSamples(SAFEARRAY** samples, LONG* result) = 0;          // 4
    virtual HRESULT ReadSamples(LONG frames, SAFEARRAY** samples, LONG* result) = 0;  // 5
    // The position of the next read; newPosition receives where reading now starts.
    virtual HRESULT SetReadPosition(LONG position, LONG mode, LONG* newPosition) = 0;  // 6
    virtual HRESULT SetOutputFormat(LONG frequency, SHORT channels) = 0;                // 7
    virtual HRESULT SetWriteFormat(LONG frequency, SHORT channels, SHORT bitsPerSample) = 0;  // 8
    virtual HRESULT SetRawFormat(LONG compressFormat, LONG frequency, LONG channels, LONG bitsPerSample) = 0;  // 9
    virtual HRESULT SetStoreFrequency(LONG frequency) = 0;                   // 10
    virtual HRESULT SetVoxFormat(LONG frequency) = 0;                        // 11
    virtual HRESULT SetG721Format(LONG frequency) = 0;                       // 12
    virtual HRESULT SetG723Format(LONG frequency, LONG bitsPerSample) = 0;   // 13
    virtual HRESULT SetG726Format(LONG frequency, LONG bitsPerSample) = 0;   // 14
    virtual HRESULT get_Length(LONG* frames) = 0;                            // 15: frames at the output rate
    virtual HRESULT get_DurationMs(LONG* milliseconds) = 0;                  // 16: 0 means unusable
    virtual HRESULT get_Status(LONG* status) = 0;                            // 17: negative after a failed open or create
    virtual HRESULT get_Channels(SHORT* channels) = 0;                       // 18: of the open file
    virtual HRESULT get_Frequency(LONG* frequency) = 0;                      // 19: of the open file
    virtual HRESULT SetInitOption(VARIANT_BOOL option) = 0;                  // 20
    // What decodes the open file: "container: codec" (for example "flac: FLAC").
    virtual HRESULT get_FormatName(BSTR* name) = 0;                          // 21

protected:
    ~INuvAudioFile2() = default;
};

// Opens video (or any media) files and delivers their sound track as 16-bit
// PCM at the track's own rate, with at most two channels (more are mixed down).
struct INuvVideoFile : IDispatch {
    NUV_INTERFACE_ID(INuvVideoFile)
    virtual HRESULT OpenFile(BSTR path, LONG* streamKind, LONG* result) = 0;          // 1
    virtual HRESULT CloseFile() = 0;                                                  // 2
    virtual HRESULT ReadSamples(LONG frames, SAFEARRAY** samples, LONG* result) = 0;  // 3
    virtual HRESULT SeekMs(LONG milliseconds) = 0;                                    // 4
    virtual HRESULT get_HasAudio(SHORT* hasAudio) = 0;                                // 5
    virtual HRESULT get_AudioChannels(LONG* channels) = 0;                            // 6
    virtual HRESULT get_AudioFrequency(LONG* frequency) = 0;                          // 7
    virtual HRESULT get_DurationMs(LONG* milliseconds) = 0;                           // 8
    virtual HRESULT SetInitOption(LONG option) = 0;                                   // 9

protected:
    ~INuvVideoFile() = default;
};
