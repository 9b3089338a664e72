// The bytes as a host-persisted control stream (IPersistStreamInit::Load).
// A stream that is refused must leave the control as it was: its saved
// state before and after the attempt must be the same bytes.  A stream that
// is taken must save and load again to the same state.
#include "FuzzSupport.h"

#include <vector>

namespace {

std::vector<BYTE> saved(IPersistStreamInit* persist)
{
    ComPtr<IStream> stream;
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.put())) || FAILED(persist->Save(stream.get(), TRUE)))
        std::abort();
    STATSTG stat{};
    stream->Stat(&stat, STATFLAG_NONAME);
    std::vector<BYTE> bytes(static_cast<size_t>(stat.cbSize.QuadPart));
    LARGE_INTEGER zero{};
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    ULONG got = 0;
    stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &got);
    return bytes;
}

HRESULT load(IPersistStreamInit* persist, const uint8_t* data, size_t size)
{
    ComPtr<IStream> stream;
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.put())))
        std::abort();
    stream->Write(data, static_cast<ULONG>(size), nullptr);
    LARGE_INTEGER zero{};
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    return persist->Load(stream.get());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ComPtr<IATimeLines> control = nuv::fuzz::newControl();
    ComPtr<IPersistStreamInit> persist;
    if (FAILED(control->QueryInterface(IID_IPersistStreamInit, persist.putVoid())))
        std::abort();
    const std::vector<BYTE> before = saved(persist.get());
    if (FAILED(load(persist.get(), data, size))) {
        if (saved(persist.get()) != before)
            std::abort();  // a refused stream changed the control
        return 0;
    }
    const std::vector<BYTE> first = saved(persist.get());
    if (FAILED(load(persist.get(), first.data(), first.size())) || saved(persist.get()) != first)
        std::abort();  // what was taken does not survive a save and load
    return 0;
}
