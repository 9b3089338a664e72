// The audio and video file components go into the in-process class table
// when the library loads, beside the control's own classes, so that the
// import and hosts create them with CoCreateInstance by their class ids.
// They are not classes of the control's type library or registration.
#include "audio/AudioFile.h"
#include "audio/VideoFile.h"
#include "platform/com/ClassTable.h"

namespace nuv::audio {
namespace {

struct FileComponentRegistration {
    FileComponentRegistration()
    {
        auto& table = com::ClassTable::instance();
        table.registerClass(CLSID_NuvAudioFile2, &AudioFile::CreateInstance);
        table.registerClass(CLSID_NuvVideoFile, &VideoFile::CreateInstance);
    }
};

const FileComponentRegistration kRegistration;

}  // namespace
}  // namespace nuv::audio
